/*
 * Draws a window's picture straight into frame buffers taken from a pool. Reset, Plot and Place
 * write into back_, which the first change of a frame acquires, and gather the touched area in
 * changed_ and its kind in change_; Present hands all three to the pool and turns back_ into
 * shown_, the source for bringing the next buffer up to date. Reset comes before any drawing, as
 * its size and scale decide the extent of the buffers. Rectangles stay in image pixels until
 * scale_ is applied at the buffer.
 */
#include "platform/wayland/window_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/backend.h"
#include "platform/wayland/mask_row.h"

namespace platform::wayland {
namespace {

void CopyArea(const PixelView& from, const PixelView& to, const Rect& area) {
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    std::memcpy(&to.At({area.left, y}), &from.At({area.left, y}),
                sizeof(std::uint32_t) * static_cast<std::size_t>(area.Width()));
  }
}

}  // namespace

// Every pixel is written: the back buffer need not be brought up to date first.
void WindowImage::Reset(Size size, Rgb background, std::int32_t scale) {
  size_ = size;
  scale_ = scale;
  const Size extent = BufferExtent();
  // An unpresented back buffer is kept if its extent still fits: 100 x 50 at scale 2 and 200 x 100
  // at scale 1 both need 200 x 100.
  if (back_ != nullptr && pool_.Find(back_)->size != extent) back_ = nullptr;
  if (back_ == nullptr) {
    auto* entry = pool_.Acquire(extent, make_);
    if (entry == nullptr) throw EBackendError("the Wayland compositor keeps every frame buffer");
    back_ = entry->buffer.get();
  }
  pool_.Find(back_)->stale = {};
  change_ = Change::kAny;
  const PixelView view = back_->View();
  const std::uint32_t pixel = PixelOf(background);
  for (std::int32_t y = 0; y < extent.height; ++y) {
    std::fill_n(&view.At({0, y}), extent.width, pixel);
  }
  changed_ = {0, 0, size.width, size.height};
}

Size WindowImage::BufferExtent() const {
  return {size_.width * scale_, size_.height * scale_};
}

// Right and bottom are exclusive, so plain multiplication is exact: at scale 2, {3, 4, 5, 6}
// becomes {6, 8, 10, 12}.
Rect WindowImage::ChangedInBuffer() const {
  return {changed_.left * scale_, changed_.top * scale_, changed_.right * scale_,
          changed_.bottom * scale_};
}

// The stale part is copied only on acquiring the buffer, before the frame's first write; a later
// copy would overwrite what the frame has drawn.
PixelView WindowImage::Back(bool plot_again) {
  if (back_ != nullptr) return back_->View();
  const Size extent = BufferExtent();
  auto* entry = pool_.Acquire(extent, make_, shown_);
  if (entry == nullptr) throw EBackendError("the Wayland compositor keeps every frame buffer");
  back_ = entry->buffer.get();
  const Rect stale = entry->stale.Intersect({0, 0, extent.width, extent.height});
  // shown_ has the same extent here: after a Reset to another size, back_ stays set until Present
  // makes it shown_.
  if (shown_ != nullptr && shown_ != back_ && !stale.IsEmpty() &&
      !(plot_again && entry->behind_by_plot)) {
    CopyArea(shown_->View(), back_->View(), stale);
  }
  // Cleared even when the copy was skipped, so the caller must then plot the whole mask before the
  // buffer is shown.
  entry->stale = {};
  return back_->View();
}

// Only a frame's first change can spare the copy; any other change makes it a frame of any
// change. The colour does not matter: the plot sets every pixel of the mask.
PixelView WindowImage::BackForPlot(const LineMask& mask, const Rect& bounds, Point origin) {
  if (back_ != nullptr) {
    change_ = Change::kAny;
    return back_->View();
  }
  const bool again = plotted_at_ == origin && plotted_.Matches(mask, bounds);
  const PixelView view = Back(again);
  // The mask is kept only after Back has succeeded; if that throws, plotted_ and plotted_at_ still
  // describe the earlier plot.
  if (!again) {
    plotted_.Keep(mask, bounds);
    plotted_at_ = origin;
  }
  change_ = again ? Change::kPlotAgain : Change::kPlot;
  return view;
}

// The image's pixel `at` set to `pixel`: a square of scale x scale in the buffer.
void WindowImage::SetPixel(const PixelView& view, Point at, std::uint32_t pixel) const {
  if (scale_ == 1) {
    view.At(at) = pixel;
    return;
  }
  // At scale 2, pixel (3, 1) fills columns 6 and 7 of buffer rows 2 and 3.
  for (std::int32_t y = 0; y < scale_; ++y) {
    std::fill_n(&view.At({at.x * scale_, at.y * scale_ + y}), scale_, pixel);
  }
}

Rect WindowImage::Plot(const LineMask& mask, Point origin, Rgb color) {
  const Rect bounds = mask.Bounds();
  // An empty mask leaves before a buffer is acquired, so it causes no frame and does not replace
  // the mask kept in plotted_.
  if (bounds.IsEmpty()) return {};
  const std::uint32_t pixel = PixelOf(color);
  const PixelView view = BackForPlot(mask, bounds, origin);
  for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
    if (scale_ == 1) {
      SetMaskRow(mask.Row(y), mask.Extent().width, &view.At({origin.x, origin.y + y}), pixel);
      continue;
    }
    const std::uint32_t* words = mask.Row(y);
    for (std::size_t word = 0; word < mask.RowWords(); ++word) {
      // Each round takes the lowest set bit, the leftmost pixel, and clears it: bits 1 and 3 of
      // word 1 give x = 33 and 35.
      for (std::uint32_t bits = words[word]; bits != 0; bits &= bits - 1) {
        const auto x = static_cast<std::int32_t>(word * 32) + std::countr_zero(bits);
        SetPixel(view, {origin.x + x, origin.y + y}, pixel);
      }
    }
  }
  const Rect drawn{origin.x + bounds.left, origin.y + bounds.top, origin.x + bounds.right,
                   origin.y + bounds.bottom};
  changed_ = changed_.Union(drawn);
  return drawn;
}

void WindowImage::Place(const PixelImage& pixels, Point at) {
  const Size size = pixels.GetSize();
  const Rect shown = Rect::FromBounds(at.x, at.y, size.width, size.height)
                         .Intersect({0, 0, size_.width, size_.height});
  if (shown.IsEmpty()) return;
  const PixelView view = Back();
  change_ = Change::kAny;
  for (std::int32_t y = shown.top; y < shown.bottom; ++y) {
    // Index of the row's first visible pixel in the source: for pixels 10 wide placed at (-2, -1),
    // row 0 starts at 1 * 10 + 2 = 12.
    const std::size_t start = static_cast<std::size_t>(y - at.y) * size.width + (shown.left - at.x);
    if (scale_ == 1) {
      std::memcpy(&view.At({shown.left, y}), &pixels.Pixels()[start],
                  sizeof(std::uint32_t) * static_cast<std::size_t>(shown.Width()));
      continue;
    }
    for (std::int32_t x = shown.left; x < shown.right; ++x) {
      SetPixel(view, {x, y}, pixels.Pixels()[start + static_cast<std::size_t>(x - shown.left)]);
    }
  }
  changed_ = changed_.Union(shown);
}

FrameBuffer* WindowImage::Present() {
  if (changed_.IsEmpty() || back_ == nullptr) return nullptr;
  // The damage is worked out before changed_ is cleared below.
  pool_.Present(*pool_.Find(back_), ChangedInBuffer(), change_);
  shown_ = std::exchange(back_, nullptr);
  changed_ = {};
  change_ = Change::kAny;
  return shown_;
}

// A buffer of a size no longer wanted goes with its release; the frame shown last may be it,
// when the image was reset to another size since, and is then not needed.
void WindowImage::Release(const FrameBuffer* buffer) {
  pool_.Release(buffer);
  // Without this, Back and Pixels would read through a pointer to a buffer that is gone.
  if (pool_.Find(shown_) == nullptr) shown_ = nullptr;
}

// The back buffer comes first, as it alone has the changes not yet presented.
PixelView WindowImage::Pixels() {
  if (back_ != nullptr) return back_->View();
  if (shown_ != nullptr) return shown_->View();
  return Back();
}

}  // namespace platform::wayland
