// A window's content as the program keeps it (what an X11 window holds on the server), kept in
// the buffers of its frames (frame_buffer.h) rather than in an image of its own beside them.
//
// What is drawn goes into the back buffer, the one the next frame shows. Present hands it to
// the compositor, which has it until it releases it; the next change goes into another free
// buffer (buffer_pool.h), whose stale part is first copied from the frame shown last, so that
// every buffer presented holds the whole image. The compositor only reads a buffer it has, so
// reading the shown frame while it has it is allowed; the program never writes into it.
#pragma once

#include <functional>
#include <memory>

#include "platform/geometry.h"
#include "platform/raster/line_mask.h"
#include "platform/raster/pixel_image.h"
#include "platform/wayland/buffer_pool.h"
#include "platform/wayland/frame_buffer.h"

namespace platform::wayland {

class WindowImage {
 public:
  // Makes a buffer of a size, or throws EBackendError.
  using MakeBuffer = std::function<std::unique_ptr<FrameBuffer>(Size)>;
  explicit WindowImage(MakeBuffer make) : make_(std::move(make)) {}

  // Makes the image `size` large, all `background`, all of it changed.
  void Reset(Size size, Rgb background);
  Size Extent() const { return size_; }

  // Sets the pixels of `mask` to `color`: its pixel (x, y) is the image's pixel
  // `origin` + (x, y). The mask must lie inside the image.
  void Plot(const LineMask& mask, Point origin, Rgb color);
  // Copies `pixels` to `at` (their top left pixel), as far as they lie inside the image.
  void Place(const PixelImage& pixels, Point at);

  // What changed since the last Present.
  const Rect& Changed() const { return changed_; }
  // The buffer holding the image with its changes, for the compositor, which has it from now
  // until Release; Changed() before the call is its damage. Null when nothing changed.
  FrameBuffer* Present();
  void Release(const FrameBuffer* buffer);
  // The image as it stands: the back buffer's pixels, or the frame's shown last.
  PixelView Pixels();

  std::size_t BufferCount() const { return pool_.Count(); }

 private:
  // The back buffer, made ready for writing: acquired, and its stale part brought up to date.
  PixelView Back();

  MakeBuffer make_;
  BufferPool<FrameBuffer> pool_;
  Size size_;
  FrameBuffer* back_ = nullptr;   // free, what is drawn goes here
  FrameBuffer* shown_ = nullptr;  // presented last: the whole image but for the back's changes
  Rect changed_;
};

}  // namespace platform::wayland
