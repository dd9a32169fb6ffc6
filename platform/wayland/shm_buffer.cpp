/*
 * Makes the frame memory that the program draws in and the compositor reads: a memfd is sized,
 * mapped here and handed over as a pool holding a single buffer. Make gives a finished buffer or
 * null; later the compositor's release event reaches the owner's handler through OnRelease.
 */
#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>

namespace platform::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Make(const WaylandLibraries& wl, wl_shm* shm, Size size,
                                           ReleaseHandler on_release, void* data) {
  if (size.width <= 0 || size.height <= 0) return nullptr;
  std::unique_ptr<ShmBuffer> made(new ShmBuffer(wl, size));
  // Four bytes a pixel with no padding, as View's stride of size_.width pixels expects: 800 by 600
  // gives 3200 and 1,920,000 bytes.
  const std::int32_t stride = size.width * 4;
  made->bytes_ = static_cast<std::size_t>(stride) * size.height;
  const int fd = memfd_create("pentagon-fractal-frame", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  // A new memfd is empty, and touching mapped pages beyond its end would raise SIGBUS.
  if (ftruncate(fd, static_cast<off_t>(made->bytes_)) != 0) {
    close(fd);
    return nullptr;
  }
  void* pixels = mmap(nullptr, made->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  made->pixels_ = static_cast<std::uint32_t*>(pixels);
  auto* pool = wl.Create<wl_shm_pool>(shm, WL_SHM_CREATE_POOL, wl_shm_pool_interface, nullptr, fd,
                                      static_cast<std::int32_t>(made->bytes_));
  made->buffer_ = wl.Create<wl_buffer>(pool, WL_SHM_POOL_CREATE_BUFFER, wl_buffer_interface,
                                       nullptr, 0, size.width, size.height, stride,
                                       static_cast<std::uint32_t>(WL_SHM_FORMAT_XRGB8888));
  // The buffer keeps the pool's memory; the pool and the descriptor are not needed any more.
  wl.Destroy(pool, WL_SHM_POOL_DESTROY);
  // libwayland duplicated the descriptor for the request, and the mapping outlives it.
  close(fd);
  made->on_release_ = on_release;
  made->data_ = data;
  static constexpr wl_buffer_listener kListener{.release = &ShmBuffer::OnRelease};
  // The listener holds the object's address, which moving the unique_ptr does not change.
  wl.Listen(made->buffer_, kListener, made.get());
  return made;
}

void ShmBuffer::OnRelease(void* data, wl_buffer*) {
  auto* self = static_cast<ShmBuffer*>(data);
  self->on_release_(self->data_, self);
}

ShmBuffer::~ShmBuffer() {
  wl_.Destroy(buffer_, WL_BUFFER_DESTROY);
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
}

}  // namespace platform::wayland
