// A window's content as the program keeps it (what an X11 window holds on the server), kept in
// the buffers of its frames (frame_buffer.h) rather than in an image of its own beside them.
//
// What is drawn goes into the back buffer, the one the next frame shows. Present hands it to
// the compositor, which has it until it releases it; the next change goes into another free
// buffer (buffer_pool.h), whose stale part is first copied from the frame shown last, so that
// every buffer presented holds the whole image. The compositor only reads a buffer it has, so
// reading the shown frame while it has it is allowed; the program never writes into it.
//
// A frame that only plots the mask the frame before plotted, in the same place (the program's
// figure drawn again, in any colour), skips that copy into a buffer behind by nothing but such
// plots (buffer_pool.h): the plot itself sets every pixel the buffer misses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/geometry.h"
#include "platform/raster/line_mask.h"
#include "platform/raster/mask_copy.h"
#include "platform/raster/pixel_image.h"
#include "platform/wayland/buffer_pool.h"
#include "platform/wayland/frame_buffer.h"

namespace platform::wayland {

class WindowImage {
 public:
  // Makes a buffer of a size, or throws EBackendError.
  using MakeBuffer = std::function<std::unique_ptr<FrameBuffer>(Size)>;
  explicit WindowImage(MakeBuffer make) : make_(std::move(make)) {}

  // Makes the image `size` large, all `background`, all of it changed. At a `scale` above 1
  // (an output of high density) each of its pixels is a square of scale x scale pixels of
  // its buffers, as the compositor expects of a surface of that buffer scale.
  void Reset(Size size, Rgb background, std::int32_t scale = 1);
  // The image's size, in its own pixels.
  Size Extent() const { return size_; }
  std::int32_t Scale() const { return scale_; }

  // Sets the pixels of `mask` to `color`: its pixel (x, y) is the image's pixel
  // `origin` + (x, y). The mask must lie inside the image. Returns the box around the pixels
  // set, in the image.
  Rect Plot(const LineMask& mask, Point origin, Rgb color);
  // Copies `pixels` to `at` (their top left pixel), as far as they lie inside the image.
  void Place(const PixelImage& pixels, Point at);

  // What changed since the last Present, in the image's pixels and in the buffers'.
  const Rect& Changed() const { return changed_; }
  Rect ChangedInBuffer() const;
  // The buffer holding the image with its changes, for the compositor, which has it from now
  // until Release; ChangedInBuffer() before the call is its damage. Null when nothing changed.
  FrameBuffer* Present();
  void Release(const FrameBuffer* buffer);
  // The image as it stands, in the buffers' pixels: the back buffer's, or the frame's shown
  // last.
  PixelView Pixels();

  std::size_t BufferCount() const { return pool_.Count(); }

 private:
  using Change = BufferPool<FrameBuffer>::Change;
  // The back buffer, made ready for writing: acquired, and its stale part brought up to date,
  // unless `plot_again` (the frame's first change plots the last frame's mask again) and
  // that plot brings it up to date.
  PixelView Back(bool plot_again = false);
  // The back buffer for a plot of `mask`, whose pixels lie in `bounds`, at `origin`.
  PixelView BackForPlot(const LineMask& mask, const Rect& bounds, Point origin);
  Size BufferExtent() const;
  void SetPixel(const PixelView& view, Point at, std::uint32_t pixel) const;

  MakeBuffer make_;
  BufferPool<FrameBuffer> pool_;
  Size size_;
  std::int32_t scale_ = 1;
  FrameBuffer* back_ = nullptr;   // free, what is drawn goes here
  FrameBuffer* shown_ = nullptr;  // presented last: the whole image but for the back's changes
  Rect changed_;
  Change change_ = Change::kAny;  // what the frame being drawn changed
  // The mask a frame plotted first, and where.
  MaskCopy plotted_;
  Point plotted_at_;
};

}  // namespace platform::wayland
