// The libraries of the window system the program does not run on stay out of it: on Wayland
// it maps nothing of Xlib's, though an X server is there to fall back on; on X11, when no
// compositor answers, libwayland-client is closed again once the Wayland backend gives up.
// Each test starts its own servers and program.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/wayland/private_directory.h"
#include "tests/support/wayland/sway_server.h"
#include "tests/support/x11/program_process.h"
#include "tests/support/x11/x_session.h"
#include "tests/support/x11/xvfb_server.h"
#include "tests/x11/program_command.h"

namespace wayland_tests {
namespace {

using namespace std::chrono_literals;
using x11_tests::ProgramProcess;

constexpr auto kPatience = 30s;

// The files mapped into process `pid` whose names begin with one of `names`, one a line.
std::string MappedLibraries(pid_t pid, std::initializer_list<std::string_view> names) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string found;
  for (std::string line; std::getline(maps, line);) {
    const std::string_view file = std::string_view(line).substr(line.rfind('/') + 1);
    for (const std::string_view name : names) {
      if (file.starts_with(name) && found.find(file) == std::string::npos) {
        found.append(file).append("\n");
      }
    }
  }
  return found;
}

TEST(WindowSystemLibraries, OnWaylandNoneOfXlibIsMapped) {
  SwayServer sway;
  x11_tests::XvfbServer xvfb;
  std::vector<std::string> environment = sway.ClientEnvironment();
  environment.emplace_back("PENTAGON_FRACTAL_BACKEND");
  ProgramProcess program(x11_tests::ProgramCommand(), xvfb.DisplayName(),
                         {.arguments = {}, .environment = environment});
  ASSERT_TRUE(sway.WaitForWindowOf(program.Pid(), kPatience).has_value()) << program.Errors();
  // Xlib and the libraries it brings: libxcb and the authorization ones behind it.
  EXPECT_EQ(MappedLibraries(program.Pid(), {"libX11", "libxcb", "libXau", "libXdmcp"}), "");
  EXPECT_NE(MappedLibraries(program.Pid(), {"libwayland-client.so"}), "") << "not on Wayland";
}

// A socket at `path` that nobody listens on: a connection to it is refused.
void LeaveDeadSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  const int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(socket_fd, 0);
  const int bound = bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(socket_fd);
  ASSERT_EQ(bound, 0) << path;
}

// Where the compositor's socket is there but nothing answers on it, the Wayland backend loads
// its library, fails to connect, and closes the library again before the program goes on to
// X11.
TEST(WindowSystemLibraries, OnX11XlibIsMappedAndLibwaylandNoMore) {
  const PrivateDirectory empty(geteuid(), getegid());
  LeaveDeadSocket(empty.RuntimePath() + "/wayland-0");
  x11_tests::XvfbServer xvfb;
  x11_tests::XSession x(xvfb.DisplayName());
  ProgramProcess program(
      x11_tests::ProgramCommand(), xvfb.DisplayName(),
      {.arguments = {},
       .environment = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                       "XDG_RUNTIME_DIR=" + empty.RuntimePath(), "PENTAGON_FRACTAL_BACKEND"}});
  ASSERT_NE(x.WaitForWindowOf(program.Pid(), kPatience), 0U) << program.Errors();
  EXPECT_NE(MappedLibraries(program.Pid(), {"libX11.so"}).find("libX11.so.6"), std::string::npos);
  EXPECT_EQ(MappedLibraries(program.Pid(), {"libwayland", "libffi"}), "");
}

}  // namespace
}  // namespace wayland_tests
