#include "platform/x11/repeat_fill.h"

#include <X11/extensions/Xrender.h>

#include <optional>

#include "platform/posix/shared_library.h"
#include "platform/x11/own_windows.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/xlib_library.h"

namespace platform::x11 {

#define PENTAGON_XRENDER_FUNCTIONS(F) \
  F(XRenderQueryExtension)            \
  F(XRenderFindVisualFormat)          \
  F(XRenderFindStandardFormat)        \
  F(XRenderCreatePicture)             \
  F(XRenderFreePicture)               \
  F(XRenderComposite)

// libXrender's functions, each of the type its header declares.
struct RepeatFill::Library {
#define PENTAGON_XRENDER_MEMBER(name) decltype(&::name) name = nullptr;
  PENTAGON_XRENDER_FUNCTIONS(PENTAGON_XRENDER_MEMBER)
#undef PENTAGON_XRENDER_MEMBER

  // Null if there is no library or it lacks one of them.
  static std::unique_ptr<Library> Of(const posix::SharedLibrary* library) {
    if (library == nullptr) return nullptr;
    auto functions = std::make_unique<Library>();
    bool found = true;
#define PENTAGON_XRENDER_FIND(name) found = library->Find(#name, functions->name) && found;
    PENTAGON_XRENDER_FUNCTIONS(PENTAGON_XRENDER_FIND)
#undef PENTAGON_XRENDER_FIND
    return found ? std::move(functions) : nullptr;
  }
};

// What is made on the server: the mask of one byte a pixel, a picture of one pixel of the
// colour repeated over the plane, and the picture of the window drawn on.
struct RepeatFill::Server {
  int bad_picture = 0;  // the extension's error code
  XRenderPictFormat* window_format = nullptr;
  XRenderPictFormat* bitmap_format = nullptr;  // one bit of alpha
  XRenderPictFormat* alpha_format = nullptr;   // eight bits of alpha
  Pixmap alpha = None;                         // of `alpha_size`
  Picture alpha_picture = None;
  Size alpha_size;
  bool alpha_current = false;  // whether it holds the pixels remembered
  Pixmap color = None;
  Picture color_picture = None;
  GC color_gc = nullptr;
  std::optional<unsigned long> pixel;  // what `color` holds, once filled
  Window target = None;
  Picture target_picture = None;
};

RepeatFill::RepeatFill(X11Display& display)
    : display_(display.Connection()), xlib_(display.Library()), connection_(display) {}

RepeatFill::~RepeatFill() {
  if (server_ == nullptr) return;
  const Library& render = *library_;
  Server& server = *server_;
  if (server.target_picture != None) render.XRenderFreePicture(display_, server.target_picture);
  if (server.color_picture != None) render.XRenderFreePicture(display_, server.color_picture);
  if (server.alpha_picture != None) render.XRenderFreePicture(display_, server.alpha_picture);
  if (server.color_gc != nullptr) xlib_.XFreeGC(display_, server.color_gc);
  if (server.color != None) xlib_.XFreePixmap(display_, server.color);
  if (server.alpha != None) xlib_.XFreePixmap(display_, server.alpha);
}

bool RepeatFill::Repeats(const LineMask& mask, const Rect& bounds) const {
  return !absent_ && remembered_.Matches(mask, bounds);
}

void RepeatFill::Remember(const LineMask& mask, const Rect& bounds, Pixmap bitmap) {
  if (absent_) return;
  remembered_.Keep(mask, bounds);
  bitmap_ = bitmap;
  if (server_ != nullptr) server_->alpha_current = false;
}

bool RepeatFill::Draw(Window window, Point origin, unsigned long pixel) {
  if (!Ready()) return false;
  if (!server_->alpha_current) MakeAlpha();
  SetColor(pixel);
  Target(window);
  const Rect& bounds = remembered_.Bounds();
  library_->XRenderComposite(
      display_, PictOpOver, server_->color_picture, server_->alpha_picture, server_->target_picture,
      0, 0, bounds.left, bounds.top, origin.x + bounds.left, origin.y + bounds.top,
      static_cast<unsigned>(bounds.Width()), static_cast<unsigned>(bounds.Height()));
  return true;
}

void RepeatFill::Discard(Window window) {
  if (server_ == nullptr || server_->target == None || server_->target != window) return;
  library_->XRenderFreePicture(display_, server_->target_picture);
  server_->target = None;
  server_->target_picture = None;
}

// The formats come with RENDER's answer about the screen: the windows' visual, and alpha of
// one bit and of eight.
bool RepeatFill::Ready() {
  if (server_ != nullptr) return true;
  if (absent_) return false;
  library_ = Library::Of(connection_.RenderLibrary());
  int event_base = 0;
  int error_base = 0;
  if (library_ != nullptr &&
      library_->XRenderQueryExtension(display_, &event_base, &error_base) != 0) {
    auto server = std::make_unique<Server>();
    server->bad_picture = error_base + BadPicture;
    server->window_format = library_->XRenderFindVisualFormat(
        display_, DefaultVisual(display_, DefaultScreen(display_)));
    server->bitmap_format = library_->XRenderFindStandardFormat(display_, PictStandardA1);
    server->alpha_format = library_->XRenderFindStandardFormat(display_, PictStandardA8);
    if (server->window_format != nullptr && server->bitmap_format != nullptr &&
        server->alpha_format != nullptr) {
      server_ = std::move(server);
      return true;
    }
  }
  absent_ = true;
  library_.reset();
  remembered_.Forget();
  return false;
}

// The remembered box of the bitmap copied into the mask of eight bits: a set bit becomes
// 0xFF, which lets the colour through whole, a clear one 0, which leaves the window alone.
void RepeatFill::MakeAlpha() {
  const Library& render = *library_;
  Server& server = *server_;
  const Size extent = remembered_.Extent();
  const Rect& bounds = remembered_.Bounds();
  if (server.alpha == None || server.alpha_size != extent) {
    if (server.alpha_picture != None) render.XRenderFreePicture(display_, server.alpha_picture);
    if (server.alpha != None) xlib_.XFreePixmap(display_, server.alpha);
    server.alpha = xlib_.XCreatePixmap(display_, DefaultRootWindow(display_),
                                       static_cast<unsigned>(extent.width),
                                       static_cast<unsigned>(extent.height), 8);
    XRenderPictureAttributes none{};
    server.alpha_picture =
        render.XRenderCreatePicture(display_, server.alpha, server.alpha_format, 0, &none);
    server.alpha_size = extent;
  }
  XRenderPictureAttributes none{};
  const Picture bits =
      render.XRenderCreatePicture(display_, bitmap_, server.bitmap_format, 0, &none);
  render.XRenderComposite(display_, PictOpSrc, bits, None, server.alpha_picture, bounds.left,
                          bounds.top, 0, 0, bounds.left, bounds.top,
                          static_cast<unsigned>(bounds.Width()),
                          static_cast<unsigned>(bounds.Height()));
  render.XRenderFreePicture(display_, bits);
  server.alpha_current = true;
}

// One pixel of the windows' depth holding `pixel` itself, so that the window gets exactly the
// pixel the stippled fill would put; repeated, it stands for a plane of that colour.
void RepeatFill::SetColor(unsigned long pixel) {
  Server& server = *server_;
  if (server.color == None) {
    server.color =
        xlib_.XCreatePixmap(display_, DefaultRootWindow(display_), 1, 1,
                            static_cast<unsigned>(DefaultDepth(display_, DefaultScreen(display_))));
    server.color_gc = xlib_.XCreateGC(display_, server.color, 0, nullptr);
    XRenderPictureAttributes repeat{};
    repeat.repeat = RepeatNormal;
    server.color_picture = library_->XRenderCreatePicture(display_, server.color,
                                                          server.window_format, CPRepeat, &repeat);
  }
  if (server.pixel == pixel) return;
  xlib_.XSetForeground(display_, server.color_gc, pixel);
  xlib_.XFillRectangle(display_, server.color, server.color_gc, 0, 0, 1, 1);
  server.pixel = pixel;
}

// The window's picture is kept while lines go to it. Clipped as the window's GCs are (by its
// children, and to what is in view); the server frees it with the window, and should another
// client destroy the window, the errors about it are explained as the window's own.
void RepeatFill::Target(Window window) {
  Server& server = *server_;
  if (server.target == window) return;
  Discard(server.target);
  XRenderPictureAttributes clip{};
  clip.subwindow_mode = ClipByChildren;
  server.target_picture = library_->XRenderCreatePicture(display_, window, server.window_format,
                                                         CPSubwindowMode, &clip);
  server.target = window;
  connection_.Windows().AddPicture(window, server.target_picture, server.bad_picture);
}

}  // namespace platform::x11
