// The Win32 backend: the class library on the real Windows user interface.
//
// A form is a top-level window of a window class of our own whose background is the system's
// button-face colour; a button is a native BUTTON control that runs its own press logic and
// reports the finished click; a paint box has no window of its own and is only a region of the
// form. Lines are drawn through a device context of the form whose origin is moved to the paint
// box and whose clip is the paint box, with PolyPolyline and the DC's default pen (pixel for
// pixel what MoveToEx/LineTo draw), so here Windows rasterizes, not our code. Space, Enter and Tab
// are left to the dialog manager (IsDialogMessage), to which the form names the focused button as
// its default button (DM_GETDEFID), so that Enter clicks it. Resources are the executable's own,
// found with the Win32 resource functions.
//
// Start reading at ProcessMessages in win32_backend.cpp; the window procedure is
// Win32WindowProcedure there. This header includes no Windows header: window, DC, icon and
// brush handles are kept as opaque values.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform {

class Win32Backend final : public Backend {
 public:
  // Loads the common controls the manifest asks for. Throws EBackendError on failure.
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  std::optional<std::span<const std::byte>> FindResource(std::string_view name) const override;
  bool LoadApplicationIcon(std::string_view name) override;
  Rgb ButtonFaceColor() const override;

  Handle CreateForm(const FormParams& params) override;
  Handle CreateButton(const ButtonParams& params) override;
  void DestroyWindow(Handle window) override;
  void ShowForm(Handle form, Handle focus) override;
  void SetButtonLook(Handle button, ButtonLook look) override;

  void DrawLines(const DrawTarget& target, std::span<const LineSegment> lines) noexcept override;

  void ProcessMessages(BackendEvents& events) override;
  void WaitMessage(const ExtraWaits& extra) override;

 private:
  friend struct Win32WindowProcedure;

  using OpaqueHandle = void*;  // an HDC, HICON or HBRUSH

  struct FormWindow {
    Handle window = kNoHandle;
    // A brush of our own for a background other than the button face; null otherwise.
    OpaqueHandle own_brush = nullptr;
    // The control that gets the focus back when the form is activated again.
    Handle focus = kNoHandle;
  };

  // The form's DC that lines are drawn through, with the origin and clip it was last set to.
  struct DrawingDc {
    Handle window = kNoHandle;
    OpaqueHandle dc = nullptr;
    Point origin;
    Rect clip;
  };

  void RegisterFormClass();
  void SetFormIcons(Handle form) const;
  FormWindow* FindForm(Handle window);
  void Report(std::function<void(BackendEvents&)> event);
  OpaqueHandle PrepareDrawingDc(Handle form, Point origin, const Rect& clip);
  void ReleaseDrawingDc();
  void FormDestroyed(Handle window);

  OpaqueHandle module_ = nullptr;  // the HINSTANCE of the executable
  std::uint16_t form_class_ = 0;   // the ATOM of the form's window class, once registered
  OpaqueHandle big_icon_ = nullptr;
  OpaqueHandle small_icon_ = nullptr;
  std::vector<FormWindow> forms_;
  int next_control_id_;
  DrawingDc drawing_dc_;
  // Set while ProcessMessages runs; events that Windows sends at other times (WM_SIZE from
  // ShowWindow, for one) wait in pending_events_ until the next ProcessMessages.
  BackendEvents* events_ = nullptr;
  std::vector<std::function<void(BackendEvents&)>> pending_events_;
  // An exception from the core cannot unwind through the system's frames between
  // DispatchMessage and the window procedure; it is kept here and rethrown after the dispatch.
  std::exception_ptr dispatch_error_;
};

}  // namespace platform
