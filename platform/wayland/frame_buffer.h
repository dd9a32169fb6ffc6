// A buffer that a window's frame is drawn in: shared memory handed to the compositor
// (shm_buffer.h), or plain memory in the tests.
#pragma once

#include "platform/raster/pixel_image.h"

namespace platform::wayland {

class FrameBuffer {
 public:
  virtual ~FrameBuffer() = default;
  // Its pixels, 0xFFRRGGBB (the pad byte 0xFF: some compositors take it for alpha).
  virtual PixelView View() const = 0;
};

}  // namespace platform::wayland
