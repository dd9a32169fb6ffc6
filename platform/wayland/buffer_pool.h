// The few shared-memory buffers a window's frames are drawn into, and which part of each is
// behind the window's image.
//
// A buffer handed to the compositor stays its until released, so the next frame needs another:
// a window has up to kMaxBuffers of them, made as needed. Each buffer is behind the image by
// what changed since it was last drawn into (its stale area); a frame copies that area and the
// frame's own changes, so that every buffer attached shows the whole image. A change of size
// drops the free buffers of the old size at once and the busy ones when they are released.
//
// A frame that only plotted a line mask leaves the buffers that were up to date behind by that
// mask's pixels alone; so do further frames that plot the same mask again, which set the same
// pixels. Such a buffer is brought up to date by plotting the mask once more, without a copy.
//
// Buffer is the buffer itself (frame_buffer.h); the tests use a plain stand-in. Entries move
// when buffers are made or dropped: hold on to buffers, not entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/geometry.h"

namespace platform::wayland {

template <class Buffer>
class BufferPool {
 public:
  static constexpr std::size_t kMaxBuffers = 3;

  // What a frame changed: anything, or only the pixels of one mask plotted, or only those of the
  // mask the frame before plotted, plotted again in the same place (in any colour).
  enum class Change { kAny, kPlot, kPlotAgain };

  struct Entry {
    std::unique_ptr<Buffer> buffer;
    Size size;
    bool busy = false;  // attached, not yet released by the compositor
    Rect stale;         // where it differs from the image
    // Whether the frames it missed are one plot and its repeats: the last frame's plot, made
    // again, brings it up to date.
    bool behind_by_plot = false;
  };

  // A free buffer of `size` for the next frame, made with `make(size)` if none is free and the
  // pool has room; null while every buffer is busy. `preferred` is taken if it is free: the
  // frame shown last, which a compositor that copies what it is given has already released,
  // is behind in nothing.
  template <class Make>
  Entry* Acquire(Size size, Make make, const Buffer* preferred = nullptr) {
    wanted_ = size;
    std::erase_if(entries_,
                  [size](const Entry& entry) { return !entry.busy && entry.size != size; });
    if (Entry* entry = Find(preferred); entry != nullptr && !entry->busy) return entry;
    for (Entry& entry : entries_) {
      if (!entry.busy) return &entry;
    }
    if (entries_.size() >= kMaxBuffers) return nullptr;
    std::unique_ptr<Buffer> buffer = make(size);
    if (buffer == nullptr) return nullptr;
    entries_.push_back({std::move(buffer), size, false, Rect{0, 0, size.width, size.height}});
    return &entries_.back();
  }

  // `entry` now shows the whole image and is the compositor's; the other buffers miss
  // `damage`, this frame's changes, which are `change`.
  void Present(Entry& entry, const Rect& damage, Change change = Change::kAny) {
    for (Entry& other : entries_) {
      if (&other == &entry) continue;
      other.behind_by_plot =
          change != Change::kAny &&
          (other.stale.IsEmpty() || (change == Change::kPlotAgain && other.behind_by_plot));
      other.stale = other.stale.Union(damage);
    }
    entry.stale = {};
    entry.behind_by_plot = false;
    entry.busy = true;
  }

  // The compositor is done with `buffer`. Returns whether it was one of the pool's.
  bool Release(const Buffer* buffer) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [buffer](const Entry& e) { return e.buffer.get() == buffer; });
    if (found == entries_.end()) return false;
    if (found->size != wanted_) {
      entries_.erase(found);
    } else {
      found->busy = false;
    }
    return true;
  }

  // The entry of `buffer`, null if it is none of the pool's.
  Entry* Find(const Buffer* buffer) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [buffer](const Entry& e) { return e.buffer.get() == buffer; });
    return found == entries_.end() ? nullptr : &*found;
  }

  std::size_t Count() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
  Size wanted_;
};

}  // namespace platform::wayland
