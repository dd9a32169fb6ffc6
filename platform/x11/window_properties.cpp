#include "platform/x11/window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <memory>
#include <string_view>

#include "platform/backend.h"

namespace platform::x11 {
namespace {

constexpr char kInstanceName[] = "pentagon-fractal";
// The desktop entry names the same class in StartupWMClass.
constexpr char kClassName[] = PENTAGON_FRACTAL_WINDOW_CLASS;

struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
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

}  // namespace

void SetFormProperties(const X11Display& display, Window window, const std::string& caption,
                       const Rect& client_bounds) {
  Display* x_display = display.get();
  const Atoms& atoms = display.atoms();

  std::string name = Latin1FromUtf8(caption);
  XTextProperty name_property{.value = reinterpret_cast<unsigned char*>(name.data()),
                              .encoding = XA_STRING,
                              .format = 8,
                              .nitems = name.size()};

  // ICCCM 4.1.2.3: the position is the program's (PPosition) and also to be honoured like
  // one the user asked for (USPosition), as the window opens where its layout places it;
  // with NorthWestGravity the frame's corner goes there, as on Windows.
  std::unique_ptr<XSizeHints, XFreeDeleter> size_hints(XAllocSizeHints());
  std::unique_ptr<XWMHints, XFreeDeleter> wm_hints(XAllocWMHints());
  std::unique_ptr<XClassHint, XFreeDeleter> class_hint(XAllocClassHint());
  if (!size_hints || !wm_hints || !class_hint) throw EBackendError("out of memory");
  size_hints->flags = USPosition | PPosition | PSize | PWinGravity;
  size_hints->x = client_bounds.left;
  size_hints->y = client_bounds.top;
  size_hints->width = client_bounds.Width();
  size_hints->height = client_bounds.Height();
  size_hints->win_gravity = NorthWestGravity;
  // ICCCM 4.1.7: the window takes keyboard input and lets the window manager give it the
  // focus (the passive model).
  wm_hints->flags = InputHint | StateHint;
  wm_hints->input = True;
  wm_hints->initial_state = NormalState;
  std::string instance = kInstanceName;
  std::string class_name = kClassName;
  class_hint->res_name = instance.data();
  class_hint->res_class = class_name.data();
  // Also sets WM_ICON_NAME, WM_CLIENT_MACHINE (which _NET_WM_PID needs) and WM_LOCALE_NAME.
  XSetWMProperties(x_display, window, &name_property, &name_property, nullptr, 0, size_hints.get(),
                   wm_hints.get(), class_hint.get());

  Atom delete_window = atoms.wm_delete_window;
  XSetWMProtocols(x_display, window, &delete_window, 1);
  XChangeProperty(x_display, window, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()),
                  static_cast<int>(caption.size()));
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(x_display, window, atoms.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

std::vector<unsigned long> NetWmIconData(const std::vector<IconImage>& images) {
  std::size_t size = 0;
  for (const IconImage& image : images) size += 2 + image.argb.size();
  std::vector<unsigned long> data;
  data.reserve(size);
  for (const IconImage& image : images) {
    data.push_back(static_cast<unsigned long>(image.width));
    data.push_back(static_cast<unsigned long>(image.height));
    data.insert(data.end(), image.argb.begin(), image.argb.end());
  }
  return data;
}

void SetIconProperty(const X11Display& display, Window window,
                     const std::vector<unsigned long>& icon) {
  XChangeProperty(display.get(), window, display.atoms().net_wm_icon, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

}  // namespace platform::x11
