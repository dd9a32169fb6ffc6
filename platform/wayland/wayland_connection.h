// The connection to the compositor: the display, the globals the backend binds, and the
// reading and waiting of the event loop.
//
// Each global is bound at the highest version whose events all have handlers here, and no
// higher: libwayland aborts the program on an event with no handler. Of the outputs only their
// scale is kept, which the windows on them follow.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/wayland/wayland_libraries.h"

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace platform::wayland {

class WaylandConnection {
 public:
  // Connects to the compositor libwayland finds (WAYLAND_DISPLAY, or wayland-0 in
  // XDG_RUNTIME_DIR) and binds its globals. Throws EBackendError when none answers or it lacks
  // what a window needs.
  explicit WaylandConnection(const WaylandLibraries& wl);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* Display() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  xdg_wm_base* WmBase() const { return wm_base_; }
  // Null when the compositor draws no decorations itself.
  zxdg_decoration_manager_v1* DecorationManager() const { return decoration_manager_; }
  // The scale of `output` (1 until it says, or if it is none of the compositor's).
  std::int32_t ScaleOf(const wl_output* output) const;

  // Binds the first seat the compositor has, null when there is none. The caller adds its
  // listener before the next dispatch and destroys the seat.
  wl_seat* BindSeat() const;

  // Reads what has arrived, without waiting, and dispatches every queued event.
  void Dispatch();
  // Sends what was requested.
  void Flush() const;
  // Waits until an event arrives or something of `extra` wakes it. Returns at once if events
  // are queued. A lost connection returns too; the next Dispatch reports it.
  void Wait(const ExtraWaits& extra);
  // Throws EBackendError if the connection is lost or the compositor reported an error.
  void Check() const;

 private:
  static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
  static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  static void OnPing(void* data, xdg_wm_base* wm_base, std::uint32_t serial);
  static void OnOutputScale(void* data, wl_output* output, std::int32_t factor);
  void BindGlobals();
  void Release() noexcept;
  void Bind(std::uint32_t name, const std::string& interface, std::uint32_t version);
  // Reads what the socket holds after a successful prepare_read, or cancels the read.
  void ReadOrCancel();

  const WaylandLibraries& wl_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wm_base_ = nullptr;
  zxdg_decoration_manager_v1* decoration_manager_ = nullptr;
  struct Output {
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    std::int32_t scale = 1;
  };
  std::vector<std::unique_ptr<Output>> outputs_;
  std::uint32_t seat_name_ = 0;
  std::uint32_t seat_version_ = 0;
};

// Why no compositor answers, for the message: "WAYLAND_DISPLAY is not set and nothing answers
// at /run/user/1000/wayland-0", "nothing answers at /run/user/1000/wayland-1", ...
std::string NoCompositorReason();
// Whether there is a compositor's socket to connect to (or one handed over in WAYLAND_SOCKET),
// as libwayland would look for it: without one, nothing need be loaded to find that none
// answers.
bool CompositorSocketExists();

}  // namespace platform::wayland
