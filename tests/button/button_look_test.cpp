// The button's looks without any window system: the painter's image of each look the core can
// ask for, against the pixels the table gives it, with the caption centred; each look's image
// kept once painted, identical to a fresh one; and the headless backend's button, which
// follows the core's press logic through those looks, showing each exactly as the painter
// paints it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/button.h"
#include "platform/raster/button_looks.h"
#include "platform/raster/button_painter.h"
#include "platform/raster/pixel_image.h"
#include "platform/text/caption_font.h"
#include "tests/core/headless_form.h"
#include "tests/support/button/button_pixels.h"

namespace button_tests {
namespace {

using platform::ButtonLook;
using platform::PixelImage;
using platform::Point;
using platform::Rect;
using platform::Size;

constexpr Size kButtonSize{107, 32};  // the program's button
constexpr Point kInside{50, 25};      // of the headless form's button
constexpr Point kOutside{50, 70};

ButtonPixelAt PixelsOf(const PixelImage& image) {
  return [&image](Point p) { return platform::RgbOf(image.At(p)); };
}

PixelImage Painted(Size size, const platform::text::CaptionPixels* caption, ButtonLook look) {
  PixelImage image(size, {});
  platform::PaintButton(image.View(), caption, look);
  return image;
}

TEST(ButtonPainter, PaintsEachLookWithItsCaptionCentred) {
  platform::text::CaptionFont font;
  for (const LookCase& c : kLookCases) {
    SCOPED_TRACE(c.name);
    const platform::text::CaptionPixels* caption = font.Get(c.caption);
    ASSERT_NE(caption, nullptr) << "no font";
    const PixelImage image = Painted(kButtonSize, caption, c.look);
    EXPECT_EQ(ButtonDifference(PixelsOf(image), kButtonSize, c.pixels, c.caption), "");
    const Ink ink = CaptionInk(PixelsOf(image), kButtonSize, c.pixels.face);
    ASSERT_GT(ink.pixels, 30) << "no caption";
    EXPECT_NEAR(ink.box.left + ink.box.right, kButtonSize.width, 4) << "centred across";
    EXPECT_NEAR(ink.box.top + ink.box.bottom, kButtonSize.height, 6) << "centred down";
    // Without a caption the inside is the face alone.
    const PixelImage bare = Painted(kButtonSize, nullptr, c.look);
    EXPECT_EQ(ButtonDifference(PixelsOf(bare), kButtonSize, c.pixels), "");
    EXPECT_EQ(CaptionInk(PixelsOf(bare), kButtonSize, c.pixels.face).pixels, 0);
  }
}

// The caption is the same in every look: where neither the focus rectangle nor the ring inside
// the border differ, the pixels inside the border are the face or ink over it, the same ink
// in each look of the same face.
TEST(ButtonPainter, DrawsTheCaptionAlikeInEveryLookOfAFace) {
  const std::optional<platform::text::CaptionPixels> caption =
      platform::text::RenderCaption(kWideCaption);
  ASSERT_TRUE(caption.has_value()) << "no font";
  const PixelImage normal = Painted(kButtonSize, &*caption, {});
  const PixelImage focused =
      Painted(kButtonSize, &*caption, {.focused = true, .window_active = true});
  int differing = 0;
  for (std::int32_t y = 2; y < kButtonSize.height - 2; ++y) {
    for (std::int32_t x = 2; x < kButtonSize.width - 2; ++x) {
      const bool on_focus_ring =
          x == 3 || y == 3 || x == kButtonSize.width - 4 || y == kButtonSize.height - 4;
      if (on_focus_ring && (x + y) % 2 == 0) continue;
      if (normal.At({x, y}) != focused.At({x, y})) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Into a part of a larger image, the button paints exactly its own rectangle, with the same
// pixels as into an image of its own.
TEST(ButtonPainter, PaintsOnlyItsPartOfALargerImage) {
  const std::optional<platform::text::CaptionPixels> caption =
      platform::text::RenderCaption("Fractal");
  ASSERT_TRUE(caption.has_value()) << "no font";
  constexpr platform::Rgb kWindow{240, 240, 240};
  constexpr Rect kPart = Rect::FromBounds(5, 3, kButtonSize.width, kButtonSize.height);
  const ButtonLook look{.focused = true, .window_active = true};
  constexpr Size kWindowSize{130, 45};
  PixelImage window(kWindowSize, kWindow);
  platform::PixelView whole = window.View();
  const platform::PixelView part{&whole.At({kPart.left, kPart.top}), kButtonSize, whole.stride};
  platform::PaintButton(part, &*caption, look);
  const PixelImage alone = Painted(kButtonSize, &*caption, look);
  int wrong = 0;
  for (std::int32_t y = 0; y < kWindowSize.height; ++y) {
    for (std::int32_t x = 0; x < kWindowSize.width; ++x) {
      const std::uint32_t want = kPart.Contains({x, y}) ? alone.At({x - kPart.left, y - kPart.top})
                                                        : platform::PixelOf(kWindow);
      if (window.At({x, y}) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Every look the button can be asked for, in an order that goes back and forth, twice: the
// kept image is the one the painter paints afresh, and the same one each time; another size or
// caption gets images of its own.
TEST(ButtonLooks, KeepsEachLookAsThePainterPaintsIt) {
  platform::text::CaptionFont font;
  const platform::text::CaptionPixels* caption = font.Get(kCaption);
  const platform::text::CaptionPixels* wide = font.Get(kWideCaption);
  ASSERT_TRUE(caption != nullptr && wide != nullptr) << "no font";
  std::vector<ButtonLook> looks;
  for (const int bits : {5, 0, 15, 10, 3, 12, 6, 9, 1, 14, 7, 8, 2, 13, 4, 11}) {
    looks.push_back({.pressed = (bits & 1) != 0,
                     .focused = (bits & 2) != 0,
                     .hot = (bits & 4) != 0,
                     .window_active = (bits & 8) != 0});
  }
  const auto describe = [](ButtonLook look) {
    return std::string(look.pressed ? "pressed " : "") + (look.focused ? "focused " : "") +
           (look.hot ? "hot " : "") + (look.window_active ? "active" : "inactive");
  };
  platform::ButtonLooks kept;
  std::vector<const PixelImage*> first;
  for (const ButtonLook look : looks) {
    const PixelImage& image = kept.Image(kButtonSize, caption, look);
    EXPECT_TRUE(image == Painted(kButtonSize, caption, look)) << describe(look);
    first.push_back(&image);
  }
  for (std::size_t i = looks.size(); i-- > 0;) {
    const PixelImage& image = kept.Image(kButtonSize, caption, looks[i]);
    EXPECT_EQ(&image, first[i]) << describe(looks[i]) << ": painted again";
    EXPECT_TRUE(image == Painted(kButtonSize, caption, looks[i])) << describe(looks[i]);
  }
  constexpr Size kOther{60, 25};
  for (const ButtonLook look : looks) {
    EXPECT_TRUE(kept.Image(kOther, caption, look) == Painted(kOther, caption, look))
        << "another size, " << describe(look);
  }
  for (const ButtonLook look : looks) {
    EXPECT_TRUE(kept.Image(kOther, wide, look) == Painted(kOther, wide, look))
        << "another caption, " << describe(look);
  }
  EXPECT_TRUE(kept.Image(kOther, nullptr, looks[0]) == Painted(kOther, nullptr, looks[0]))
      << "no caption";
}

// The core's steps through the looks on the headless backend, whose button image must be the
// table's look and the painter's image of it after every step.
TEST(HeadlessButton, ShowsEachLookThePressLogicAsksFor) {
  constexpr Rect kButton = Rect::FromBounds(10, 10, kButtonSize.width, kButtonSize.height);
  testing_support::HeadlessForm form({150, 100});
  form.Screen().SetCaptionRenderer(platform::text::RenderCaption);
  TButton& button = form.Add<TButton>(kButton);
  button.SetCaption("Fractal");
  form.Show();
  TForm& core = form.Form();
  core.HandleActivation(true);
  const std::optional<platform::text::CaptionPixels> caption =
      platform::text::RenderCaption("Fractal");
  ASSERT_TRUE(caption.has_value()) << "no font";

  const struct {
    const char* step;
    void (*take)(TForm&);
    ButtonPixels pixels;
  } steps[] = {
      {"shown", [](TForm&) {}, kDefaultFocused},
      {"pointer over it", [](TForm& f) { f.HandleMouseMove(kInside); }, kDefaultHot},
      {"mouse down", [](TForm& f) { f.HandleMouseDown(kInside); }, kPressedButton},
      {"dragged off", [](TForm& f) { f.HandleMouseMove(kOutside); }, kDefaultFocused},
      {"back over it", [](TForm& f) { f.HandleMouseMove(kInside); }, kPressedButton},
      {"mouse up", [](TForm& f) { f.HandleMouseUp(kInside); }, kDefaultHot},
      {"window inactive", [](TForm& f) { f.HandleActivation(false); }, kDefaultHotInactive},
      {"pointer gone", [](TForm& f) { f.HandleMouseLeave(); }, kDefaultInactive},
      {"window active", [](TForm& f) { f.HandleActivation(true); }, kDefaultFocused},
      {"Space down", [](TForm& f) { f.HandleKey(platform::Key::kSpace, true); }, kPressedButton},
      {"Space up", [](TForm& f) { f.HandleKey(platform::Key::kSpace, false); }, kDefaultFocused},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.take(core);
    const PixelImage& image = form.Screen().ButtonImage(button.Handle());
    ASSERT_EQ(image.GetSize(), kButtonSize);
    EXPECT_EQ(ButtonDifference(PixelsOf(image), kButtonSize, s.pixels), "");
    const ButtonLook look = form.Screen().WindowOf(button.Handle()).look;
    EXPECT_TRUE(image == Painted(kButtonSize, &*caption, look)) << "not the painter's image";
    EXPECT_GT(CaptionInk(PixelsOf(image), kButtonSize, s.pixels.face).pixels, 30);
  }
}

}  // namespace
}  // namespace button_tests
