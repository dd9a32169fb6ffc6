// The icon's picture and mask are freed on the server with the object holding them, and the
// picture also when making the mask fails after the picture was made.
#include "platform/x11/icon_pixmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/x11/pixel_format.h"
#include "platform/x11/xlib_library.h"
#include "tests/support/x11/xvfb_server.h"

namespace x11_tests {
namespace {

using platform::x11::IconPixmap;
using platform::x11::PixelFormat;
using platform::x11::Xlib;

// The pixmaps made through Xlib's XCreatePixmap and freed through its XFreePixmap.
struct PixmapCalls {
  decltype(Xlib::XCreatePixmap) create = nullptr;  // Xlib's own
  decltype(Xlib::XFreePixmap) free = nullptr;
  std::vector<Pixmap> made;
  std::vector<Pixmap> freed;
};

// Xlib's functions take no data of their caller's: the stand-ins find the calls of the test
// that put them in place here, for as long as they are in place.
PixmapCalls* calls = nullptr;

Pixmap CreatePixmapSeen(Display* display, Drawable drawable, unsigned width, unsigned height,
                        unsigned depth) {
  const Pixmap pixmap = calls->create(display, drawable, width, height, depth);
  calls->made.push_back(pixmap);
  return pixmap;
}

int FreePixmapSeen(Display* display, Pixmap pixmap) {
  calls->freed.push_back(pixmap);
  return calls->free(display, pixmap);
}

// Describing the mask's bits comes after the picture is on the server: failing there stands in
// for the mask's memory running out.
Status FailToDescribe(XImage*) {
  throw std::bad_alloc();
}

// Xlib loaded, connected to a server of the test's own, with the pixmap calls seen.
class IconPixmapOnXvfb : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(display_, nullptr) << "cannot connect to " << server_.DisplayName();
    calls_.create = std::exchange(xlib_->XCreatePixmap, &CreatePixmapSeen);
    calls_.free = std::exchange(xlib_->XFreePixmap, &FreePixmapSeen);
    calls = &calls_;
  }
  void TearDown() override {
    if (display_ != nullptr) xlib_->XCloseDisplay(display_);
    calls = nullptr;
  }

  // 4 x 4, its left half opaque.
  static platform::icon::IconImage Image() {
    platform::icon::IconImage image{.width = 4, .height = 4, .argb = {}};
    for (int i = 0; i < 16; ++i) image.argb.push_back(i % 4 < 2 ? 0xFF336699 : 0x00336699);
    return image;
  }

  XvfbServer server_;
  std::unique_ptr<Xlib> xlib_ = Xlib::Load();
  Display* display_ = xlib_->XOpenDisplay(server_.DisplayName().c_str());
  PixmapCalls calls_;
};

TEST_F(IconPixmapOnXvfb, FreesBothPixmapsOnceAndThePictureIfTheMaskFails) {
  Pixmap picture = None;
  Pixmap mask = None;
  {
    const IconPixmap icon(*xlib_, display_, PixelFormat(display_), Image());
    picture = icon.Picture();
    mask = icon.Mask();
    EXPECT_TRUE(calls_.freed.empty());
  }
  ASSERT_EQ(calls_.made, std::vector<Pixmap>{picture}) << "the mask is requested as a bitmap";
  std::ranges::sort(calls_.freed);
  EXPECT_EQ(calls_.freed, (std::vector<Pixmap>{std::min(picture, mask), std::max(picture, mask)}));

  calls_.made.clear();
  calls_.freed.clear();
  xlib_->XInitImage = &FailToDescribe;
  EXPECT_THROW(IconPixmap(*xlib_, display_, PixelFormat(display_), Image()), std::bad_alloc);
  ASSERT_EQ(calls_.made.size(), 1U);
  EXPECT_EQ(calls_.freed, calls_.made) << "the picture, made before the mask";
}

}  // namespace
}  // namespace x11_tests
