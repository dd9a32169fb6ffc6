// The X11 backend: the class library on an X server, through Xlib.
//
// A form is a top-level window whose background is the button face, with backing store off,
// so that the server itself fills whatever it repaints and the figure is gone there. A button
// is a child window that this backend paints as the core's ButtonLook says: each look painted
// once into an image (raster/button_looks.h), which goes to the window in one request whenever
// it is shown; the press logic is the core's. Input is selected on the top-level window only: key
// and mouse events in the button propagate to it, so every position arrives in the form's
// client coordinates, and the implicit grab of a press keeps the moves and the release coming
// to it wherever the pointer goes. The pointer's moves and the window's keyboard focus are
// reported too, for the button's hover, drag-off and focus looks. Lines are plotted by the class
// library's rasterizer and sent in batches (line_batch.h), at the end of each event handled.
//
// Xlib stays in the .cpp files: this folder's headers name its handles through xlib_handles.h,
// and its functions are called through the pointers X11Display loads (xlib_library.h).
// The rest of the program makes the backend through create_x11_backend.h. Start reading at
// ProcessMessages in x11_backend.cpp; the event handlers are the table EventHandlers there. A lost
// connection is noticed by X11Display and ends the program with EBackendError, as does a
// window of ours that another client destroys (own_windows.h); harmless X errors are listed in
// x11_display.cpp.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/raster/button_looks.h"
#include "platform/resources/embedded_resources.h"
#include "platform/text/caption_font.h"
#include "platform/x11/icon_pixmap.h"
#include "platform/x11/image_upload.h"
#include "platform/x11/line_batch.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/xlib_handles.h"

namespace platform {

class X11Backend final : public Backend {
 public:
  // Connects to $DISPLAY. Throws EBackendError when that is not possible.
  explicit X11Backend(std::span<const EmbeddedResource> resources);
  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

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

  struct FormWindow {
    x11::Window window;
    Size client;
    Point origin;             // of the client area, on the screen
    bool reparented = false;  // into a window manager's frame
    bool mapped = false;
    bool focus_when_mapped = false;
    bool active = false;  // has the keyboard focus
  };
  struct ButtonWindow {
    x11::Window window;
    x11::Window form;
    std::string caption;
    Size size;
    ButtonLook look;
    ButtonLooks looks;
    bool shown;  // whether it has been exposed and painted
  };

  using EventHandler = void (X11Backend::*)(const x11::XEvent&, BackendEvents&);
  // Indexed by event type.
  static std::span<const EventHandler> EventHandlers();
  void Dispatch(const x11::XEvent& event, BackendEvents& events);
  void OnKeyPress(const x11::XEvent& event, BackendEvents& events);
  void OnKeyRelease(const x11::XEvent& event, BackendEvents& events);
  void OnButtonPress(const x11::XEvent& event, BackendEvents& events);
  void OnButtonRelease(const x11::XEvent& event, BackendEvents& events);
  void OnMotionNotify(const x11::XEvent& event, BackendEvents& events);
  void OnEnterNotify(const x11::XEvent& event, BackendEvents& events);
  void OnLeaveNotify(const x11::XEvent& event, BackendEvents& events);
  void OnFocusIn(const x11::XEvent& event, BackendEvents& events);
  void OnFocusOut(const x11::XEvent& event, BackendEvents& events);
  void SetActive(FormWindow& form, bool active, BackendEvents& events);
  void OnExpose(const x11::XEvent& event, BackendEvents& events);
  void OnConfigureNotify(const x11::XEvent& event, BackendEvents& events);
  void OnReparentNotify(const x11::XEvent& event, BackendEvents& events);
  void OnDestroyNotify(const x11::XEvent& event, BackendEvents& events);
  void OnMapNotify(const x11::XEvent& event, BackendEvents& events);
  void OnUnmapNotify(const x11::XEvent& event, BackendEvents& events);
  void OnClientMessage(const x11::XEvent& event, BackendEvents& events);
  void OnMappingNotify(const x11::XEvent& event, BackendEvents& events);

  // Throws EBackendError once the connection is lost or a window of ours is gone.
  void CheckWindowSystem();
  FormWindow* FindForm(x11::Window window);
  ButtonWindow* FindButton(x11::Window window);
  void Paint(ButtonWindow& button);
  void TakeFocus(const FormWindow& form);
  // Makes the pixmap of the icon for WM_HINTS if there is none yet.
  void MakeIconPixmap();

  std::span<const EmbeddedResource> resources_;
  x11::X11Display display_;
  x11::PixelFormat format_;
  x11::ImageUpload upload_;
  text::CaptionFont captions_;
  x11::LineBatch lines_;
  // Leads every form's window group; never mapped, it goes with the connection.
  x11::Window client_leader_;
  // The application's icon file, whose values go to each form's _NET_WM_ICON as they are;
  // its pixmap for WM_HINTS, made when the first form needs it, stays on the server.
  std::optional<std::span<const std::byte>> icon_file_;
  std::unique_ptr<x11::IconPixmap> icon_pixmap_;
  std::vector<FormWindow> forms_;
  std::vector<ButtonWindow> buttons_;
};

}  // namespace platform
