/*
 * Connects to a Wayland compositor through function pointers looked up at run time, and moves
 * events from its socket to the handlers. The constructor's roundtrip announces the globals to
 * OnGlobal, and Bind turns the ones it knows into proxies; a seat is only noted there, for
 * BindSeat to bind later. After that the event loop alternates Dispatch, which runs the handlers,
 * with Wait, which flushes the requests and sleeps. Return values of the library's calls are
 * mostly ignored, since an error stays with the display until Check turns it into an
 * EBackendError.
 */
#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <sys/stat.h>
#include <wayland-client-protocol.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/posix/wait_for_input.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// The versions whose events this backend handles in full (wl_surface's enter and leave are
// not listened to, and events without a listener are dropped). wl_compositor 4 has
// damage_buffer; wl_seat 7 is the last before the pointer's axis_value120.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kSeatVersion = 7;
// wl_output 2 has the scale (and done); 3 adds only a request, 4 the name and description.
constexpr std::uint32_t kOutputVersion = 2;

// Only the scale matters here, yet geometry, mode and done arrive at version 2 too and need a
// function. The name and description events are not sent at that version, so IgnoreText just fills
// their slots.
void IgnoreGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, const char*, const char*, std::int32_t) {}
void IgnoreMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void IgnoreDone(void*, wl_output*) {}
void IgnoreText(void*, wl_output*, const char*) {}

// An unset variable and one set to nothing both come back as an empty string, so callers cannot
// tell them apart.
std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// Where libwayland connects: WAYLAND_DISPLAY as it is when it is a path, else that name or
// wayland-0 in XDG_RUNTIME_DIR; empty when there is no runtime directory to look in.
std::string SocketPath() {
  const std::string display = Getenv("WAYLAND_DISPLAY");
  if (!display.empty() && display.front() == '/') return display;
  const std::string runtime_dir = Getenv("XDG_RUNTIME_DIR");
  if (runtime_dir.empty()) return "";
  return runtime_dir + "/" + (display.empty() ? "wayland-0" : display);
}

// With neither variable set, the two halves join to "WAYLAND_DISPLAY is not set and
// XDG_RUNTIME_DIR is not set, so nothing to connect to".
std::string NoCompositorReason() {
  const std::string path = SocketPath();
  const std::string where = path.empty() ? "XDG_RUNTIME_DIR is not set, so nothing to connect to"
                                         : "nothing answers at " + path;
  return Getenv("WAYLAND_DISPLAY").empty() ? "WAYLAND_DISPLAY is not set and " + where : where;
}

// WAYLAND_SOCKET is taken at its word and not examined. For a path only the file's type is
// checked, so a socket left behind by a compositor that has ended gives true as well, and
// connecting can still fail.
bool CompositorSocketExists() {
  if (!Getenv("WAYLAND_SOCKET").empty()) return true;
  const std::string path = SocketPath();
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

WaylandConnection::WaylandConnection(const WaylandLibraries& wl) : wl_(wl) {
  display_ = wl_.DisplayConnect(nullptr);
  if (display_ == nullptr) throw EBackendError("no Wayland compositor: " + NoCompositorReason());
  // A constructor that throws does not run the destructor, so what was bound up to then is
  // released by hand before the exception goes on.
  try {
    BindGlobals();
  } catch (...) {
    Release();
    throw;
  }
}

void WaylandConnection::BindGlobals() {
  registry_ =
      wl_.Create<wl_registry>(display_, WL_DISPLAY_GET_REGISTRY, wl_registry_interface, nullptr);
  static constexpr wl_registry_listener kListener{.global = &OnGlobal,
                                                  .global_remove = &OnGlobalRemove};
  // The listener has to be in place before the roundtrip, during which OnGlobal is called for the
  // globals that exist. The binds are themselves sent from inside it, so answers to them, such as
  // an output's scale, come with a later dispatch.
  wl_.Listen(registry_, kListener, this);
  if (wl_.DisplayRoundtrip(display_) < 0) Check();
  // These three are what a window cannot do without. A missing decoration manager, seat or output
  // is accepted.
  if (compositor_ == nullptr || shm_ == nullptr || wm_base_ == nullptr) {
    throw EBackendError("the Wayland compositor offers no wl_compositor, wl_shm or xdg_wm_base");
  }
}

WaylandConnection::~WaylandConnection() {
  Release();
}

// Also runs after a BindGlobals that stopped halfway: Destroy and Forget skip null pointers. The
// proxies go before the display, because they belong to the connection that DisplayDisconnect
// closes.
void WaylandConnection::Release() noexcept {
  // wl_output has a release request only from version 3, above the version bound here, so the
  // proxy is dropped on the client's side alone.
  for (const std::unique_ptr<Output>& output : outputs_) wl_.Forget(output->output);
  outputs_.clear();
  wl_.Destroy(decoration_manager_, ZXDG_DECORATION_MANAGER_V1_DESTROY);
  wl_.Destroy(wm_base_, XDG_WM_BASE_DESTROY);
  wl_.Forget(shm_);
  wl_.Forget(compositor_);
  wl_.Forget(registry_);
  if (display_ != nullptr) wl_.DisplayDisconnect(display_);
  display_ = nullptr;
}

// Called for the globals present at the start and again, from Dispatch, for those that appear
// later, such as a monitor plugged in.
void WaylandConnection::OnGlobal(void* data, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
  static_cast<WaylandConnection*>(data)->Bind(name, interface, version);
}

// The objects the globals stand for stay as long as the connection: a compositor does not
// take away its compositor, shm or shell. A seat that goes is the seat's own business. An
// output that goes is forgotten; the windows on it have left it first.
void WaylandConnection::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<WaylandConnection*>(data);
  std::erase_if(self->outputs_, [self, name](const std::unique_ptr<Output>& output) {
    if (output->name != name) return false;
    // The Output is the data pointer of this proxy's listener, so the proxy goes first and erasing
    // frees the Output afterwards.
    self->wl_.Forget(output->output);
    return true;
  });
}

void WaylandConnection::OnOutputScale(void* data, wl_output*, std::int32_t factor) {
  // Keeps the scale at 1 or more whatever is sent: 2 stays 2, 0 becomes 1.
  static_cast<Output*>(data)->scale = std::max(factor, 1);
}

// The pointer is only compared, not followed, so an output that has been forgotten already simply
// yields 1.
std::int32_t WaylandConnection::ScaleOf(const wl_output* output) const {
  for (const std::unique_ptr<Output>& known : outputs_) {
    if (known->output == output) return known->scale;
  }
  return 1;
}

void WaylandConnection::OnPing(void* data, xdg_wm_base* wm_base, std::uint32_t serial) {
  // The pong returns the ping's serial, by which the compositor sees that the program still
  // responds. It leaves with the next flush, so an event loop that stalls delays it.
  static_cast<WaylandConnection*>(data)->wl_.Request(wm_base, XDG_WM_BASE_PONG, serial);
}

// Picks the global by its interface name; an interface not listed here is left unbound.
void WaylandConnection::Bind(std::uint32_t name, const std::string& interface,
                             std::uint32_t version) {
  const auto bind = [&]<class Object>(Object*& object, const wl_interface& type,
                                      std::uint32_t highest) {
    // The first global of an interface wins. An output passes this test each time, as its pointer
    // is in a newly made Output.
    if (object != nullptr) return;
    // The lower of what is offered and what is handled: a wl_compositor offered at 6 is bound at
    // 4, one offered at 3 stays at 3.
    const std::uint32_t bound = std::min(version, highest);
    // The bind request's new object has no fixed type, so the interface's name and version precede
    // the nullptr that holds the id's place.
    object = reinterpret_cast<Object*>(wl_.ProxyMarshalFlags(reinterpret_cast<wl_proxy*>(registry_),
                                                             WL_REGISTRY_BIND, &type, bound, 0,
                                                             name, type.name, bound, nullptr));
  };
  if (interface == wl_compositor_interface.name) {
    bind(compositor_, wl_compositor_interface, kCompositorVersion);
  } else if (interface == wl_shm_interface.name) {
    bind(shm_, wl_shm_interface, 1);
  } else if (interface == xdg_wm_base_interface.name) {
    bind(wm_base_, xdg_wm_base_interface, 1);
    static constexpr xdg_wm_base_listener kListener{.ping = &OnPing};
    wl_.Listen(wm_base_, kListener, this);
  } else if (interface == zxdg_decoration_manager_v1_interface.name) {
    bind(decoration_manager_, zxdg_decoration_manager_v1_interface, 1);
  } else if (interface == wl_output_interface.name) {
    auto output = std::make_unique<Output>();
    output->name = name;
    bind(output->output, wl_output_interface, kOutputVersion);
    static constexpr wl_output_listener kListener{.geometry = &IgnoreGeometry,
                                                  .mode = &IgnoreMode,
                                                  .done = &IgnoreDone,
                                                  .scale = &OnOutputScale,
                                                  .name = &IgnoreText,
                                                  .description = &IgnoreText};
    // The listener keeps the Output's address. The unique_ptr keeps that address valid when
    // outputs_ grows and moves its elements.
    wl_.Listen(output->output, kListener, output.get());
    outputs_.push_back(std::move(output));
  } else if (interface == wl_seat_interface.name && seat_name_ == 0) {
    // Only noted, so that the seat's events start when BindSeat's caller is there to listen. Later
    // seats are passed over, and 0 means that none has been seen.
    seat_name_ = name;
    seat_version_ = std::min(version, kSeatVersion);
  }
}

wl_seat* WaylandConnection::BindSeat() const {
  if (seat_name_ == 0) return nullptr;
  return reinterpret_cast<wl_seat*>(wl_.ProxyMarshalFlags(
      reinterpret_cast<wl_proxy*>(registry_), WL_REGISTRY_BIND, &wl_seat_interface, seat_version_,
      0, seat_name_, wl_seat_interface.name, seat_version_, nullptr));
}

// What the socket holds is read as libwayland wants it read: announced with prepare_read,
// which fails while events are still queued.
void WaylandConnection::Dispatch() {
  // Emptying the queue first lets the prepare_read below succeed. The second call runs the
  // handlers of what was just read.
  wl_.DisplayDispatchPending(display_);
  if (wl_.DisplayPrepareRead(display_) == 0) ReadOrCancel();
  wl_.DisplayDispatchPending(display_);
  Check();
}

// A successful prepare_read must be followed by exactly one read or cancel. The poll does not
// wait, so the read cannot block; it also returns above 0 for a closed connection, and the read
// then records the error that Check finds.
void WaylandConnection::ReadOrCancel() {
  pollfd connection{.fd = wl_.DisplayGetFd(display_), .events = POLLIN, .revents = 0};
  if (poll(&connection, 1, 0) > 0) {
    wl_.DisplayReadEvents(display_);
  } else {
    wl_.DisplayCancelRead(display_);
  }
}

void WaylandConnection::Flush() const {
  // What does not fit into the socket stays in the library's buffer, and Wait sends it on.
  wl_.DisplayFlush(display_);
}

// Requests that do not fit into the socket now wait there until it can be written.
void WaylandConnection::Wait(const ExtraWaits& extra) {
  if (wl_.DisplayPrepareRead(display_) != 0) return;  // events are queued
  const int fd = wl_.DisplayGetFd(display_);
  std::vector<WaitSource> sources(extra.sources.begin(), extra.sources.end());
  // Flushed before sleeping, since the compositor may have to receive a request before it sends
  // the event being waited for. EAGAIN means that the socket is full, so being writable becomes
  // one more reason to wake.
  if (wl_.DisplayFlush(display_) < 0 && errno == EAGAIN) {
    sources.push_back({.descriptor = fd, .readable = false, .writable = true});
  }
  try {
    posix::WaitForInput(fd, {.sources = sources, .timeout = extra.timeout}, "Wayland compositor");
  } catch (...) {
    // The read announced above has to be withdrawn on this way out too.
    wl_.DisplayCancelRead(display_);
    throw;
  }
  // Only queues the events; their handlers run in the next Dispatch. If another source woke the
  // wait, the socket has nothing to read and the read is cancelled.
  ReadOrCancel();
}

void WaylandConnection::Check() const {
  const int error = wl_.DisplayGetError(display_);
  if (error == 0) return;
  // EPROTO marks an error the compositor reported itself, for which the library keeps the
  // interface and code. The text then ends, for example, in "(xdg_surface error 3)".
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_.DisplayGetProtocolError(display_, &interface, &id);
    throw EBackendError("the Wayland compositor refused a request (" +
                        std::string(interface != nullptr ? interface->name : "unknown") +
                        " error " + std::to_string(code) + ")");
  }
  throw EBackendError(std::string("connection to the Wayland compositor lost: ") +
                      std::strerror(error));
}

}  // namespace platform::wayland
