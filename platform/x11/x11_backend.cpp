#include "platform/x11/x11_backend.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/icon/icon_images.h"
#include "platform/posix/wait_for_input.h"
#include "platform/resources/resource_table.h"
#include "platform/x11/create_x11_backend.h"
#include "platform/x11/window_manager.h"
#include "platform/x11/window_properties.h"
#include "platform/x11/xlib_library.h"

namespace platform {
namespace {

// Top-level input: keys and the mouse, from the window itself and from the button inside it;
// the pointer's crossings of the window's border, and its keyboard focus.
constexpr long kFormEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                             PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                             FocusChangeMask | StructureNotifyMask;

std::optional<Key> KeyOf(const x11::Xlib& xlib, const XKeyEvent& event) {
  switch (xlib.XLookupKeysym(const_cast<XKeyEvent*>(&event), 0)) {
    case XK_space:
      return Key::kSpace;
    case XK_Return:
    case XK_KP_Enter:
      return Key::kReturn;
    default:
      return std::nullopt;
  }
}

// X refuses windows of no size.
unsigned Extent(std::int32_t length) {
  return static_cast<unsigned>(std::max(length, 1));
}

}  // namespace

X11Backend::X11Backend(std::span<const EmbeddedResource> resources)
    : resources_(resources),
      format_(display_.Connection()),
      upload_(display_.Library(), display_.Connection(), format_),
      lines_(display_, format_),
      client_leader_(x11::CreateClientLeader(display_)) {}

// Windows still standing go with the connection.
X11Backend::~X11Backend() = default;

std::optional<std::span<const std::byte>> X11Backend::FindResource(std::string_view name) const {
  return FindEmbeddedResource(resources_, name);
}

// The icon's pixmap is made when a form needs it, once for all the forms there are then: the
// program loads the icon before it creates its form.
bool X11Backend::LoadApplicationIcon(std::string_view name) {
  const auto file = FindResource(name);
  if (!file || !icon::HasIconImages(*file)) return false;
  icon_file_ = file;
  // The pixmap the forms' hints name goes only once they name the new one.
  std::unique_ptr<x11::IconPixmap> previous = std::move(icon_pixmap_);
  if (forms_.empty()) return true;
  MakeIconPixmap();
  for (const FormWindow& form : forms_) {
    x11::SetIconProperty(display_, form.window, *icon_file_);
    x11::SetWmHints(display_, form.window, client_leader_, icon_pixmap_.get());
  }
  return true;
}

void X11Backend::MakeIconPixmap() {
  if (icon_pixmap_ != nullptr) return;
  if (const std::optional<icon::IconImage> image = x11::ReadHintsImage(*icon_file_)) {
    icon_pixmap_ = std::make_unique<x11::IconPixmap>(display_.Library(), display_.Connection(),
                                                     format_, *image);
  }
}

Handle X11Backend::CreateForm(const FormParams& params) {
  const x11::Xlib& xlib = display_.Library();
  Display* display = display_.Connection();
  XSetWindowAttributes attributes{};
  attributes.background_pixel = format_.PixelOf(params.background);
  attributes.backing_store = NotUseful;
  // Enlarging keeps what is shown and exposes only the new part.
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kFormEvents;
  const Rect& bounds = params.client_bounds;
  const Window window = xlib.XCreateWindow(
      display, DefaultRootWindow(display), bounds.left, bounds.top, Extent(bounds.Width()),
      Extent(bounds.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
      CWBackPixel | CWBackingStore | CWBitGravity | CWEventMask, &attributes);
  display_.Windows().Add(window);
  if (icon_file_) MakeIconPixmap();
  x11::SetFormProperties(display_, window, params.caption, bounds, client_leader_,
                         icon_pixmap_.get());
  if (icon_file_) x11::SetIconProperty(display_, window, *icon_file_);
  forms_.push_back({.window = window,
                    .client = {bounds.Width(), bounds.Height()},
                    .origin = {bounds.left, bounds.top}});
  return window;
}

Handle X11Backend::CreateButton(const ButtonParams& params) {
  const x11::Xlib& xlib = display_.Library();
  Display* display = display_.Connection();
  XSetWindowAttributes attributes{};
  // No background: the server leaves the button as it is until it is painted whole, so a
  // change of look does not flash.
  attributes.background_pixmap = None;
  // Its input goes to the form (see the header); its DestroyNotify comes to itself.
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  const Rect& bounds = params.bounds;
  const Window window =
      xlib.XCreateWindow(display, params.form, bounds.left, bounds.top, Extent(bounds.Width()),
                         Extent(bounds.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWBackPixmap | CWEventMask, &attributes);
  display_.Windows().Add(window);
  buttons_.push_back({.window = window,
                      .form = params.form,
                      .caption = params.caption,
                      .size = {bounds.Width(), bounds.Height()},
                      .look = {},
                      .looks = {},
                      .shown = false});
  return window;
}

void X11Backend::DestroyWindow(Handle handle) {
  const auto window = static_cast<Window>(handle);
  lines_.Discard(window);
  // The core destroys a form's buttons before the form; should one be left, the server takes
  // it with the form, and its entry goes here too.
  std::erase_if(buttons_, [window](const ButtonWindow& button) {
    return button.window == window || button.form == window;
  });
  std::erase_if(forms_, [window](const FormWindow& form) { return form.window == window; });
  display_.Windows().Destroy(window);
}

// The focused control is the core's business: X's keyboard focus goes to the top-level
// window, and keys anywhere in it reach the core, which hands them to that control.
void X11Backend::ShowForm(Handle handle, Handle /*focus*/) {
  FormWindow* form = FindForm(static_cast<Window>(handle));
  if (form == nullptr) return;
  const x11::Xlib& xlib = display_.Library();
  Display* display = display_.Connection();
  xlib.XMapSubwindows(display, form->window);
  xlib.XMapRaised(display, form->window);
  if (form->mapped) {
    TakeFocus(*form);
  } else {
    form->focus_when_mapped = true;
  }
  xlib.XFlush(display);
  // Held keys repeat as presses alone, without a release between them, so that holding
  // Space keeps the button down instead of clicking it again and again. (After the flush:
  // the round trips need not hold up the window.)
  xlib.XkbSetDetectableAutoRepeat(display, True, nullptr);
}

void X11Backend::SetButtonLook(Handle handle, ButtonLook look) {
  ButtonWindow* button = FindButton(static_cast<Window>(handle));
  if (button == nullptr || button->look == look) return;
  button->look = look;
  // A button that has been shown is repainted at once: the server puts only what is in view.
  // One never shown yet is painted on the exposure this asks for, which only comes if some of
  // it is in view: a button out of view costs nothing, not even opening its font.
  if (button->shown) {
    Paint(*button);
  } else {
    display_.Library().XClearArea(display_.Connection(), button->window, 0, 0, 0, 0, True);
  }
}

// The form is looked up once per batch: a canvas's lines all go to the same target.
void X11Backend::DrawLines(const DrawTarget& target, std::span<const LineSegment> lines) noexcept {
  if (!lines_.Holds(target)) {
    const FormWindow* form = FindForm(static_cast<Window>(target.form));
    if (form == nullptr) return;
    lines_.Begin(target, form->client);
  }
  lines_.Add(lines);
}

// What was drawn before, and each event's drawing, is sent before the next event is read;
// XPending flushes the requests and reads what the server has sent without blocking.
void X11Backend::ProcessMessages(BackendEvents& events) {
  const x11::Xlib& xlib = display_.Library();
  Display* display = display_.Connection();
  lines_.Flush();
  while (xlib.XPending(display) > 0) {
    XEvent event;
    xlib.XNextEvent(display, &event);
    Dispatch(event, events);
    lines_.Flush();
  }
  xlib.XFlush(display);
  CheckWindowSystem();
}

void X11Backend::WaitMessage(const ExtraWaits& extra) {
  lines_.Flush();
  Display* display = display_.Connection();
  if (display_.Library().XPending(display) > 0) return;
  CheckWindowSystem();
  // A closed connection reads as readable (or hung up); the next ProcessMessages notices it.
  posix::WaitForInput(ConnectionNumber(display), extra, "X server");
}

// Another client may destroy our windows as well as close our connection: either ends the
// program, the form's loss as soon as its DestroyNotify arrives (or a request meets it gone),
// and the button's too, as the form would be left without it. The server destroys a form's
// buttons before the form, and their DestroyNotify may come on its own: whether the form went
// with the button, the server is asked.
void X11Backend::CheckWindowSystem() {
  display_.CheckConnection();
  x11::OwnWindows& windows = display_.Windows();
  const auto button = std::find_if(
      buttons_.begin(), buttons_.end(),
      [&windows](const ButtonWindow& candidate) { return windows.Gone(candidate.window); });
  if (button != buttons_.end()) windows.Confirm(button->form);
  for (const FormWindow& form : forms_) {
    if (windows.Gone(form.window)) {
      throw EBackendError("another X client destroyed the program's window");
    }
  }
  if (button != buttons_.end()) {
    throw EBackendError("another X client destroyed the window of the button \"" + button->caption +
                        '"');
  }
}

std::span<const X11Backend::EventHandler> X11Backend::EventHandlers() {
  static constexpr std::array<EventHandler, LASTEvent> kHandlers = [] {
    std::array<EventHandler, LASTEvent> handlers{};
    handlers[KeyPress] = &X11Backend::OnKeyPress;
    handlers[KeyRelease] = &X11Backend::OnKeyRelease;
    handlers[ButtonPress] = &X11Backend::OnButtonPress;
    handlers[ButtonRelease] = &X11Backend::OnButtonRelease;
    handlers[MotionNotify] = &X11Backend::OnMotionNotify;
    handlers[EnterNotify] = &X11Backend::OnEnterNotify;
    handlers[LeaveNotify] = &X11Backend::OnLeaveNotify;
    handlers[FocusIn] = &X11Backend::OnFocusIn;
    handlers[FocusOut] = &X11Backend::OnFocusOut;
    handlers[Expose] = &X11Backend::OnExpose;
    handlers[ConfigureNotify] = &X11Backend::OnConfigureNotify;
    handlers[ReparentNotify] = &X11Backend::OnReparentNotify;
    handlers[DestroyNotify] = &X11Backend::OnDestroyNotify;
    handlers[MapNotify] = &X11Backend::OnMapNotify;
    handlers[UnmapNotify] = &X11Backend::OnUnmapNotify;
    handlers[ClientMessage] = &X11Backend::OnClientMessage;
    handlers[MappingNotify] = &X11Backend::OnMappingNotify;
    return handlers;
  }();
  return kHandlers;
}

void X11Backend::Dispatch(const XEvent& event, BackendEvents& events) {
  if (event.type < 0 || event.type >= LASTEvent) return;  // an extension's event
  if (const EventHandler handler = EventHandlers()[event.type]) (this->*handler)(event, events);
}

void X11Backend::OnKeyPress(const XEvent& event, BackendEvents& events) {
  const std::optional<Key> key = KeyOf(display_.Library(), event.xkey);
  if (key && FindForm(event.xkey.window) != nullptr) events.KeyDown(event.xkey.window, *key);
}

void X11Backend::OnKeyRelease(const XEvent& event, BackendEvents& events) {
  const std::optional<Key> key = KeyOf(display_.Library(), event.xkey);
  if (key && FindForm(event.xkey.window) != nullptr) events.KeyUp(event.xkey.window, *key);
}

void X11Backend::OnButtonPress(const XEvent& event, BackendEvents& events) {
  const XButtonEvent& press = event.xbutton;
  if (press.button != Button1 || FindForm(press.window) == nullptr) return;
  events.MouseDown(press.window, {press.x, press.y});
}

void X11Backend::OnButtonRelease(const XEvent& event, BackendEvents& events) {
  const XButtonEvent& release = event.xbutton;
  if (release.button != Button1 || FindForm(release.window) == nullptr) return;
  events.MouseUp(release.window, {release.x, release.y});
}

void X11Backend::OnMotionNotify(const XEvent& event, BackendEvents& events) {
  const XMotionEvent& motion = event.xmotion;
  if (FindForm(motion.window) != nullptr) events.MouseMove(motion.window, {motion.x, motion.y});
}

void X11Backend::OnEnterNotify(const XEvent& event, BackendEvents& events) {
  const XCrossingEvent& crossing = event.xcrossing;
  if (FindForm(crossing.window) != nullptr) {
    events.MouseMove(crossing.window, {crossing.x, crossing.y});
  }
}

// Into the button (NotifyInferior) is still over the form. While the left button is down,
// the press's grab keeps the moves coming; the core follows the pointer by them.
void X11Backend::OnLeaveNotify(const XEvent& event, BackendEvents& events) {
  const XCrossingEvent& crossing = event.xcrossing;
  if (crossing.detail == NotifyInferior || (crossing.state & Button1Mask) != 0) return;
  if (FindForm(crossing.window) != nullptr) events.MouseLeave(crossing.window);
}

// Focus events with detail NotifyPointer are about the window under the pointer when the
// focus is the pointer's root (X11 protocol, "Input Focus Events"), not about this window's
// focus; NotifyInferior moves it within the window.
void X11Backend::OnFocusIn(const XEvent& event, BackendEvents& events) {
  if (event.xfocus.detail == NotifyPointer) return;
  if (FormWindow* form = FindForm(event.xfocus.window)) SetActive(*form, true, events);
}

// A keyboard grab (mode NotifyGrab) takes the keys away as well: a Space held meanwhile would
// be released elsewhere, so it counts as losing the focus.
void X11Backend::OnFocusOut(const XEvent& event, BackendEvents& events) {
  if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) return;
  if (FormWindow* form = FindForm(event.xfocus.window)) SetActive(*form, false, events);
}

void X11Backend::SetActive(FormWindow& form, bool active, BackendEvents& events) {
  if (form.active == active) return;
  form.active = active;
  events.ActivationChanged(form.window, active);
}

// The form's own exposures need nothing: the server fills them with its background.
void X11Backend::OnExpose(const XEvent& event, BackendEvents&) {
  if (event.xexpose.count != 0) return;  // the last of a series; the button is painted whole
  if (ButtonWindow* button = FindButton(event.xexpose.window)) {
    button->shown = true;
    Paint(*button);
  }
}

void X11Backend::OnConfigureNotify(const XEvent& event, BackendEvents& events) {
  FormWindow* form = FindForm(event.xconfigure.window);
  if (form == nullptr) return;
  // The place on the screen: a window manager's own notice gives it in root coordinates
  // (ICCCM 4.1.5), the server's relative to the parent, which is the root only until a
  // manager puts the window into its frame; the manager's notice follows a move of the frame.
  const XConfigureEvent& configure = event.xconfigure;
  const Point origin{configure.x + configure.border_width, configure.y + configure.border_width};
  if ((configure.send_event || !form->reparented) && origin != form->origin) {
    form->origin = origin;
    events.Moved(form->window, origin);
  }
  const Size client{event.xconfigure.width, event.xconfigure.height};
  if (client == form->client) return;
  form->client = client;
  lines_.Finish();  // its clip to the window changes
  events.Resized(form->window, client);
}

void X11Backend::OnReparentNotify(const XEvent& event, BackendEvents&) {
  FormWindow* form = FindForm(event.xreparent.window);
  if (form != nullptr)
    form->reparented = event.xreparent.parent != DefaultRootWindow(event.xreparent.display);
}

void X11Backend::OnDestroyNotify(const XEvent& event, BackendEvents&) {
  display_.Windows().Destroyed(event.xdestroywindow.window);
}

void X11Backend::OnMapNotify(const XEvent& event, BackendEvents&) {
  FormWindow* form = FindForm(event.xmap.window);
  if (form == nullptr) return;
  form->mapped = true;
  // Only when shown: later the window manager decides, e.g. on restoring the window.
  if (std::exchange(form->focus_when_mapped, false)) TakeFocus(*form);
}

void X11Backend::OnUnmapNotify(const XEvent& event, BackendEvents&) {
  if (FormWindow* form = FindForm(event.xunmap.window)) form->mapped = false;
}

void X11Backend::OnClientMessage(const XEvent& event, BackendEvents& events) {
  const XClientMessageEvent& message = event.xclient;
  if (x11::IsPing(display_, event)) {
    if (FindForm(message.window) != nullptr) x11::AnswerPing(display_, event);
    return;
  }
  if (message.message_type != display_.Atoms().wm_protocols || message.format != 32) return;
  if (static_cast<Atom>(message.data.l[0]) != display_.Atoms().wm_delete_window) return;
  if (FindForm(message.window) != nullptr) events.CloseRequested(message.window);
}

void X11Backend::OnMappingNotify(const XEvent& event, BackendEvents&) {
  XMappingEvent mapping = event.xmapping;
  display_.Library().XRefreshKeyboardMapping(&mapping);
}

X11Backend::FormWindow* X11Backend::FindForm(Window window) {
  const auto found = std::find_if(forms_.begin(), forms_.end(), [window](const FormWindow& form) {
    return form.window == window;
  });
  return found == forms_.end() ? nullptr : &*found;
}

X11Backend::ButtonWindow* X11Backend::FindButton(Window window) {
  const auto found =
      std::find_if(buttons_.begin(), buttons_.end(),
                   [window](const ButtonWindow& button) { return button.window == window; });
  return found == buttons_.end() ? nullptr : &*found;
}

void X11Backend::Paint(ButtonWindow& button) {
  upload_.Put(button.window,
              button.looks.Image(button.size, captions_.Get(button.caption), button.look), {0, 0});
}

// Without a window manager nobody else gives the window the focus. Where one runs, the focus
// is its to give (it may be set not to focus new windows), and the window takes it when given.
// There is no event time to go by when the window first maps, hence CurrentTime.
void X11Backend::TakeFocus(const FormWindow& form) {
  if (x11::WindowManagerRuns(display_)) return;
  display_.Library().XSetInputFocus(display_.Connection(), form.window, RevertToParent,
                                    CurrentTime);
}

std::unique_ptr<Backend> CreateX11Backend(std::span<const EmbeddedResource> resources) {
  return std::make_unique<X11Backend>(resources);
}

}  // namespace platform
