// A form's window on Wayland: a wl_surface with the xdg_toplevel role (or libdecor's frame
// around it), its image (window_image.h) with the buttons painted into it, and the frames
// that show the image.
//
// Showing follows the compositor's pace: a frame is committed when the image changed and the
// compositor asked for nothing to wait for (one frame callback outstanding at most); what
// changes meanwhile goes into the next frame, committed when the callback is done. A configure with
// a new size or a new maximized or fullscreen state makes a new image: background and buttons,
// whatever was drawn gone, as a repaint leaves an X11 window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/raster/button_looks.h"
#include "platform/raster/pixel_image.h"
#include "platform/text/caption_font.h"
#include "platform/wayland/decor_library.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_libraries.h"
#include "platform/wayland/window_image.h"

struct wl_array;
struct wl_callback;
struct wl_output;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace platform::wayland {

// What a window reports of itself; the backend hands it on to the core.
class WindowEvents {
 public:
  // A configuration came and was acknowledged: the backend has the window apply it
  // (ApplyConfiguration) in its turn among the messages before it.
  virtual void Configured(Handle form) = 0;
  virtual void Resized(Handle form, Size client) = 0;
  virtual void CloseRequested(Handle form) = 0;
  virtual void ActivationChanged(Handle form, bool active) = 0;

 protected:
  ~WindowEvents() = default;
};

// What the windows share: the libraries, the connection, libdecor's context where the
// compositor draws no decorations, and the captions' font.
struct WindowContext {
  const WaylandLibraries& wl;
  const WaylandConnection& connection;
  const DecorLibrary* decor = nullptr;  // with `decor_context`, or both null
  libdecor* decor_context = nullptr;
  text::CaptionFont& font;
  WindowEvents& events;
};

class WaylandWindow {
 public:
  WaylandWindow(const WindowContext& context, Handle handle, const FormParams& params);
  ~WaylandWindow();
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  Handle GetHandle() const { return handle_; }
  wl_surface* Surface() const { return surface_; }
  WindowImage& Image() { return image_; }

  // Gives the surface its role and asks for the first configure. Once only.
  void Show();

  void AddButton(Handle button, const std::string& caption, const Rect& bounds);
  bool HasButton(Handle button) const;
  void RemoveButton(Handle button);
  void SetButtonLook(Handle button, ButtonLook look);
  // Lines changed `area` of the image: the buttons there, which lie above the form, are
  // placed again.
  void LinesDrawn(const Rect& area);

  // The keyboard's focus came or went.
  void SetKeyboardFocus(bool focused);
  bool Active() const { return keyboard_focus_ || activated_; }

  // Applies the configuration acknowledged last: a new image if the size or state changed.
  void ApplyConfiguration();

  // Follows the scale of the outputs the window is on (the highest): a new scale makes a new
  // image, drawn with that many buffer pixels to each of its own.
  void UpdateScale();

  // Commits the image's changes if the compositor is ready for a frame.
  void Present();

 private:
  struct Button {
    Handle handle;
    std::string caption;
    Rect bounds;
    ButtonLook look;
    ButtonLooks looks;  // the images of the looks shown so far
  };
  struct Configuration {
    Size size;  // 0 where the compositor leaves it to the window
    bool maximized = false;
    bool fullscreen = false;
    bool activated = false;
  };

  void ShowWithXdgShell();
  void ShowWithLibdecor();
  void Acknowledged(const Configuration& configuration);
  void NewImage(Size size);
  void PlaceButton(Button& button);
  void SetActivated(bool activated);
  void ReportActivation(bool was_active);
  void Commit(FrameBuffer& frame, const Rect& damage, const Rect& buffer_damage);
  std::int32_t WantedScale() const;

  static void OnToplevelConfigure(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                  std::int32_t height, wl_array* states);
  static void OnToplevelClose(void* data, xdg_toplevel* toplevel);
  static void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
  static void OnSurfaceEnter(void* data, wl_surface* surface, wl_output* output);
  static void OnSurfaceLeave(void* data, wl_surface* surface, wl_output* output);
  static void OnFrameDone(void* data, wl_callback* callback, std::uint32_t time);
  static void OnBufferReleased(void* data, ShmBuffer* buffer);
  static void OnDecorConfigure(libdecor_frame* frame, libdecor_configuration* configuration,
                               void* data);
  static void OnDecorClose(libdecor_frame* frame, void* data);
  static void OnDecorCommit(libdecor_frame* frame, void* data);
  static void OnDecorDismissPopup(libdecor_frame* frame, const char* seat, void* data);

  WindowContext context_;
  const WaylandLibraries& wl_;
  Handle handle_;
  std::string title_;
  Rgb background_;
  Size initial_size_;  // of the image made when the window is shown
  wl_surface* surface_ = nullptr;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  libdecor_frame* frame_ = nullptr;
  Configuration pending_;       // of xdg_toplevel.configure, until xdg_surface.configure
  Configuration acknowledged_;  // until applied
  Configuration current_;
  bool configured_ = false;
  std::vector<wl_output*> outputs_;  // the window is on
  std::int32_t scale_ = 1;           // the image's, from the outputs
  std::int32_t committed_scale_ = 1;
  bool keyboard_focus_ = false;
  bool activated_ = false;

  WindowImage image_;  // in the frames' shared-memory buffers
  std::vector<Button> buttons_;
  // The image is as NewImage made it (background and buttons, no lines): the first configure
  // need not make it again.
  bool fresh_ = false;
  wl_callback* frame_callback_ = nullptr;
  bool commit_wanted_ = false;  // a configure was acknowledged: the compositor awaits a commit
};

}  // namespace platform::wayland
