#include "platform/x11/window_properties.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/icon/icon_images.h"
#include "platform/posix/environment_locale.h"
#include "platform/x11/xlib_library.h"
#include "platform/x11/xlib_requests.h"

namespace platform::x11 {
namespace {

constexpr char kInstanceName[] = "pentagon-fractal";
// The desktop entry names the same class in StartupWMClass.
constexpr char kClassName[] = PENTAGON_FRACTAL_WINDOW_CLASS;

// Frees what Xlib allocated.
struct XFreeDeleter {
  const Xlib& xlib;
  void operator()(void* data) const { xlib.XFree(data); }
};

// WM_NAME is Latin-1 (type STRING); characters beyond it become '?'. The exact caption goes
// to _NET_WM_NAME.
std::string Latin1FromUtf8(std::string_view text) {
  std::string latin1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      latin1 += static_cast<char>(byte);
    } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size()) {
      latin1 +=
          static_cast<char>((byte & 0x03) << 6 | (static_cast<unsigned char>(text[++i]) & 0x3F));
    } else if ((byte & 0xC0) != 0x80) {
      latin1 += '?';  // the lead byte of any other character; its continuation bytes are skipped
    }
  }
  return latin1;
}

// A property of type WINDOW holding one window.
void SetWindowProperty(const X11Display& display, Window window, Atom property, Window value) {
  const unsigned long item = value;
  display.Library().XChangeProperty(display.Connection(), window, property, XA_WINDOW, 32,
                                    PropModeReplace, reinterpret_cast<const unsigned char*>(&item),
                                    1);
}

// WM_CLASS, and WM_LOCALE_NAME from the environment in place of the C locale that
// XSetWMProperties writes (the program itself never leaves it).
void SetClassAndLocale(const X11Display& display, Window window) {
  const Xlib& xlib = display.Library();
  Display* x_display = display.Connection();
  std::unique_ptr<XClassHint, XFreeDeleter> class_hint(xlib.XAllocClassHint(), {xlib});
  if (!class_hint) throw EBackendError("out of memory");
  std::string instance = kInstanceName;
  std::string class_name = kClassName;
  class_hint->res_name = instance.data();
  class_hint->res_class = class_name.data();
  xlib.XSetClassHint(x_display, window, class_hint.get());
  const std::string locale = posix::EnvironmentLocale();
  xlib.XChangeProperty(x_display, window, display.Atoms().wm_locale_name, XA_STRING, 8,
                       PropModeReplace, reinterpret_cast<const unsigned char*>(locale.data()),
                       static_cast<int>(locale.size()));
}

// WM_COMMAND: the command line that started the program, as the kernel keeps it, so that a
// session manager can start it again; the program's name alone where that cannot be read.
void SetCommand(const X11Display& display, Window window) {
  std::string command_line;
  if (const int file = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC); file >= 0) {
    std::array<char, 4096> buffer;
    for (ssize_t count; (count = read(file, buffer.data(), buffer.size())) > 0;) {
      command_line.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(file);
  }
  // NUL-terminated arguments, one after the other.
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < command_line.size();) {
    const std::size_t end = std::min(command_line.find('\0', start), command_line.size());
    arguments.push_back(command_line.substr(start, end - start));
    start = end + 1;
  }
  if (arguments.empty()) arguments.emplace_back(kInstanceName);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  display.Library().XSetCommand(display.Connection(), window, argv.data(),
                                static_cast<int>(argv.size()));
}

// The most bytes of values a ChangeProperty request can carry on this server: the longest
// request it takes (BIG-REQUESTS' if it has them), less the request's own fields and, in a
// request of extended length, the longer length field.
std::size_t LargestPropertyValue(const X11Display& display) {
  const Xlib& xlib = display.Library();
  const long extended = xlib.XExtendedMaxRequestSize(display.Connection());
  const long longest = extended > 0 ? extended : xlib.XMaxRequestSize(display.Connection());
  const std::size_t request_bytes = static_cast<std::size_t>(longest) * 4;
  constexpr std::size_t kRequestFields = 24;
  constexpr std::size_t kExtendedLength = 4;
  return request_bytes - kRequestFields - (extended > 0 ? kExtendedLength : 0);
}

}  // namespace

Window CreateClientLeader(X11Display& display) {
  const Xlib& xlib = display.Library();
  Display* x_display = display.Connection();
  XSetWindowAttributes attributes{};
  const Window leader =
      xlib.XCreateWindow(x_display, DefaultRootWindow(x_display), -1, -1, 1, 1, 0, CopyFromParent,
                         InputOnly, CopyFromParent, 0, &attributes);
  display.Windows().Add(leader);
  // Also WM_CLIENT_MACHINE, which needs no name to be set.
  xlib.XSetWMProperties(x_display, leader, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
  SetClassAndLocale(display, leader);
  SetWindowProperty(display, leader, display.Atoms().wm_client_leader, leader);
  SetCommand(display, leader);
  return leader;
}

void SetFormProperties(const X11Display& display, Window window, const std::string& caption,
                       const Rect& client_bounds, Window client_leader, const IconPixmap* icon) {
  const Xlib& xlib = display.Library();
  Display* x_display = display.Connection();
  const AtomTable& atoms = display.Atoms();

  std::string name = Latin1FromUtf8(caption);
  XTextProperty name_property{.value = reinterpret_cast<unsigned char*>(name.data()),
                              .encoding = XA_STRING,
                              .format = 8,
                              .nitems = name.size()};

  // ICCCM 4.1.2.3: the position is the program's (PPosition) and also to be honoured like
  // one the user asked for (USPosition), as the window opens where its layout places it;
  // with NorthWestGravity the frame's corner goes there, as on Windows.
  std::unique_ptr<XSizeHints, XFreeDeleter> size_hints(xlib.XAllocSizeHints(), {xlib});
  if (!size_hints) throw EBackendError("out of memory");
  size_hints->flags = USPosition | PPosition | PSize | PWinGravity;
  size_hints->x = client_bounds.left;
  size_hints->y = client_bounds.top;
  size_hints->width = client_bounds.Width();
  size_hints->height = client_bounds.Height();
  size_hints->win_gravity = NorthWestGravity;
  // Also sets WM_ICON_NAME and WM_CLIENT_MACHINE (which _NET_WM_PID needs).
  xlib.XSetWMProperties(x_display, window, &name_property, &name_property, nullptr, 0,
                        size_hints.get(), nullptr, nullptr);
  SetClassAndLocale(display, window);
  SetWmHints(display, window, client_leader, icon);
  SetWindowProperty(display, window, atoms.wm_client_leader, client_leader);

  std::array<Atom, 2> protocols{atoms.wm_delete_window, atoms.net_wm_ping};
  xlib.XSetWMProtocols(x_display, window, protocols.data(), protocols.size());
  for (const Atom utf8_name : {atoms.net_wm_name, atoms.net_wm_icon_name}) {
    xlib.XChangeProperty(x_display, window, utf8_name, atoms.utf8_string, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(caption.data()),
                         static_cast<int>(caption.size()));
  }
  const unsigned long pid = static_cast<unsigned long>(getpid());
  xlib.XChangeProperty(x_display, window, atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(&pid), 1);
}

void SetWmHints(const X11Display& display, Window window, Window client_leader,
                const IconPixmap* icon) {
  const Xlib& xlib = display.Library();
  std::unique_ptr<XWMHints, XFreeDeleter> hints(xlib.XAllocWMHints(), {xlib});
  if (!hints) throw EBackendError("out of memory");
  // ICCCM 4.1.7: the window takes keyboard input and lets the window manager give it the
  // focus (the passive model).
  hints->flags = InputHint | StateHint | WindowGroupHint;
  hints->input = True;
  hints->initial_state = NormalState;
  hints->window_group = client_leader;
  if (icon != nullptr) {
    hints->flags |= IconPixmapHint | IconMaskHint;
    hints->icon_pixmap = icon->Picture();
    hints->icon_mask = icon->Mask();
  }
  xlib.XSetWMHints(display.Connection(), window, hints.get());
}

void SetIconProperty(const X11Display& display, Window window, std::span<const std::byte> file) {
  const Xlib& xlib = display.Library();
  const Atom property = display.Atoms().net_wm_icon;
  // The server refuses a longer request (BadLength): the largest images go until the icon
  // fits, and an icon without one image that fits is left out.
  std::vector<std::byte> fitting;
  if (file.size() > LargestPropertyValue(display)) {
    fitting = icon::IconImagesWithin(file, LargestPropertyValue(display));
    if (fitting.empty()) {
      xlib.XDeleteProperty(display.Connection(), window, property);
      return;
    }
    file = fitting;
  }
  if constexpr (std::endian::native == std::endian::little) {
    if (ReplaceProperty32(xlib, display.Connection(), window, property, XA_CARDINAL, file)) return;
  }
  // Else the values widened to longs for Xlib, which sends a request of the extended length
  // (BIG-REQUESTS) if need be.
  std::vector<unsigned long> items(file.size() / 4);
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (int byte = 3; byte >= 0; --byte) {
      items[i] = items[i] << 8 | std::to_integer<unsigned long>(file[i * 4 + byte]);
    }
  }
  xlib.XChangeProperty(display.Connection(), window, property, XA_CARDINAL, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(items.data()),
                       static_cast<int>(items.size()));
}

}  // namespace platform::x11
