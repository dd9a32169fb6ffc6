#include "platform/x11/x11_display.h"

#include <X11/Xproto.h>
#include <signal.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "platform/backend.h"
#include "platform/x11/own_windows.h"
#include "platform/x11/xlib_library.h"
#include "platform/x11/xlib_requests.h"

namespace platform::x11 {

static_assert(std::is_same_v<Display, ::Display>);
static_assert(std::is_same_v<GC, ::GC>);
static_assert(std::is_same_v<XImage, ::XImage>);
static_assert(std::is_same_v<XEvent, ::XEvent>);
static_assert(std::is_same_v<XID, ::XID>);
static_assert(std::is_same_v<Window, ::Window>);
static_assert(std::is_same_v<Pixmap, ::Pixmap>);
static_assert(std::is_same_v<Drawable, ::Drawable>);
static_assert(std::is_same_v<Atom, ::Atom>);
static_assert(kNoResource == None);

namespace {

// Errors that a correct client still receives and that change nothing for it are ignored:
// - SetInputFocus with BadMatch: the window stopped being viewable (a window manager
//   unmapped it, or has not mapped it yet) between our request and the server handling it;
//   the focus just stays where it was.
// - GetProperty with BadWindow: the window named by the root's _NET_SUPPORTING_WM_CHECK is
//   gone, as a window manager that exits leaves the property behind; none runs then.
// - BadWindow or BadDrawable about a window of ours that another client destroyed (see
//   own_windows.h), or RENDER's BadPicture about the picture of one, which the server freed
//   with it; the backend notices the loss and ends the program with a message of its own.
// Any other error is a request of ours the server refused, that is, a fault of this program:
// it is reported and ends the program, as Xlib's own handler would. Xlib calls this handler
// from inside its event reading, where no exception may pass, hence the exit.
int HandleXError(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SetInputFocus && error->error_code == BadMatch) return 0;
  if (error->request_code == X_GetProperty && error->error_code == BadWindow) return 0;
  X11Display* owner = X11Display::Of(display);
  if (owner != nullptr &&
      (error->error_code == BadWindow || error->error_code == BadDrawable ||
       owner->Windows().IsBadPicture(error->error_code)) &&
      owner->Windows().ExplainsError(error->resourceid, error->serial)) {
    return 0;
  }
  // Named from Xlib's table, through the display's owner; an error on a connection that is
  // not one of ours (a test's own) is named by its code.
  std::array<char, 256> text{};
  if (owner != nullptr) {
    owner->Library().XGetErrorText(display, error->error_code, text.data(),
                                   static_cast<int>(text.size()));
  } else {
    std::snprintf(text.data(), text.size(), "error code %d", error->error_code);
  }
  std::fprintf(stderr, "pentagon-fractal: X error: %s (request %d, resource 0x%lx)\n", text.data(),
               error->request_code, error->resourceid);
  std::exit(EXIT_FAILURE);
}

std::string LostConnection(std::string_view display_name) {
  return "lost the connection to the X server on \"" + std::string(display_name) + '"';
}

// Once the display is open, the loss is reported by RecordLostConnection and CheckConnection;
// Xlib's default handler would print its own message here.
int IgnoreIoError(Display*) {
  return 0;
}

// $DISPLAY, which names the display that is opened.
const char* DisplayVariable() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr ? name : "";
}

// While XOpenDisplay runs (Xlib's own first requests, after the server's setup reply), the
// display has no exit handler of ours yet, and Xlib's ends the process with status 1 as soon
// as this returns: the loss is reported here, in the words CheckConnection would use.
int ReportLossWhileOpening(Display*) {
  std::fprintf(stderr, "pentagon-fractal: %s\n", LostConnection(DisplayVariable()).c_str());
  return 0;
}

constexpr std::array<const char*, 11> kAtomNames{
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "_NET_WM_NAME",
    "_NET_WM_PID",
    "_NET_WM_ICON",
    "UTF8_STRING",
    "_NET_WM_ICON_NAME",
    "_NET_WM_PING",
    "WM_CLIENT_LEADER",
    "WM_LOCALE_NAME",
    "_NET_SUPPORTING_WM_CHECK",
};

// Asked before Xlib is loaded: without a display to open, a run does without it.
std::string DisplayName() {
  const char* name = DisplayVariable();
  if (*name == '\0') throw EBackendError("no X display: DISPLAY is not set");
  return name;
}

}  // namespace

// A server that dies while we write to it would otherwise kill the program with SIGPIPE before
// Xlib could report the loss; ignored, the write fails and the loss takes its ordinary way.
class X11Display::ErrorHandlers {
 public:
  explicit ErrorHandlers(const Xlib& xlib);
  ~ErrorHandlers();
  ErrorHandlers(const ErrorHandlers&) = delete;
  ErrorHandlers& operator=(const ErrorHandlers&) = delete;

  // The display is open: from now on its own exit handler takes a lost connection.
  void Opened() { xlib_.XSetIOErrorHandler(IgnoreIoError); }

 private:
  const Xlib& xlib_;
  XErrorHandler previous_error_handler_;
  XIOErrorHandler previous_io_error_handler_;
  struct sigaction previous_sigpipe_action_ {};
};

X11Display::ErrorHandlers::ErrorHandlers(const Xlib& xlib)
    : xlib_(xlib),
      previous_error_handler_(xlib.XSetErrorHandler(HandleXError)),
      previous_io_error_handler_(xlib.XSetIOErrorHandler(ReportLossWhileOpening)) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous_sigpipe_action_);
}

X11Display::ErrorHandlers::~ErrorHandlers() {
  sigaction(SIGPIPE, &previous_sigpipe_action_, nullptr);
  xlib_.XSetIOErrorHandler(previous_io_error_handler_);
  xlib_.XSetErrorHandler(previous_error_handler_);
}

void X11Display::DisplayCloser::operator()(Display* display) const {
  xlib->XCloseDisplay(display);
}

X11Display::X11Display()
    : name_(DisplayName()),
      xlib_(Xlib::Load()),
      error_handlers_(std::make_unique<ErrorHandlers>(*xlib_)),
      display_(xlib_->XOpenDisplay(name_.c_str()), DisplayCloser{xlib_.get()}),
      windows_(*xlib_, display_.get()) {
  if (display_ == nullptr) throw EBackendError("cannot open display \"" + name_ + "\"");
  xlib_->XSetIOErrorExitHandler(display_.get(), RecordLostConnection, this);
  error_handlers_->Opened();

  // One round trip for all of them.
  std::array<Atom, kAtomNames.size()> atoms{};
  xlib_->XInternAtoms(display_.get(), const_cast<char**>(kAtomNames.data()), kAtomNames.size(),
                      False, atoms.data());
  CheckConnection();
  atoms_ = {.wm_protocols = atoms[0],
            .wm_delete_window = atoms[1],
            .net_wm_name = atoms[2],
            .net_wm_pid = atoms[3],
            .net_wm_icon = atoms[4],
            .utf8_string = atoms[5],
            .net_wm_icon_name = atoms[6],
            .net_wm_ping = atoms[7],
            .wm_client_leader = atoms[8],
            .wm_locale_name = atoms[9],
            .net_supporting_wm_check = atoms[10]};
}

// After a lost connection XCloseDisplay only frees the client side. Its last round trip may
// still bring errors about windows of ours, which windows_ explains: it goes after. Then the
// error handlers are set back, and Xlib is closed last.
X11Display::~X11Display() {
  display_.reset();
}

const posix::SharedLibrary* X11Display::RenderLibrary() {
  if (!render_library_tried_) {
    render_library_tried_ = true;
    auto library = std::make_unique<posix::SharedLibrary>("libXrender.so.1");
    if (library->IsOpen()) render_library_ = std::move(library);
  }
  return render_library_.get();
}

X11Display* X11Display::Of(Display* display) {
  return static_cast<X11Display*>(ExitHandlerData(display, RecordLostConnection));
}

void X11Display::CheckConnection() const {
  if (lost_) throw EBackendError(LostConnection(name_));
}

void X11Display::RecordLostConnection(Display*, void* self) {
  static_cast<X11Display*>(self)->lost_ = true;
}

}  // namespace platform::x11
