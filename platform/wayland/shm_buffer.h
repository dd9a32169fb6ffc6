// A wl_buffer in shared memory (a memfd), XRGB8888, holding a window's frame.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "platform/wayland/frame_buffer.h"
#include "platform/wayland/wayland_libraries.h"

struct wl_buffer;
struct wl_shm;

namespace platform::wayland {

class ShmBuffer final : public FrameBuffer {
 public:
  // Null when the memory cannot be had. `on_release(data, this)` runs when the compositor
  // releases the buffer.
  using ReleaseHandler = void (*)(void* data, ShmBuffer* buffer);
  static std::unique_ptr<ShmBuffer> Make(const WaylandLibraries& wl, wl_shm* shm, Size size,
                                         ReleaseHandler on_release, void* data);
  ~ShmBuffer() override;
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* Buffer() const { return buffer_; }
  Size Extent() const { return size_; }
  PixelView View() const override { return {pixels_, size_, size_.width}; }

 private:
  ShmBuffer(const WaylandLibraries& wl, Size size) : wl_(wl), size_(size) {}
  static void OnRelease(void* data, wl_buffer* buffer);

  const WaylandLibraries& wl_;
  Size size_;
  std::uint32_t* pixels_ = nullptr;
  std::size_t bytes_ = 0;
  wl_buffer* buffer_ = nullptr;
  ReleaseHandler on_release_ = nullptr;
  void* data_ = nullptr;
};

}  // namespace platform::wayland
