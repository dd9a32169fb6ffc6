/*
 * Starts weston as a child process in a private directory and takes pictures of its output with
 * weston-screenshooter. The constructor returns once the socket exists, and Capture then runs the
 * tool as an ordinary client of that socket in a folder emptied for each shot.
 */
#include "tests/support/wayland/weston_server.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "tests/support/wayland/compositor_start.h"
#include "tests/support/wayland/screenshot_files.h"

namespace wayland_tests {
namespace {

using namespace std::chrono_literals;

// weston-screenshooter has been seen to hang after a client was killed.
constexpr auto kShotPatience = 10s;
// A fixed name does not clash between servers, since each one has its own runtime directory.
// Server and clients must both use it.
constexpr const char* kSocket = "wayland-weston";

}  // namespace

WestonServer::WestonServer(platform::Size output_size) : directory_(geteuid(), getegid()) {
  const std::string log = directory_.Path() + "/weston.log";
  const char* path = std::getenv("PATH");
  // The --debug option is what lets an ordinary client take screenshots, and --idle-time=0 keeps
  // weston from blanking the output when no input arrives.
  weston_ = std::make_unique<ChildProcess>(
      // setpriv: weston ends with the test even when the test is killed.
      std::vector<std::string>{
          "setpriv", "--pdeathsig", "KILL", "weston", "--backend=headless-backend.so",
          "--use-pixman", "--debug", "--shell=desktop-shell.so", "--idle-time=0",
          std::string("--socket=") + kSocket, "--width=" + std::to_string(output_size.width),
          "--height=" + std::to_string(output_size.height)},
      ChildOptions{.environment = {"HOME=" + directory_.RuntimePath(),
                                   "XDG_RUNTIME_DIR=" + directory_.RuntimePath(),
                                   "XDG_CONFIG_HOME=" + directory_.RuntimePath(),
                                   "PATH=" + std::string(path ? path : "/usr/bin:/bin")},
                   .directory = {},
                   .error_file = log,
                   .input_pipe = false,
                   .output_pipe = false});
  const std::string socket = directory_.RuntimePath() + "/" + kSocket;
  AwaitCompositor(
      directory_.RuntimePath(), [&] { return std::filesystem::is_socket(socket); }, *weston_,
      "weston", log);
}

WestonServer::~WestonServer() {
  // Comes before directory_ is destroyed, so weston no longer runs when its files go.
  weston_->Stop(SIGKILL);
}

std::vector<std::string> WestonServer::ClientEnvironment() const {
  return {"XDG_RUNTIME_DIR=" + directory_.RuntimePath(), std::string("WAYLAND_DISPLAY=") + kSocket,
          "DISPLAY", "WAYLAND_SOCKET"};
}

Image WestonServer::Capture() const {
  const std::string shots = directory_.Path() + "/shots";
  // A picture from an earlier call would otherwise be found by the search below and could be
  // returned as the new one.
  std::filesystem::remove_all(shots);
  std::filesystem::create_directory(shots);
  ChildOptions options;
  options.environment = EnvironmentWith(ClientEnvironment());
  // The tool picks the file name itself and writes to its working directory, so the picture is
  // found by its extension.
  options.directory = shots;
  const ToolResult result = RunTool({"weston-screenshooter"}, options, kShotPatience);
  if (result.status != 0) throw std::runtime_error("weston-screenshooter failed or hung");
  for (const auto& entry : std::filesystem::directory_iterator(shots)) {
    if (entry.path().extension() == ".png") return ImageFromPngFile(entry.path().string());
  }
  throw std::runtime_error("weston-screenshooter wrote no picture");
}

}  // namespace wayland_tests
