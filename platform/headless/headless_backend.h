// An in-memory window system for tests: deterministic, no clock, no threads.
//
// Windows are pixel buffers of their client area on a screen of fixed size. Input is injected
// by the test and dispatched by the next ProcessMessages. When the event loop would wait with
// nothing queued, the next step of the test's script runs; with no step left the wait fails
// with EBackendError instead of hanging.
//
// Repaints follow the real window systems: uncovering, restoring or enlarging fills the exposed
// part with the window's background; lines drawn outside a repaint land only on the visible part.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/resources/embedded_resources.h"

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  using Step = std::function<void(HeadlessBackend&)>;

  struct Window {
    bool is_form = false;
    Handle form = kNoHandle;  // for a control, the form it stands in
    std::string caption;
    Rect bounds;  // a form's client area on the screen; a control's in its form's client area
    Rgb background;
    bool shown = false;
    ButtonLook look;
  };

  static constexpr Size kScreenSize{1280, 1024};

  explicit HeadlessBackend(std::span<const EmbeddedResource> resources);

  // The script: each step runs when the event loop waits idle.
  void SetScript(std::vector<Step> steps);

  // Input, queued until the next ProcessMessages. Positions are in the form's client area.
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void PressMouse(Point position);
  void ReleaseMouse(Point position);
  void MoveMouse(Point position);
  void MouseLeavesForm();
  // The form's window gains or loses the keyboard (showing it gives it the keyboard too).
  void SetFormActive(bool active);
  void ResizeForm(Size client);
  void Cover(const Rect& client_area);
  void Uncover();
  void Minimize();
  void Restore();
  void CloseForm();

  // What is on the screen.
  Handle MainForm() const { return main_form_; }
  const Window& WindowOf(Handle handle) const { return windows_.at(handle); }
  std::vector<Handle> ControlsOf(Handle form) const;
  Handle FocusedControl() const { return focus_; }
  Size ClientSize() const { return pixels_size_; }
  Rgb PixelAt(Point position) const;
  bool IconLoaded() const { return icon_loaded_; }
  bool Destroyed(Handle handle) const { return !windows_.contains(handle); }

  // Backend.
  std::optional<std::span<const std::byte>> FindResource(std::string_view name) const override;
  bool LoadApplicationIcon(std::string_view name) override;
  Rgb ButtonFaceColor() const override { return {240, 240, 240}; }
  Handle CreateForm(const FormParams& params) override;
  Handle CreateButton(const ButtonParams& params) override;
  void DestroyWindow(Handle window) override;
  void ShowForm(Handle form, Handle focus) override;
  void SetButtonLook(Handle button, ButtonLook look) override;
  void DrawLine(const DrawTarget& target, Point from, Point to) override;
  void ProcessMessages(BackendEvents& events) override;
  void WaitMessage() override;

 private:
  using Message = std::function<void(BackendEvents&)>;

  void Post(Message message);
  void Repaint(const Rect& client_area);

  std::span<const EmbeddedResource> resources_;
  std::map<Handle, Window> windows_;
  Handle next_handle_ = 1;
  Handle main_form_ = kNoHandle;
  Handle focus_ = kNoHandle;
  bool icon_loaded_ = false;
  bool minimized_ = false;
  std::vector<Rect> covers_;
  Size pixels_size_;
  std::vector<Rgb> pixels_;
  std::deque<Message> queue_;
  std::deque<Step> script_;
  std::vector<Point> line_pixels_;
};

}  // namespace platform
