// Frame buffers in plain memory, for the window's image without a compositor.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/raster/pixel_image.h"
#include "platform/wayland/frame_buffer.h"
#include "platform/wayland/window_image.h"

namespace platform::wayland {

class MemoryBuffer final : public FrameBuffer {
 public:
  explicit MemoryBuffer(Size size) : image_(size, {0x12, 0x34, 0x56}) {}  // not the background
  PixelView View() const override { return const_cast<PixelImage&>(image_).View(); }

 private:
  PixelImage image_;
};

// A window image whose buffers are MemoryBuffers; `made` counts them.
inline WindowImage MemoryImage(int* made = nullptr) {
  return WindowImage([made](Size size) -> std::unique_ptr<FrameBuffer> {
    if (made != nullptr) ++*made;
    return std::make_unique<MemoryBuffer>(size);
  });
}

// The pixels of `view` as an image of their own.
inline PixelImage Copy(const PixelView& view) {
  PixelImage copy(view.size, {});
  for (std::int32_t y = 0; y < view.size.height; ++y) {
    for (std::int32_t x = 0; x < view.size.width; ++x) copy.View().At({x, y}) = view.At({x, y});
  }
  return copy;
}

}  // namespace platform::wayland
