// The Wayland backend: the class library on a Wayland compositor, through libwayland-client.
//
// A form is a toplevel window (wayland_window.h) whose content is an image this backend keeps
// and paints: the background, the buttons (raster/button_painter.h, as the core's ButtonLook
// says) and the lines, plotted by the class library's rasterizer into a one-bit mask and set
// in the image at the end of the batch (image_lines.h), so that the pixels are the ones the
// X11 backend draws. The press logic is the core's. The image's changes are committed once
// per batch of messages, before the loop waits.
//
// Events come from libwayland's listeners, inside its dispatching; what they report to the
// core is queued there and handed on once the dispatching is over, so that the core's
// handlers (which may draw, or throw) never run inside libwayland. Start reading at
// ProcessMessages in wayland_backend.cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/resources/embedded_resources.h"
#include "platform/text/caption_font.h"
#include "platform/wayland/decor_library.h"
#include "platform/wayland/image_lines.h"
#include "platform/wayland/seat.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_libraries.h"
#include "platform/wayland/wayland_window.h"

namespace platform {

class WaylandBackend final : public Backend,
                             private wayland::WindowEvents,
                             private wayland::SeatEvents {
 public:
  // Connects to the compositor. Throws EBackendError when that is not possible.
  explicit WaylandBackend(std::span<const EmbeddedResource> resources);
  ~WaylandBackend() override;
  WaylandBackend(const WaylandBackend&) = delete;
  WaylandBackend& operator=(const WaylandBackend&) = delete;

  std::optional<std::span<const std::byte>> FindResource(std::string_view name) const override;
  bool LoadApplicationIcon(std::string_view name) override;
  Rgb ButtonFaceColor() const override { return kButtonFace; }

  Handle CreateForm(const FormParams& params) override;
  Handle CreateButton(const ButtonParams& params) override;
  void DestroyWindow(Handle window) override;
  void ShowForm(Handle form, Handle focus) override;
  void SetButtonLook(Handle button, ButtonLook look) override;

  void DrawLines(const DrawTarget& target, std::span<const LineSegment> lines) noexcept override;

  void ProcessMessages(BackendEvents& events) override;
  void WaitMessage(const ExtraWaits& extra) override;

 private:
  static constexpr Rgb kButtonFace{240, 240, 240};
  using Message = std::function<void(BackendEvents&)>;
  // wayland::WindowEvents

  // wayland::WindowEvents
  void Configured(Handle form) override;
  void Resized(Handle form, Size client) override;
  void CloseRequested(Handle form) override;
  void ActivationChanged(Handle form, bool active) override;
  // wayland::SeatEvents
  void PointerMoved(wl_surface* surface, Point position) override;
  void PointerLeft(wl_surface* surface) override;
  void LeftButton(wl_surface* surface, Point position, bool down) override;
  void KeyboardFocus(wl_surface* surface, bool focused) override;
  void KeyChanged(wl_surface* surface, Key key, bool down) override;
  void KeysTaken(wl_surface* surface) override;

  wayland::WaylandWindow* FindForm(Handle handle);
  wayland::WaylandWindow* FormOf(wl_surface* surface);
  wayland::WaylandWindow* FormOfButton(Handle button);
  // Hands `message` to the core now while messages are being handed on, else queues it.
  void Report(Message message);
  void Deliver(BackendEvents& events);
  void FlushLines();
  void PresentAll();

  std::span<const EmbeddedResource> resources_;
  std::unique_ptr<wayland::WaylandLibraries> wl_;
  wayland::WaylandConnection connection_;
  std::unique_ptr<wayland::DecorLibrary> decor_;
  libdecor* decor_context_ = nullptr;
  text::CaptionFont font_;
  wayland::Seat seat_;
  wayland::ImageLines lines_;
  std::vector<std::unique_ptr<wayland::WaylandWindow>> forms_;
  Handle last_handle_ = kNoHandle;
  std::vector<Message> messages_;
  BackendEvents* delivering_ = nullptr;  // while the messages are handed on
  std::optional<std::string> failure_;   // of drawing inside DrawLines, thrown after it
};

}  // namespace platform
