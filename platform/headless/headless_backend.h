// An in-memory window system for tests: deterministic, no clock, no threads.
//
// Windows are pixel buffers of their client area on a screen of fixed size. Input is injected
// by the test and dispatched by the next ProcessMessages. When the event loop would wait with
// nothing queued, the next step of the test's script runs; with no step left the wait fails
// with EBackendError instead of hanging.
//
// Repaints follow the real window systems: uncovering, restoring or enlarging fills the exposed
// part with the window's background; lines drawn outside a repaint land only on the visible part.
// So only the part of the form's client area that lies on the screen keeps pixels: the rest
// shows the background whatever is drawn, and no window size, however large, makes the
// backend hold more than one screen of pixels.
//
// Buttons are painted as the backends that draw their own buttons paint them
// (raster/button_looks.h), each look once into an image of its own; their captions only if
// the test gives the backend a way to render them (SetCaptionRenderer).
//
// Windows are checked as the window systems need them used: destroying a window twice, or
// before the windows inside it, is recorded in WindowFaults().
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/raster/button_looks.h"
#include "platform/raster/pixel_image.h"
#include "platform/resources/embedded_resources.h"
#include "platform/text/caption_pixels.h"

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  using Step = std::function<void(HeadlessBackend&)>;

  struct Window {
    bool is_form = false;
    Handle form = kNoHandle;  // for a control, the window it stands in
    std::string caption;
    Rect bounds;  // a form's client area on the screen; a control's in its form's client area
    Rgb background;
    bool shown = false;
    ButtonLook look;
    // A button's: its caption rendered (none without a renderer), its looks as painted.
    std::optional<text::CaptionPixels> caption_pixels;
    ButtonLooks looks;
  };
  using CaptionRenderer = std::function<std::optional<text::CaptionPixels>(std::string_view)>;

  static constexpr Size kScreenSize{1280, 1024};

  explicit HeadlessBackend(std::span<const EmbeddedResource> resources);

  // Renders the captions of the buttons created from now on.
  void SetCaptionRenderer(CaptionRenderer renderer) { caption_renderer_ = std::move(renderer); }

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
  // Puts the client area's top left corner at `origin` on the screen; what stays on the
  // screen keeps its pixels, what comes onto it shows the background.
  void MoveForm(Point origin);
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
  Size ClientSize() const { return client_size_; }
  Rgb PixelAt(Point position) const;
  // The pixels of a button in its look now, as large as it is.
  const PixelImage& ButtonImage(Handle button);
  bool IconLoaded() const { return icon_loaded_; }
  // Every window destroyed so far, in order.
  const std::vector<Handle>& DestroyedWindows() const { return destroyed_; }
  // Misuse of windows, e.g. "window 3 destroyed twice"; empty when there was none.
  const std::vector<std::string>& WindowFaults() const { return window_faults_; }
  // What the event loop's latest wait asked to wake for besides the window system. Only kept:
  // the script stands for the time that passes, and the descriptors are never polled.
  const std::vector<WaitSource>& LastWaitSources() const { return last_wait_sources_; }
  std::optional<std::chrono::milliseconds> LastWaitTimeout() const { return last_wait_timeout_; }
  // Also tells `handler` of each such fault as it happens (faults after the backend is handed
  // to the class library, which frees it, are seen only this way).
  void OnWindowFault(std::function<void(const std::string&)> handler) {
    fault_handler_ = std::move(handler);
  }

  // Backend.
  std::optional<std::span<const std::byte>> FindResource(std::string_view name) const override;
  bool LoadApplicationIcon(std::string_view name) override;
  Rgb ButtonFaceColor() const override { return {240, 240, 240}; }
  Handle CreateForm(const FormParams& params) override;
  Handle CreateButton(const ButtonParams& params) override;
  void DestroyWindow(Handle window) override;
  void ShowForm(Handle form, Handle focus) override;
  void SetButtonLook(Handle button, ButtonLook look) override;
  void DrawLines(const DrawTarget& target, std::span<const LineSegment> lines) noexcept override;
  void ProcessMessages(BackendEvents& events) override;
  void WaitMessage(const ExtraWaits& extra) override;

 private:
  using Message = std::function<void(BackendEvents&)>;

  void Post(Message message);
  void Repaint(const Rect& client_area);
  // The part of the main form's client area on the screen, in client coordinates.
  Rect VisibleArea(Size client) const;
  // Gives the main form a client area of `client`, keeping the pixels both sizes show.
  void ResizeSurface(Size client);
  void RecordWindowFault(std::string fault);
  Rgb& SurfacePixel(Point client);

  std::span<const EmbeddedResource> resources_;
  std::map<Handle, Window> windows_;
  Handle next_handle_ = 1;
  Handle main_form_ = kNoHandle;
  Handle focus_ = kNoHandle;
  bool icon_loaded_ = false;
  bool minimized_ = false;
  std::vector<Rect> covers_;
  Size client_size_;
  Rect visible_;             // the pixels kept, in client coordinates
  std::vector<Rgb> pixels_;  // of visible_, row by row
  std::deque<Message> queue_;
  std::deque<Step> script_;
  std::vector<WaitSource> last_wait_sources_;
  std::optional<std::chrono::milliseconds> last_wait_timeout_;
  std::vector<Point> line_pixels_;
  std::vector<Handle> destroyed_;
  std::vector<std::string> window_faults_;
  std::function<void(const std::string&)> fault_handler_;
  CaptionRenderer caption_renderer_;
};

}  // namespace platform
