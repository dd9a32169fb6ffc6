// The one interface between the portable core of the class library and a window system, and
// every rule a backend must keep: a new backend is written from this file alone.
//
// A backend creates and shows the form's window and its buttons, reports input up to the core
// through BackendEvents, draws lines on a window outside any repaint, and finds the resources
// the executable carries. The core keeps all the logic: which control has the focus, what a
// press, a key or a release does, when a button clicks. A backend only reports and paints.
//
// How the core uses a backend:
// - One thread, the event loop's, makes every call; no call is made from inside another,
//   except the backend's own calls into BackendEvents, which may call back into the backend
//   (a click draws lines, changes a button's look, closes the form).
// - The backend is made first and freed last: before it goes, the core has destroyed every
//   window it created. The event loop calls ProcessMessages, then WaitMessage, and again,
//   until the program ends.
// - Start-up: LoadApplicationIcon, FindResource for the layout, CreateForm, CreateButton for
//   each button (after the form), then ShowForm once, and the loop.
// - A window gets everything it will ever have when it is created: caption, bounds, background.
//   The class library's property setters (Caption, Left, Width...) change the object only and
//   do nothing once the window exists, so a backend is never asked to change them. Only a
//   button's look changes (SetButtonLook), and the form's size and place by the user
//   (reported back through Resized and Moved).
// - The core destroys each window it created exactly once, a form's buttons before the form.
//   Events that name a window after DestroyWindow are of no use (the core drops them).
//
// Repainting is the backend's own business, and nothing is kept of what was drawn: when the
// window system exposes part of a form (uncovered, restored, enlarged), that part is filled
// with the form's background and the buttons there are painted in their current look. The
// core is not told, and draws nothing there again: a figure drawn by DrawLines is gone where
// a repaint passed.
//
// Failures: a failure of the window system (no display, the connection lost, a window of ours
// destroyed by someone else) is an EBackendError, thrown by any call but DrawLines; a lost
// connection or a lost window is noticed by the next ProcessMessages or WaitMessage at the
// latest, within a second of the loss. After one, the core still destroys its windows and then
// the backend: those calls must stay harmless (no crash, no hang, no other error reported) on
// a connection or a window that is gone.
//
// Backends live in headless/, x11/, wayland/ and win32/. CreatePlatformBackend is defined once
// per platform: in linux/, which picks Wayland or X11 at start, and in win32/. The tests use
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

// A failure of the window system itself (no display, the connection lost, a window destroyed
// by another client). Fatal: it ends the event loop and the program with its message.
class EBackendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Input reported by a backend, always from inside Backend::ProcessMessages: input that the
// window system hands over at another time (while a form is created or shown) waits for the
// next ProcessMessages. Positions are in the form's client coordinates; mouse events are for
// the left button only, and a press soon after another is a press like any other (there are no
// double clicks). Events name a form, but for ButtonClicked. A backend that paints its buttons
// itself reports the input over a button as the form's (at its position in the form), and the
// core finds the button under it; it reports the mouse, the keys, the pointer's moves and the
// form's activation, which the buttons' looks follow. One with native buttons, which run their
// own press logic, reports their clicks instead, and need report none of those.
//
// An exception thrown by one of these (an EBackendError: the core handles every other itself)
// passes out of ProcessMessages to its caller.
class BackendEvents {
 public:
  // A press and the release that follows it: the release is reported wherever the pointer is
  // then, even outside the form (the position may lie outside it).
  virtual void MouseDown(Handle form, Point position) = 0;
  virtual void MouseUp(Handle form, Point position) = 0;
  // The pointer moved over the form, or anywhere while the left button is down after a press
  // in the form (the position may then lie outside it).
  virtual void MouseMove(Handle form, Point position) = 0;
  // The pointer left the form while the left button was up.
  virtual void MouseLeave(Handle form) = 0;
  // The form's window gained or lost the keyboard focus of the window system, reported when
  // it changes. After ShowForm it comes once the window system gives the focus, which it may
  // never do. A keyboard grab by another client takes the keys away, and counts as a loss.
  virtual void ActivationChanged(Handle form, bool active) = 0;
  // Space or Return (the keypad's Enter too) while the form has the keyboard focus. A held key
  // arrives as repeated key-downs with no key-up between them, and one key-up when it is let
  // go: Space then keeps the button pressed and clicks once on the release, while Return
  // clicks on each key-down. A key-up without a key-down before it (the key went down before
  // the focus came) is harmless.
  virtual void KeyDown(Handle form, Key key) = 0;
  virtual void KeyUp(Handle form, Key key) = 0;
  // A native button that runs its own press logic (Win32) reports the finished click. It
  // carries the button's handle and no form: the core finds the form that holds the button.
  // A backend that paints its buttons itself never reports it.
  virtual void ButtonClicked(Handle button) = 0;
  // The form's client area has this size now, after the user or the window system changed it;
  // the same size again (as when the form is first shown) is harmless.
  virtual void Resized(Handle form, Size client) = 0;
  // The form's client area now starts at `client_origin` on the screen, after the user or the
  // window system moved it. A backend that cannot tell need not report it; the core then keeps
  // the place it asked for.
  virtual void Moved(Handle form, Point client_origin) = 0;
  // The user asked to close the form (the window manager's close). The backend neither hides
  // nor destroys the window: the core decides, and destroys it with DestroyWindow.
  virtual void CloseRequested(Handle form) = 0;

 protected:
  ~BackendEvents() = default;
};

// What a form's window is made with, for good (see "A window gets everything" above).
struct FormParams {
  std::string caption;  // UTF-8, as every string here
  Rect client_bounds;   // the client area, in screen coordinates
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

// How the core wants a button drawn; backends with native buttons ignore it, as their buttons
// follow their own press logic and the window system's focus.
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
  // The bytes stay valid as long as the backend.
  virtual std::optional<std::span<const std::byte>> FindResource(std::string_view name) const = 0;
  // Makes the icon resource `name` the application's icon, for the forms there are and those
  // created later. Returns false, and changes nothing, if there is none or it is not an icon.
  virtual bool LoadApplicationIcon(std::string_view name) = 0;
  // The colour of the system's button face (clBtnFace), which forms are filled with.
  virtual Rgb ButtonFaceColor() const = 0;

  // Windows are created hidden and stay until destroyed.
  virtual Handle CreateForm(const FormParams& params) = 0;
  // A button stands in `params.form`, in the look of a default-constructed ButtonLook until
  // told otherwise; it shows with its form.
  virtual Handle CreateButton(const ButtonParams& params) = 0;
  // Destroys a window the backend created; the window may already be gone from the screen
  // (see "Failures" above), and a form's buttons were destroyed before it.
  virtual void DestroyWindow(Handle window) = 0;
  // Shows the form and its buttons, brings it to the front and asks for the keyboard focus
  // for it, with `focus` (a control of it, or kNoHandle) as its focused control. Whether the
  // window system grants the focus is reported later by ActivationChanged.
  virtual void ShowForm(Handle form, Handle focus) = 0;
  // Shows the button in `look` from now on; nothing to do when it is the look it has.
  virtual void SetButtonLook(Handle button, ButtonLook look) = 0;

  // Draws one-pixel lines on `target` at once, outside any repaint, in their order: each from
  // its `from` up to but not including its `to`, both relative to the target's origin, clipped
  // to its clip and to the part of the window visible at that moment (what is covered, off
  // the screen or minimized is not drawn, and does not show later). The pixels are those of
  // raster/line_raster.h, which Windows' LineTo draws too. A hidden or destroyed form draws
  // nothing. A backend may batch the drawing, but all that was drawn while one event was
  // handled goes to the screen before the next event is dispatched, and before ProcessMessages
  // returns or WaitMessage blocks. A batch is clipped to the window as it is when its lines are
  // drawn: a change of the window's size ends it. It throws nothing, so that what is drawn can be
  // handed over while an exception unwinds; failures are left for the next ProcessMessages to
  // report.
  virtual void DrawLines(const DrawTarget& target, std::span<const LineSegment> lines) noexcept = 0;

  // ProcessMessages and WaitMessage are the event loop's. WaitMessage does not block while a
  // message or a failure is pending: it returns (the ProcessMessages after it throws the
  // failure), or throws the failure itself.
  //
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
// nobody: on Windows, a message box titled `program`, returning once it is dismissed. On Linux
// it does nothing; standard error is the user's terminal or session log.
void ShowFatalError(std::string_view program, std::string_view message);

}  // namespace platform
