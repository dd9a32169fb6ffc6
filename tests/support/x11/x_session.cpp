/*
 * Drives and inspects other programs' windows over one X connection of its own: it reads
 * properties, geometry and pixels, fakes input through XTest, and plays parts of a window manager.
 * Actions end with a round trip, so the server has handled them on return, though a program or
 * window manager may react later; the waiting methods poll for that. Event-based waits share the
 * connection's queue and selections, so their order matters: a selection must precede the events
 * it is to catch, and one wait may discard what another looks for.
 */
#include "tests/support/x11/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>

namespace x11_tests {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr auto kWindowManagerTimeout = std::chrono::seconds(10);
// How deep below the root a program's window may be: a window manager's frame, and a frame
// inside it.
constexpr int kFrameDepth = 2;
// EWMH source indication: a pager or another tool acting for the user.
constexpr long kSourcePager = 2;

struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};

// The defaults stand for a property that could not be read: no type, format 0 and no data. The
// data is Xlib's memory and goes back through XFree.
struct Property {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  std::unique_ptr<unsigned char, XFreeDeleter> data;
};

Property ReadProperty(Display* display, Window window, const std::string& name) {
  Property property;
  const Atom atom = XInternAtom(display, name.c_str(), False);
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so up to 64 MiB come in one call. A missing property also
  // succeeds, with type None and format 0.
  if (XGetWindowProperty(display, window, atom, 0, 1 << 24, False, AnyPropertyType, &property.type,
                         &property.format, &property.count, &remaining, &data) == Success) {
    property.data.reset(data);
  }
  return property;
}

// Tests the condition before the clock, so a timeout of 0 still tests once. The condition runs
// again after each pause and must bear repeating.
template <class Condition>
bool PollUntil(std::chrono::milliseconds timeout, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

// The program's windows may go away while the test looks at them; the errors that brings
// show as empty results instead of ending the test.
int IgnoreXError(Display*, XErrorEvent*) {
  // Xlib ignores the value. Returning at all is what counts, as the default handler ends the
  // process.
  return 0;
}

// Moves the masked bits down to bit 0: pixel 0x336699 with mask 0x00FF00 is shifted by 8 and gives
// 0x66. An empty mask has no lowest bit to find and would keep the loop from ending, hence the
// early return.
int ChannelOf(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return static_cast<int>((pixel & mask) >> shift);
}

}  // namespace

XSession::XSession(const std::string& display_name) : display_(XOpenDisplay(display_name.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display_name);
  // The handler holds for the whole process, not for this connection alone.
  XSetErrorHandler(IgnoreXError);
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    // The destructor does not run when a constructor throws, so the display is closed here.
    XCloseDisplay(display_);
    throw std::runtime_error("the X server has no XTest extension");
  }
}

XSession::~XSession() {
  XCloseDisplay(display_);
}

WindowId XSession::WaitForWindowOf(pid_t pid, std::chrono::milliseconds timeout) {
  WindowId found = 0;
  PollUntil(timeout, [&] {
    // The whole tree is searched anew each time, since windows may be created, mapped or moved
    // into a frame between two polls.
    found = FindWindowOf(DefaultRootWindow(display_), pid, kFrameDepth);
    return found != 0;
  });
  return found;
}

// Looks at all children of a level before going below them, so an outer match wins over one nested
// under a sibling. Starting with depth 2 at the root, it reaches the root's children, their
// children and one level more. A parent that has gone away gives 0.
WindowId XSession::FindWindowOf(WindowId parent, pid_t pid, int depth) {
  Window root = 0;
  Window parent_of_parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, parent, &root, &parent_of_parent, &children, &count) == 0) return 0;
  const std::unique_ptr<Window, XFreeDeleter> owned(children);
  for (unsigned i = 0; i < count; ++i) {
    const std::vector<unsigned long> window_pid = ItemsProperty(children[i], "_NET_WM_PID");
    XWindowAttributes attributes{};
    // The id alone is not enough: a program may own windows that are not shown, and callers want
    // one that can be seen and captured.
    if (window_pid.size() == 1 && window_pid[0] == static_cast<unsigned long>(pid) &&
        XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      return children[i];
    }
  }
  if (depth == 0) return 0;
  for (unsigned i = 0; i < count; ++i) {
    if (const WindowId found = FindWindowOf(children[i], pid, depth - 1)) return found;
  }
  return 0;
}

bool XSession::WaitForWindowManager(std::chrono::milliseconds timeout) {
  return PollUntil(timeout, [&] {
    const std::vector<unsigned long> check =
        ItemsProperty(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK");
    // The root's property names a window that must name itself in the same property. A value left
    // behind by a window manager that has ended fails this, as its window is gone and reads as
    // empty.
    return check.size() == 1 && ItemsProperty(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
  });
}

bool XSession::WaitForFocus(WindowId window, std::chrono::milliseconds timeout) {
  return PollUntil(timeout, [&] {
    Window focus = 0;
    int revert_to = 0;
    XGetInputFocus(display_, &focus, &revert_to);
    return focus == window;
  });
}

platform::Rect XSession::ScreenBounds(WindowId window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes' own position is relative to the parent, which may be a window manager's frame,
  // so the window's origin is translated to root coordinates.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return platform::Rect::FromBounds(x, y, attributes.width, attributes.height);
}

std::string XSession::BytesProperty(WindowId window, const std::string& name) {
  const Property property = ReadProperty(display_, window, name);
  // A missing property has format 0 and ends here too, before its null data is used.
  if (property.format != 8) return {};
  return {reinterpret_cast<const char*>(property.data.get()), property.count};
}

std::string XSession::PropertyType(WindowId window, const std::string& name) {
  const Property property = ReadProperty(display_, window, name);
  return property.type == None ? std::string() : AtomName(property.type);
}

std::vector<unsigned long> XSession::ItemsProperty(WindowId window, const std::string& name) {
  const Property property = ReadProperty(display_, window, name);
  // Callers rely on the empty result for a property that is missing or of another format: they
  // compare the size with 1 before they use an item.
  if (property.format != 32) return {};
  // Xlib hands 32-bit items over as longs.
  const auto* items = reinterpret_cast<const unsigned long*>(property.data.get());
  return {items, items + property.count};
}

std::string XSession::AtomName(unsigned long atom) {
  // The name is null for an atom the server does not know, which becomes an empty string.
  const std::unique_ptr<char, XFreeDeleter> name(XGetAtomName(display_, atom));
  return name ? std::string(name.get()) : std::string();
}

XSession::Geometry XSession::GeometryOf(unsigned long drawable) {
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display_, drawable, &root, &x, &y, &width, &height, &border, &depth) == 0) {
    return {};
  }
  return {.size = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)},
          .depth = static_cast<int>(depth)};
}

Image XSession::Capture(WindowId drawable) {
  const platform::Size size = GeometryOf(drawable).size;
  XImage* image = XGetImage(display_, drawable, 0, 0, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  // The error handler swallows the X error, so a null image is the only sign of failure, for
  // instance when the window is not viewable.
  if (image == nullptr) throw std::runtime_error("XGetImage failed");
  // A pixmap has no visual of its own: its pixels are the screen's, as the windows'.
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  const unsigned long red_mask = image->red_mask != 0 ? image->red_mask : visual->red_mask;
  const unsigned long green_mask = image->green_mask != 0 ? image->green_mask : visual->green_mask;
  const unsigned long blue_mask = image->blue_mask != 0 ? image->blue_mask : visual->blue_mask;
  Image result{.size = size, .pixels = {}};
  result.pixels.reserve(static_cast<std::size_t>(size.width) * size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // XGetPixel takes care of the image's byte order, row padding and bits per pixel.
      const unsigned long pixel = XGetPixel(image, x, y);
      result.pixels.push_back({static_cast<std::uint8_t>(ChannelOf(pixel, red_mask)),
                               static_cast<std::uint8_t>(ChannelOf(pixel, green_mask)),
                               static_cast<std::uint8_t>(ChannelOf(pixel, blue_mask))});
    }
  }
  XDestroyImage(image);
  return result;
}

// The bits run row by row from the top, so the pixel at x, y is at y * width + x.
std::vector<bool> XSession::CaptureBitmap(unsigned long bitmap) {
  const platform::Size size = GeometryOf(bitmap).size;
  XImage* image = XGetImage(display_, bitmap, 0, 0, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("XGetImage failed");
  std::vector<bool> bits;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) bits.push_back(XGetPixel(image, x, y) != 0);
  }
  XDestroyImage(image);
  return bits;
}

// Returns the last image taken even when the time runs out, so the caller must check it again. A
// capture that fails throws out of the polling at once.
Image XSession::CaptureWhen(WindowId window, const std::function<bool(const Image&)>& done,
                            std::chrono::milliseconds timeout) {
  Image image;
  PollUntil(timeout, [&] {
    image = Capture(window);
    return done(image);
  });
  return image;
}

// Presses the physical key that carries the keysym and adds no modifier: for a character that
// needs Shift, press Shift first. The key stays down until ReleaseKey gets the same name.
void XSession::PressKey(const std::string& keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str())), True,
                    CurrentTime);
  Sync();
}

void XSession::ReleaseKey(const std::string& keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str())), False,
                    CurrentTime);
  Sync();
}

void XSession::MovePointer(platform::Point screen_position) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), screen_position.x, screen_position.y,
                       CurrentTime);
  Sync();
}

// The press lands wherever the pointer is, so MovePointer comes first. The button stays down until
// ReleaseLeftButton.
void XSession::PressLeftButton() {
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  Sync();
}

void XSession::ReleaseLeftButton() {
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  Sync();
}

void XSession::Resize(WindowId window, platform::Size size) {
  XResizeWindow(display_, window, static_cast<unsigned>(size.width),
                static_cast<unsigned>(size.height));
  // A window manager may intercept the request and apply it later or differently, so the new size
  // need not hold yet on return.
  Sync();
}

void XSession::Unmap(WindowId window) {
  XUnmapWindow(display_, window);
  // The program or a window manager may act on the change in its own time, so this waits for the
  // state itself, up to kWindowManagerTimeout.
  if (!WaitUntilViewable(window, false)) throw std::runtime_error("the window stays mapped");
}

void XSession::Map(WindowId window) {
  XMapWindow(display_, window);
  if (!WaitUntilViewable(window, true)) throw std::runtime_error("the window does not map");
}

void XSession::SetFocus(WindowId window) {
  // The server refuses focus to a window that is not viewable, and the handler hides that error;
  // WaitForFocus tells whether it worked.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  Sync();
}

void XSession::SetResources(const std::string& resources) {
  // Replaces the whole resource string. Xlib fetches it when a display is opened, so a program
  // must be started afterwards to get it this way.
  XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  Sync();
}

WindowId XSession::CreateCover(const platform::Rect& screen_area) {
  XSetWindowAttributes attributes{};
  // Keeps window managers from framing or moving the cover, so it lies exactly on the given area.
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
  const Window window = XCreateWindow(
      display_, DefaultRootWindow(display_), screen_area.left, screen_area.top,
      static_cast<unsigned>(screen_area.Width()), static_cast<unsigned>(screen_area.Height()), 0,
      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, window);
  if (!WaitUntilViewable(window, true)) throw std::runtime_error("the cover does not map");
  return window;
}

WindowId XSession::CreateManagedWindow(const platform::Rect& screen_area) {
  // Without override_redirect a window manager may frame and place this window, so the area is a
  // wish. ScreenBounds gives where it ended up.
  const Window window = XCreateSimpleWindow(
      display_, DefaultRootWindow(display_), screen_area.left, screen_area.top,
      static_cast<unsigned>(screen_area.Width()), static_cast<unsigned>(screen_area.Height()), 0, 0,
      WhitePixel(display_, DefaultScreen(display_)));
  XMapWindow(display_, window);
  if (!WaitUntilViewable(window, true)) throw std::runtime_error("the window does not map");
  return window;
}

std::vector<WindowId> XSession::ChildrenOf(WindowId window) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return {};
  // The order is the stacking order, bottom first. Without children the pointer is null and the
  // count 0, which makes an empty range.
  std::vector<WindowId> result(children, children + count);
  if (children != nullptr) XFree(children);
  return result;
}

void XSession::Destroy(WindowId window) {
  XDestroyWindow(display_, window);
  Sync();
}

// Only queues the message; callers follow it with a Sync or with polling that sends it out.
void XSession::SendClientMessage(WindowId window, const char* type,
                                 std::initializer_list<long> data, WindowId destination,
                                 long event_mask) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, type, False);
  event.xclient.format = 32;
  // The event has room for five longs, so data must hold no more. Items not given stay 0 from the
  // initialisation.
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  XSendEvent(display_, destination, False, event_mask, &event);
}

void XSession::SendDeleteWindow(WindowId window) {
  const long delete_window = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  // With no event mask the server delivers the message to the client that created the window. That
  // program decides what to do with it.
  SendClientMessage(window, "WM_PROTOCOLS", {delete_window, CurrentTime}, window, NoEventMask);
  Sync();
}

void XSession::RedirectMapRequests() {
  // From here on, other clients' requests to map a top-level window arrive as MapRequest and the
  // window stays unmapped, unless it is override-redirect. Only one client may hold this
  // selection, so it takes no effect while a window manager runs.
  XSelectInput(display_, DefaultRootWindow(display_),
               SubstructureRedirectMask | SubstructureNotifyMask);
  Sync();
}

// Needs the selection RedirectMapRequests makes, as CreateNotify comes from the root. It discards
// creations of other windows but leaves other event types queued, so a MapRequest is still there
// for WaitForMapRequest.
bool XSession::WaitForCreation(WindowId window, std::chrono::milliseconds timeout) {
  return PollUntil(timeout, [&] {
    XEvent event{};
    while (XCheckTypedEvent(display_, CreateNotify, &event)) {
      if (event.xcreatewindow.window == window) return true;
    }
    return false;
  });
}

// Takes events of every type off the queue up to the first MapRequest, creations included, so
// WaitForCreation has to come before it. The result is 0 when the time runs out.
WindowId XSession::WaitForMapRequest(std::chrono::milliseconds timeout) {
  WindowId window = 0;
  PollUntil(timeout, [&] {
    // XNextEvent blocks on an empty queue, which would defeat the timeout.
    while (XPending(display_) > 0) {
      XEvent event{};
      XNextEvent(display_, &event);
      if (event.type == MapRequest) {
        window = event.xmaprequest.window;
        return true;
      }
    }
    return false;
  });
  return window;
}

void XSession::WatchProperties(WindowId window) {
  XSelectInput(display_, window, PropertyChangeMask);
  Sync();
}

std::vector<std::string> XSession::ChangedProperties(WindowId window) {
  // Brings in the events the server has sent so far, since the check below does not wait for any.
  // Changes from before WatchProperties are not among them.
  Sync();
  std::vector<std::string> names;
  XEvent event{};
  while (XCheckTypedWindowEvent(display_, window, PropertyNotify, &event)) {
    // A name appears once for each change, deletions included, so it may repeat.
    names.push_back(AtomName(event.xproperty.atom));
  }
  return names;
}

void XSession::CloseThroughWindowManager(WindowId window) {
  // Sent to the root with these masks, so that the window manager gets it, not the program; the
  // window field says which window is meant.
  SendClientMessage(window, "_NET_CLOSE_WINDOW", {CurrentTime, kSourcePager},
                    DefaultRootWindow(display_), SubstructureRedirectMask | SubstructureNotifyMask);
  Sync();
}

bool XSession::Ping(WindowId window, std::chrono::milliseconds timeout) {
  const Window root = DefaultRootWindow(display_);
  const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
  // A new stamp for each call keeps a late answer from counting: while ping 4 waits, a reply with
  // stamp 3 is dropped.
  const long stamp = ++pings_;
  // Replaces this connection's whole selection on the root, so a ping also ends what
  // RedirectMapRequests selected.
  XSelectInput(display_, root, SubstructureNotifyMask);
  SendClientMessage(window, "WM_PROTOCOLS",
                    {static_cast<long>(ping), stamp, static_cast<long>(window)}, window,
                    NoEventMask);
  const bool answered = PollUntil(timeout, [&] {
    XEvent reply{};
    // A program answers by sending the message back to the root with the root as its window, hence
    // the check there; the pinged window is in the third item.
    while (XCheckTypedWindowEvent(display_, root, ClientMessage, &reply)) {
      const XClientMessageEvent& message = reply.xclient;
      if (message.message_type == protocols && message.format == 32 &&
          static_cast<Atom>(message.data.l[0]) == ping && message.data.l[1] == stamp &&
          static_cast<Window>(message.data.l[2]) == window) {
        return true;
      }
    }
    return false;
  });
  XSelectInput(display_, root, NoEventMask);
  return answered;
}

void XSession::Sync() {
  // False keeps the queued events, which ChangedProperties and the waiting methods still have to
  // read.
  XSync(display_, False);
}

bool XSession::WaitUntilViewable(WindowId window, bool viewable) {
  Sync();
  return PollUntil(kWindowManagerTimeout, [&] {
    // Zeroed in each round: if the window is gone the call fills in nothing, and the state reads
    // as unmapped. A mapped window under an unmapped frame is not viewable either.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return (attributes.map_state == IsViewable) == viewable;
  });
}

}  // namespace x11_tests
