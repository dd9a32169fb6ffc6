#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <utility>

#include "platform/raster/line_raster.h"
#include "platform/resources/resource_table.h"

namespace platform {

HeadlessBackend::HeadlessBackend(std::span<const EmbeddedResource> resources)
    : resources_(resources) {}

void HeadlessBackend::SetScript(std::vector<Step> steps) {
  script_.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

void HeadlessBackend::Post(Message message) {
  queue_.push_back(std::move(message));
}

void HeadlessBackend::PressKey(Key key) {
  Post([this, key](BackendEvents& events) { events.KeyDown(main_form_, key); });
}

void HeadlessBackend::ReleaseKey(Key key) {
  Post([this, key](BackendEvents& events) { events.KeyUp(main_form_, key); });
}

void HeadlessBackend::PressMouse(Point position) {
  Post([this, position](BackendEvents& events) { events.MouseDown(main_form_, position); });
}

void HeadlessBackend::ReleaseMouse(Point position) {
  Post([this, position](BackendEvents& events) { events.MouseUp(main_form_, position); });
}

void HeadlessBackend::MoveMouse(Point position) {
  Post([this, position](BackendEvents& events) { events.MouseMove(main_form_, position); });
}

void HeadlessBackend::MouseLeavesForm() {
  Post([this](BackendEvents& events) { events.MouseLeave(main_form_); });
}

void HeadlessBackend::SetFormActive(bool active) {
  Post([this, active](BackendEvents& events) { events.ActivationChanged(main_form_, active); });
}

void HeadlessBackend::ResizeForm(Size client) {
  Window& form = windows_.at(main_form_);
  const Size old_size = pixels_size_;
  std::vector<Rgb> resized(static_cast<std::size_t>(client.width) * client.height, form.background);
  for (std::int32_t y = 0; y < std::min(old_size.height, client.height); ++y) {
    std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * old_size.width,
                std::min(old_size.width, client.width),
                resized.begin() + static_cast<std::ptrdiff_t>(y) * client.width);
  }
  pixels_ = std::move(resized);
  pixels_size_ = client;
  form.bounds.right = form.bounds.left + client.width;
  form.bounds.bottom = form.bounds.top + client.height;
  Post([this, client](BackendEvents& events) { events.Resized(main_form_, client); });
}

void HeadlessBackend::Cover(const Rect& client_area) {
  covers_.push_back(client_area);
}

void HeadlessBackend::Uncover() {
  for (const Rect& area : std::exchange(covers_, {})) Repaint(area);
}

void HeadlessBackend::Minimize() {
  minimized_ = true;
}

void HeadlessBackend::Restore() {
  minimized_ = false;
  Repaint({0, 0, pixels_size_.width, pixels_size_.height});
}

void HeadlessBackend::CloseForm() {
  Post([this](BackendEvents& events) { events.CloseRequested(main_form_); });
}

std::vector<Handle> HeadlessBackend::ControlsOf(Handle form) const {
  std::vector<Handle> controls;
  for (const auto& [handle, window] : windows_) {
    if (!window.is_form && window.form == form) controls.push_back(handle);
  }
  return controls;
}

Rgb HeadlessBackend::PixelAt(Point position) const {
  return pixels_.at(static_cast<std::size_t>(position.y) * pixels_size_.width + position.x);
}

std::optional<std::span<const std::byte>> HeadlessBackend::FindResource(
    std::string_view name) const {
  return FindEmbeddedResource(resources_, name);
}

bool HeadlessBackend::LoadApplicationIcon(std::string_view name) {
  icon_loaded_ = FindResource(name).has_value();
  return icon_loaded_;
}

Handle HeadlessBackend::CreateForm(const FormParams& params) {
  const Handle handle = next_handle_++;
  Window& form = windows_[handle];
  form.is_form = true;
  form.caption = params.caption;
  form.bounds = params.client_bounds;
  form.background = params.background;
  // One form is all the program has; it is the one whose pixels are kept.
  main_form_ = handle;
  pixels_size_ = {params.client_bounds.Width(), params.client_bounds.Height()};
  pixels_.assign(static_cast<std::size_t>(pixels_size_.width) * pixels_size_.height,
                 params.background);
  return handle;
}

Handle HeadlessBackend::CreateButton(const ButtonParams& params) {
  const Handle handle = next_handle_++;
  Window& button = windows_[handle];
  button.form = params.form;
  button.caption = params.caption;
  button.bounds = params.bounds;
  return handle;
}

void HeadlessBackend::DestroyWindow(Handle window) {
  windows_.erase(window);
  if (focus_ == window) focus_ = kNoHandle;
}

void HeadlessBackend::ShowForm(Handle form, Handle focus) {
  windows_.at(form).shown = true;
  focus_ = focus;
  Post([form](BackendEvents& events) { events.ActivationChanged(form, true); });
}

void HeadlessBackend::SetButtonLook(Handle button, ButtonLook look) {
  windows_.at(button).look = look;
}

// Rasterizes the whole line and drops its pixels one by one: the plain way, against which the
// tests hold the X11 backend's clipping once per line.
void HeadlessBackend::DrawLine(const DrawTarget& target, Point from, Point to) {
  const auto& [form, origin, clip, color] = target;
  if (form != main_form_) return;
  const Window& window = windows_.at(main_form_);
  if (minimized_ || !window.shown) return;
  // The part of the client area that lies on the screen; covers are left out pixel by pixel.
  const Rect on_screen = Rect{0, 0, pixels_size_.width, pixels_size_.height}.Intersect(
      {-window.bounds.left, -window.bounds.top, kScreenSize.width - window.bounds.left,
       kScreenSize.height - window.bounds.top});
  line_pixels_.clear();
  RasterizeLine(from, to, line_pixels_);
  for (const Point pixel : line_pixels_) {
    if (!clip.Contains(pixel)) continue;
    const Point client{origin.x + pixel.x, origin.y + pixel.y};
    if (!on_screen.Contains(client)) continue;
    if (std::any_of(covers_.begin(), covers_.end(),
                    [client](const Rect& cover) { return cover.Contains(client); })) {
      continue;
    }
    pixels_[static_cast<std::size_t>(client.y) * pixels_size_.width + client.x] = color;
  }
}

void HeadlessBackend::Repaint(const Rect& client_area) {
  const Rect area = client_area.Intersect({0, 0, pixels_size_.width, pixels_size_.height});
  const Rgb background = windows_.at(main_form_).background;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) {
      pixels_[static_cast<std::size_t>(y) * pixels_size_.width + x] = background;
    }
  }
}

void HeadlessBackend::ProcessMessages(BackendEvents& events) {
  while (!queue_.empty()) {
    Message message = std::move(queue_.front());
    queue_.pop_front();
    message(events);
  }
}

void HeadlessBackend::WaitMessage() {
  while (queue_.empty()) {
    if (script_.empty())
      throw EBackendError("headless: the event loop waits, but no input is left");
    Step step = std::move(script_.front());
    script_.pop_front();
    step(*this);
  }
}

}  // namespace platform
