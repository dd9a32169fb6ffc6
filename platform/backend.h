// The one interface between the portable core of the class library and a window system.
//
// A backend creates and shows the form's window and its native controls, reports input up to
// the core through BackendEvents, draws lines on a window outside any repaint, and finds the
// resources the executable carries. Repainting is the backend's own business: a repaint fills
// the exposed area with the window's background, and nothing in the core draws there again.
//
// Backends live in headless/, x11/ and win32/. The program is linked with exactly one of x11/
// or win32/, whose create_platform_backend.cpp defines CreatePlatformBackend; the tests use
// headless/ directly.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace platform {

// An opaque window or control handle chosen by the backend; kNoHandle is never a valid one.
using Handle = std::uintptr_t;
inline constexpr Handle kNoHandle = 0;

// The only keys a control reacts to; backends do not report any other.
enum class Key : std::uint8_t { kSpace, kReturn };

// A failure of the window system itself (no display, connection lost). Fatal: it ends the
// event loop and the program with its message.
class EBackendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Input reported by a backend, always from inside Backend::ProcessMessages. Positions are in
// the form's client coordinates; mouse events are for the left button only. A backend that
// paints its buttons itself reports the pointer's moves and the form's activation too, which
// the buttons' looks follow; one with native buttons need not.
class BackendEvents {
 public:
  virtual void MouseDown(Handle form, Point position) = 0;
  virtual void MouseUp(Handle form, Point position) = 0;
  // The pointer moved over the form, or anywhere while the left button is down after a press
  // in the form (the position may then lie outside it).
  virtual void MouseMove(Handle form, Point position) = 0;
  // The pointer left the form while the left button was up.
  virtual void MouseLeave(Handle form) = 0;
  // The form's window gained or lost the keyboard focus of the window system.
  virtual void ActivationChanged(Handle form, bool active) = 0;
  virtual void KeyDown(Handle form, Key key) = 0;
  virtual void KeyUp(Handle form, Key key) = 0;
  // A native button that runs its own press logic (Win32) reports the finished click.
  virtual void ButtonClicked(Handle button) = 0;
  virtual void Resized(Handle form, Size client) = 0;
  virtual void CloseRequested(Handle form) = 0;

 protected:
  ~BackendEvents() = default;
};

struct FormParams {
  std::string caption;
  Rect client_bounds;  // the client area, in screen coordinates
  Rgb background;
};

struct ButtonParams {
  Handle form = kNoHandle;
  std::string caption;
  Rect bounds;  // in the form's client coordinates
};

// Where lines are drawn: on `form`, relative to `origin` (in its client coordinates), clipped
// to `clip` (relative to `origin` too), in `color`. What a canvas's lines share.
struct DrawTarget {
  Handle form = kNoHandle;
  Point origin;
  Rect clip;
  Rgb color;
  friend bool operator==(const DrawTarget&, const DrawTarget&) = default;
};

// How the core wants a button drawn; backends with native buttons may ignore it.
struct ButtonLook {
  bool pressed = false;
  // The form's focused control, which is also its default button (Enter clicks it). The focus
  // itself shows only while the form's window is active.
  bool focused = false;
  bool hot = false;  // the pointer is over the button
  bool window_active = false;
  friend bool operator==(ButtonLook, ButtonLook) = default;
};

// Something besides the window system that the event loop waits for: on POSIX systems a file
// descriptor, readable or writable. A backend of a system without descriptors (Win32) ignores
// the sources but keeps the timeout.
struct WaitSource {
  int descriptor = -1;
  bool readable = true;  // wake when it can be read, or is closed or in error
  bool writable = false;
  friend bool operator==(const WaitSource&, const WaitSource&) = default;
};

// What one wait wakes for besides the window system's messages: any of `sources` ready, or
// `timeout` passed (none: no limit).
struct ExtraWaits {
  std::span<const WaitSource> sources;
  std::optional<std::chrono::milliseconds> timeout;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // A resource of the executable (raw bytes, e.g. the layout stream), by name, ignoring case.
  virtual std::optional<std::span<const std::byte>> FindResource(std::string_view name) const = 0;
  // Makes the icon resource `name` the application's icon. Returns false if there is none.
  virtual bool LoadApplicationIcon(std::string_view name) = 0;
  virtual Rgb ButtonFaceColor() const = 0;

  // Windows are created hidden and stay until destroyed (or the backend goes).
  virtual Handle CreateForm(const FormParams& params) = 0;
  virtual Handle CreateButton(const ButtonParams& params) = 0;
  virtual void DestroyWindow(Handle window) = 0;
  // Shows the form, brings it to the front and gives `focus` (a control of it) the keyboard.
  virtual void ShowForm(Handle form, Handle focus) = 0;
  virtual void SetButtonLook(Handle button, ButtonLook look) = 0;

  // Draws one-pixel lines on `target` at once, outside any repaint, in their order: each from
  // its `from` up to but not including its `to`, both relative to the target's origin, clipped
  // to its clip and to the visible part of the window. A backend may batch the drawing but
  // must finish it before ProcessMessages returns. It throws nothing, so that what is drawn
  // can be handed over while an exception unwinds.
  virtual void DrawLines(const DrawTarget& target, std::span<const LineSegment> lines) noexcept = 0;

  // Dispatches every pending message to `events`, then returns.
  virtual void ProcessMessages(BackendEvents& events) = 0;
  // Blocks until there is a message to process, or something of `extra` wakes it. It may also
  // return for no reason; the caller looks at its sources itself after each wait.
  virtual void WaitMessage(const ExtraWaits& extra) = 0;
};

// The backend of the window system the program is linked with. Throws EBackendError when it
// cannot connect to it.
std::unique_ptr<Backend> CreatePlatformBackend();

// Tells the user of a failure that ends the program, where its standard error may reach
// nobody: on Windows, a message box titled `program`, returning once it is dismissed. On X11
// it does nothing; standard error is the user's terminal or session log.
void ShowFatalError(std::string_view program, std::string_view message);

}  // namespace platform
