/*
 * Splits the default visual's masks into channels once, so that later colour conversions are plain
 * arithmetic.
 */
#include "platform/x11/pixel_format.h"

#include <X11/Xlib.h>

#include <bit>

#include "platform/backend.h"

namespace platform::x11 {

namespace {

const Visual& DefaultVisualOf(Display* display) {
  return *DefaultVisual(display, DefaultScreen(display));
}

}  // namespace

PixelFormat::PixelFormat(Display* display)
    : red_(ChannelOf(DefaultVisualOf(display).red_mask)),
      green_(ChannelOf(DefaultVisualOf(display).green_mask)),
      blue_(ChannelOf(DefaultVisualOf(display).blue_mask)) {
  if (DefaultVisualOf(display).c_class != TrueColor) {
    throw EBackendError("the X display's default visual is not TrueColor");
  }
}

PixelFormat::Channel PixelFormat::ChannelOf(unsigned long mask) {
  return {.mask = mask, .shift = std::countr_zero(mask), .bits = std::popcount(mask)};
}

unsigned long PixelFormat::Channel::ScaleOther(std::uint8_t value) const {
  // For the mask 0xF800 (shift 11, 5 bits) top is 31, and 128 becomes (3968 + 127) / 255 = 16,
  // shifted to 0x8000. Adding 127 makes the division round to the nearest.
  const unsigned long top = (1UL << bits) - 1;
  return ((value * top + 127) / 255) << shift & mask;
}

}  // namespace platform::x11
