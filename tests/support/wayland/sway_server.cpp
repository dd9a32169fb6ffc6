/*
 * Starts sway as a child process in a private directory and then works it from outside by running
 * command-line tools against it. The constructor writes the config, spawns sway, waits for its two
 * sockets and then for an answer over IPC; the socket names it stores there are what the later
 * calls address. Queries and window commands go through Message to swaymsg, and the JSON tree that
 * comes back is flattened into SwayWindow values, which are snapshots and do not follow the
 * window. Screenshots and typing run grim and wtype in the same client environment.
 */
#include "tests/support/wayland/sway_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/wayland/compositor_start.h"
#include "tests/support/wayland/json_value.h"
#include "tests/support/wayland/screenshot_files.h"

namespace wayland_tests {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Limits only the wait for an IPC answer; the wait for the sockets before it is AwaitCompositor's.
constexpr auto kStartPatience = 10s;
constexpr auto kToolPatience = 10s;
// Serves as user id and as group id. The private directory and setpriv must be given the same
// pair, so both take it from here.
constexpr uid_t kNobody = 65534;

// sway refuses root; anyone else runs it as themselves.
uid_t CompositorUser() {
  return geteuid() == 0 ? kNobody : geteuid();
}

gid_t CompositorGroup() {
  return geteuid() == 0 ? kNobody : getegid();
}

std::string Config(platform::Size output) {
  std::ostringstream config;
  // With the default size the first line ends in "resolution 1280x1024". The pattern .* matches
  // every app_id, so windows float and keep a size of their own instead of being tiled to fill the
  // output.
  config << "output HEADLESS-1 resolution " << output.width << "x" << output.height << "\n"
         << "xwayland disable\n"
         << "for_window [app_id=\".*\"] floating enable\n";
  return config.str();
}

// The wayland-N socket and sway's IPC socket in `directory`, once both exist.
struct Sockets {
  // Only the file name, because a client looks WAYLAND_DISPLAY up in XDG_RUNTIME_DIR; ipc is a
  // full path, as swaymsg -s takes it.
  std::string display;
  std::string ipc;
};

std::optional<Sockets> FindSockets(const std::string& directory) {
  Sockets found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // libwayland puts a regular file wayland-N.lock beside the socket, and its name would pass the
    // prefix test below.
    if (!entry.is_socket()) continue;
    if (name.starts_with("wayland-")) found.display = name;
    if (name.starts_with("sway-ipc.")) found.ipc = entry.path().string();
  }
  if (found.display.empty() || found.ipc.empty()) return std::nullopt;
  return found;
}

platform::Rect RectOf(const JsonValue& rect) {
  return platform::Rect::FromBounds(static_cast<std::int32_t>(rect["x"].Number()),
                                    static_cast<std::int32_t>(rect["y"].Number()),
                                    static_cast<std::int32_t>(rect["width"].Number()),
                                    static_cast<std::int32_t>(rect["height"].Number()));
}

// Walks the tree depth first and appends to `windows`, a parent before its children. Nodes without
// a positive pid, such as outputs and workspaces, add nothing themselves, but their children are
// still visited.
void CollectWindows(const JsonValue& node, std::vector<SwayWindow>& windows) {
  if (node["pid"].Number() > 0) {
    // rect: the content and the borders; window_rect: the content in it; deco_rect: the
    // title bar, which a floating window has above its rect.
    const platform::Rect rect = RectOf(node["rect"]);
    const platform::Rect inside = RectOf(node["window_rect"]);
    const std::int32_t title = RectOf(node["deco_rect"]).Height();
    // window_rect is relative to rect. With rect at 100,150 sized 404x304, window_rect at 2,2
    // sized 400x300 and a title of 25, the frame runs from 100,125 to 504,454 and the content
    // starts at 102,152.
    const platform::Rect frame{rect.left, rect.top - title, rect.right, rect.bottom};
    windows.push_back({
        .id = static_cast<long>(node["id"].Number()),
        .pid = static_cast<pid_t>(node["pid"].Number()),
        .app_id = node["app_id"].String(),
        .title = node["name"].String(),
        .content = platform::Rect::FromBounds(rect.left + inside.left, rect.top + inside.top,
                                              inside.Width(), inside.Height()),
        .frame = frame,
        .focused = node["focused"].Bool(),
    });
  }
  // sway lists floating windows apart from tiled ones, and the config makes every window float, so
  // "nodes" alone would miss them.
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const JsonValue& child : node[children].Items()) CollectWindows(child, windows);
  }
}

}  // namespace

SwayServer::SwayServer(platform::Size output_size)
    : output_size_(output_size), directory_(CompositorUser(), CompositorGroup()) {
  const std::string config = directory_.WriteRuntimeFile("sway.config", Config(output_size));
  const std::string log = directory_.Path() + "/sway.log";
  // setpriv: sway ends with the test even when the test is killed, and runs as nobody when
  // the test runs as root.
  std::vector<std::string> command{"setpriv", "--pdeathsig", "KILL"};
  // Only root can change its ids; for anyone else sway simply inherits the test's. Clearing the
  // groups drops root's supplementary ones.
  if (geteuid() == 0) {
    command.insert(command.end(), {"--reuid=" + std::to_string(kNobody),
                                   "--regid=" + std::to_string(kNobody), "--clear-groups"});
  }
  command.insert(command.end(), {"sway", "-c", config});
  const char* path = std::getenv("PATH");
  sway_ = std::make_unique<ChildProcess>(
      command, ChildOptions{.environment = {"HOME=" + directory_.RuntimePath(),
                                            "XDG_RUNTIME_DIR=" + directory_.RuntimePath(),
                                            "PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                                            "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                            "WLR_RENDERER=pixman"},
                            .directory = {},
                            .error_file = log,
                            .input_pipe = false,
                            .output_pipe = false});
  std::optional<Sockets> sockets;
  // The lambda leaves its last result in `sockets`, and the dereferences below rely on
  // AwaitCompositor returning only after it gave true.
  AwaitCompositor(
      directory_.RuntimePath(),
      [&] { return (sockets = FindSockets(directory_.RuntimePath())).has_value(); }, *sway_, "sway",
      log);
  display_name_ = sockets->display;
  ipc_socket_ = sockets->ipc;
  // The IPC socket exists a moment before sway listens on it.
  const auto deadline = Clock::now() + kStartPatience;
  // ClientOptions uses display_name_, so both names must be stored before this loop. The deadline
  // is checked after a failed try, and one try may last kToolPatience, so the wait can come near
  // 20 s.
  while (
      RunTool({"swaymsg", "-s", ipc_socket_, "-t", "get_version"}, ClientOptions(), kToolPatience)
          .status != 0) {
    if (Clock::now() > deadline) throw std::runtime_error("sway does not answer on its socket");
    std::this_thread::sleep_for(5ms);
  }
}

SwayServer::~SwayServer() {
  // Runs before the members are destroyed, so sway is stopped while its directory still exists.
  Kill();
}

std::vector<std::string> SwayServer::ClientEnvironment() const {
  // The bare names stand for removal. A leftover WAYLAND_SOCKET would win over WAYLAND_DISPLAY in
  // libwayland, and a leftover DISPLAY could lead a client to an X server.
  return {"XDG_RUNTIME_DIR=" + directory_.RuntimePath(), "WAYLAND_DISPLAY=" + display_name_,
          "DISPLAY", "WAYLAND_SOCKET"};
}

ChildOptions SwayServer::ClientOptions() const {
  ChildOptions options;
  options.environment = EnvironmentWith(ClientEnvironment());
  return options;
}

std::string SwayServer::Message(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"swaymsg", "-s", ipc_socket_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ToolResult result = RunTool(command, ClientOptions(), kToolPatience);
  if (result.status != 0) throw std::runtime_error("swaymsg failed: " + result.output);
  return result.output;
}

void SwayServer::Command(const std::string& command) const {
  Message({command});
}

std::vector<SwayWindow> SwayServer::Windows() const {
  std::vector<SwayWindow> windows;
  CollectWindows(JsonValue::Parse(Message({"-r", "-t", "get_tree"})), windows);
  return windows;
}

std::optional<SwayWindow> SwayServer::WaitForWindowOf(pid_t pid,
                                                      std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  do {
    for (const SwayWindow& window : Windows()) {
      // A window can be in the tree before it has a size, so an empty content counts as not shown
      // yet. If the process has several windows, the first in tree order is returned.
      if (window.pid == pid && !window.content.IsEmpty()) return window;
    }
    // The check comes after the sleep, so even a zero timeout looks once.
    std::this_thread::sleep_for(10ms);
  } while (Clock::now() < deadline);
  return std::nullopt;
}

std::optional<SwayWindow> SwayServer::Window(long id) const {
  for (const SwayWindow& window : Windows()) {
    if (window.id == id) return window;
  }
  return std::nullopt;
}

void SwayServer::Resize(const SwayWindow& window, platform::Size size) const {
  // Only the difference between frame and content is used, so `window` may be out of date in
  // position but not in decorations. A frame of 404x329 around a content of 400x300 turns a wanted
  // 500x200 into 504x229.
  const std::int32_t width = size.width + window.frame.Width() - window.content.Width();
  const std::int32_t height = size.height + window.frame.Height() - window.content.Height();
  Command("[con_id=" + std::to_string(window.id) + "] resize set " + std::to_string(width) +
          " px " + std::to_string(height) + " px");
}

void SwayServer::Close(const SwayWindow& window) const {
  // In sway "kill" sends the client a close request; the client may take its time or refuse, so
  // the window can still be there on return.
  Command("[con_id=" + std::to_string(window.id) + "] kill");
}

Image SwayServer::Capture(const platform::Rect& area) const {
  // For the area from 102,152 to 502,452 this gives "102,152 400x300". The final "-" makes grim
  // write the picture to its standard output, which is where shot.output gets it.
  const std::string geometry = std::to_string(area.left) + "," + std::to_string(area.top) + " " +
                               std::to_string(area.Width()) + "x" + std::to_string(area.Height());
  const ToolResult shot =
      RunTool({"grim", "-t", "ppm", "-g", geometry, "-"}, ClientOptions(), kToolPatience);
  if (shot.status != 0) throw std::runtime_error("grim failed");
  return ImageFromPpm(shot.output);
}

Image SwayServer::CaptureContent(long id) const {
  // Looked up afresh, since the window may have moved. The pixels are the output's, so anything
  // that covers the window is in the picture.
  const std::optional<SwayWindow> window = Window(id);
  if (!window) throw std::runtime_error("the window is gone");
  return Capture(window->content);
}

void SwayServer::Type(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"wtype"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  if (RunTool(command, ClientOptions(), kToolPatience).status != 0) {
    throw std::runtime_error("wtype failed");
  }
}

std::unique_ptr<ChildProcess> SwayServer::StartTyping(
    const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{"wtype"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // The caller owns the process and has to see to its end; unlike in Type, nothing here checks its
  // exit status.
  return std::make_unique<ChildProcess>(command, ClientOptions());
}

void SwayServer::Kill() {
  // A test may call Kill itself, and the destructor then calls it again on the same child.
  if (sway_) sway_->Stop(SIGKILL);
}

}  // namespace wayland_tests
