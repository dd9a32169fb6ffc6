/*
 * Simulates a window system in memory: windows live in a map by handle, and the main form's
 * visible pixels in one buffer. Calls such as PressKey queue messages, ProcessMessages hands them
 * to the event receiver, and WaitMessage runs script steps until something is queued. Drawing,
 * repainting and reading pixels share visible_, the on-screen part in client coordinates, which
 * ResizeSurface recomputes when the form is created, moved or resized. A form must exist before it
 * is moved or resized, because its window is looked up with at(), which throws for an unknown
 * handle.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/raster/line_raster.h"
#include "platform/resources/resource_table.h"

namespace platform {

HeadlessBackend::HeadlessBackend(std::span<const EmbeddedResource> resources)
    : resources_(resources) {}

void HeadlessBackend::SetScript(std::vector<Step> steps) {
  // Replaces whatever steps were still left of an earlier script.
  script_.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

void HeadlessBackend::Post(Message message) {
  queue_.push_back(std::move(message));
}

void HeadlessBackend::PressKey(Key key) {
  // main_form_ is read when the message is dispatched, not when it is queued; the other input
  // calls work the same way.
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
  form.bounds.right = form.bounds.left + client.width;
  form.bounds.bottom = form.bounds.top + client.height;
  ResizeSurface(client);
  Post([this, client](BackendEvents& events) { events.Resized(main_form_, client); });
}

void HeadlessBackend::MoveForm(Point origin) {
  Window& form = windows_.at(main_form_);
  // The bounds must change before ResizeSurface runs, because VisibleArea works out the visible
  // part from them.
  form.bounds = Rect::FromBounds(origin.x, origin.y, client_size_.width, client_size_.height);
  ResizeSurface(client_size_);
  Post([this, origin](BackendEvents& events) { events.Moved(main_form_, origin); });
}

void HeadlessBackend::Cover(const Rect& client_area) {
  covers_.push_back(client_area);
}

void HeadlessBackend::Uncover() {
  // The list is emptied as it is taken, so the areas count as uncovered from here on; what was
  // drawn there is replaced by the background.
  for (const Rect& area : std::exchange(covers_, {})) Repaint(area);
}

void HeadlessBackend::Minimize() {
  minimized_ = true;
}

void HeadlessBackend::Restore() {
  minimized_ = false;
  Repaint({0, 0, client_size_.width, client_size_.height});
}

void HeadlessBackend::CloseForm() {
  Post([this](BackendEvents& events) { events.CloseRequested(main_form_); });
}

std::vector<Handle> HeadlessBackend::ControlsOf(Handle form) const {
  std::vector<Handle> controls;
  for (const auto& [handle, window] : windows_) {
    // The map is ordered by handle and handles only go up, so controls come out in the order they
    // were created.
    if (!window.is_form && window.form == form) controls.push_back(handle);
  }
  return controls;
}

Rgb HeadlessBackend::PixelAt(Point position) const {
  if (!Rect{0, 0, client_size_.width, client_size_.height}.Contains(position)) {
    throw std::out_of_range("headless: no pixel at (" + std::to_string(position.x) + ", " +
                            std::to_string(position.y) + ") of the form's client area");
  }
  if (!visible_.Contains(position)) return windows_.at(main_form_).background;
  return const_cast<HeadlessBackend*>(this)->SurfacePixel(position);
}

Rect HeadlessBackend::VisibleArea(Size client) const {
  const Rect& bounds = windows_.at(main_form_).bounds;
  // The screen is expressed in client coordinates. A 200 by 100 client area at (1200, 1000) sees
  // the screen's right and bottom edges at 80 and 24, so {0, 0, 80, 24} is visible.
  const Rect visible = Rect{0, 0, client.width, client.height}.Intersect(
      {-bounds.left, -bounds.top, kScreenSize.width - bounds.left,
       kScreenSize.height - bounds.top});
  // A form wholly off the screen would give a negative width or height, which ResizeSurface would
  // turn into a huge buffer size; the zero rectangle gives an empty buffer.
  return visible.IsEmpty() ? Rect{} : visible;
}

void HeadlessBackend::ResizeSurface(Size client) {
  const Rect visible = VisibleArea(client);
  std::vector<Rgb> pixels(static_cast<std::size_t>(visible.Width()) * visible.Height(),
                          windows_.at(main_form_).background);
  // Old and new areas are both in client coordinates, so a pixel keeps its place in the client
  // area even when the form moves.
  const Rect kept = visible.Intersect(visible_);
  // The test on left and right skips the copy when the areas share rows but no columns, where the
  // width would be zero or negative.
  for (std::int32_t y = kept.top; y < kept.bottom && kept.left < kept.right; ++y) {
    const auto row = [y](const Rect& area) {
      return static_cast<std::ptrdiff_t>(y - area.top) * area.Width();
    };
    std::copy_n(pixels_.begin() + row(visible_) + (kept.left - visible_.left), kept.Width(),
                pixels.begin() + row(visible) + (kept.left - visible.left));
  }
  // The old buffer and visible_ are replaced together and only after the copy, which still reads
  // both; the row arithmetic depends on their matching.
  pixels_ = std::move(pixels);
  visible_ = visible;
  client_size_ = client;
}

void HeadlessBackend::RecordWindowFault(std::string fault) {
  // The handler is called first because the next line moves the text away.
  if (fault_handler_) fault_handler_(fault);
  window_faults_.push_back(std::move(fault));
}

Rgb& HeadlessBackend::SurfacePixel(Point client) {
  // The point must lie inside visible_, as nothing is checked here. With visible_ {0, 0, 80, 24},
  // point (3, 2) is element 2 * 80 + 3 = 163.
  return pixels_[static_cast<std::size_t>(client.y - visible_.top) * visible_.Width() +
                 static_cast<std::size_t>(client.x - visible_.left)];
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
  visible_ = {};
  pixels_.clear();
  // With visible_ emptied just before, there is no overlap to keep, so the new form starts in its
  // background colour.
  ResizeSurface({params.client_bounds.Width(), params.client_bounds.Height()});
  return handle;
}

Handle HeadlessBackend::CreateButton(const ButtonParams& params) {
  const Handle handle = next_handle_++;
  Window& button = windows_[handle];
  button.form = params.form;
  button.caption = params.caption;
  button.bounds = params.bounds;
  if (caption_renderer_) button.caption_pixels = caption_renderer_(params.caption);
  return handle;
}

const PixelImage& HeadlessBackend::ButtonImage(Handle handle) {
  Window& button = windows_.at(handle);
  return button.looks.Image({button.bounds.Width(), button.bounds.Height()},
                            button.caption_pixels ? &*button.caption_pixels : nullptr, button.look);
}

void HeadlessBackend::DestroyWindow(Handle window) {
  const std::string name = "window " + std::to_string(window);
  if (!windows_.contains(window)) {
    RecordWindowFault(name + " destroyed twice, or never created");
    return;
  }
  for (const auto& [handle, other] : windows_) {
    if (!other.is_form && other.form == window) {
      // Recorded once for each control still inside; the form is destroyed all the same.
      RecordWindowFault(name + " destroyed before window " + std::to_string(handle) + " inside it");
    }
  }
  windows_.erase(window);
  destroyed_.push_back(window);
  if (focus_ == window) focus_ = kNoHandle;
}

void HeadlessBackend::ShowForm(Handle form, Handle focus) {
  windows_.at(form).shown = true;
  focus_ = focus;
  // The activation is queued, so the receiver hears of it in the next ProcessMessages, not during
  // this call.
  Post([form](BackendEvents& events) { events.ActivationChanged(form, true); });
}

void HeadlessBackend::SetButtonLook(Handle button, ButtonLook look) {
  windows_.at(button).look = look;
}

// Rasterizes the whole line and drops its pixels one by one: the plain way, against which the
// tests hold the X11 and Wayland backends, which clip each line once (raster/line_mask.h).
void HeadlessBackend::DrawLines(const DrawTarget& target,
                                std::span<const LineSegment> lines) noexcept {
  const auto& [form, origin, clip, color] = target;
  const auto window = windows_.find(form);
  // main_form_ keeps its handle after the form is destroyed, hence find: at() would throw, and an
  // exception leaving a noexcept function ends the program.
  if (form != main_form_ || window == windows_.end()) return;
  if (minimized_ || !window->second.shown) return;
  // Only the part of the client area on the screen shows; covers are left out pixel by pixel.
  line_pixels_.clear();
  for (const LineSegment& line : lines) RasterizeLine(line.from, line.to, line_pixels_);
  for (const Point pixel : line_pixels_) {
    // Clipping comes before the origin is added, as the clip is in the target's coordinates; its
    // right and bottom edges are left out.
    if (!clip.Contains(pixel)) continue;
    const Point client{origin.x + pixel.x, origin.y + pixel.y};
    if (!visible_.Contains(client)) continue;
    if (std::any_of(covers_.begin(), covers_.end(),
                    [client](const Rect& cover) { return cover.Contains(client); })) {
      continue;
    }
    SurfacePixel(client) = color;
  }
}

void HeadlessBackend::Repaint(const Rect& client_area) {
  // Limiting the area to visible_ keeps SurfacePixel within the buffer.
  const Rect area = client_area.Intersect(visible_);
  const Rgb background = windows_.at(main_form_).background;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) SurfacePixel({x, y}) = background;
  }
}

void HeadlessBackend::ProcessMessages(BackendEvents& events) {
  while (!queue_.empty()) {
    // The message leaves the queue before it runs, so one that its handler posts joins the end and
    // is still dispatched in this call.
    Message message = std::move(queue_.front());
    queue_.pop_front();
    message(events);
  }
}

void HeadlessBackend::WaitMessage(const ExtraWaits& extra) {
  last_wait_sources_.assign(extra.sources.begin(), extra.sources.end());
  last_wait_timeout_ = extra.timeout;
  // A step may queue nothing, as Minimize does, and then the next step runs at once.
  while (queue_.empty()) {
    if (script_.empty())
      throw EBackendError("headless: the event loop waits, but no input is left");
    // The step is taken out before it runs, so it may itself call SetScript without destroying the
    // function being executed.
    Step step = std::move(script_.front());
    script_.pop_front();
    step(*this);
  }
}

}  // namespace platform
