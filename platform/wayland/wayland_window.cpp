/*
 * Shows a form as a Wayland window, either with xdg-shell directly or inside a libdecor frame, and
 * keeps its picture in image_. Configure events of both kinds end in Acknowledged, which stores
 * them; ApplyConfiguration later makes the new image and reports the changes. Drawing and buttons
 * alter only the image, and Present commits it to the surface, at most one frame per frame
 * callback. A Wayland surface may not get a buffer before its first configure, so configured_
 * holds Present back until then.
 */
#include "platform/wayland/wayland_window.h"

#include <wayland-client-protocol.h>

#include <algorithm>
#include <span>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// The array's size is in bytes: 8 bytes are two states. The span points into the event's own
// array, so it must not be kept beyond the handler.
std::span<const std::uint32_t> StatesOf(const wl_array* states) {
  return {static_cast<const std::uint32_t*>(states->data), states->size / sizeof(std::uint32_t)};
}

// An xdg_toplevel inherits its version from xdg_wm_base, which is bound at 1. These two events
// belong to later versions, so the functions only fill their slots.
void IgnoreBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void IgnoreCapabilities(void*, xdg_toplevel*, wl_array*) {}

}  // namespace

WaylandWindow::WaylandWindow(const WindowContext& context, Handle handle, const FormParams& params)
    : context_(context),
      wl_(context.wl),
      handle_(handle),
      title_(params.caption),
      background_(params.background),
      initial_size_{std::max(params.client_bounds.Width(), 1),
                    std::max(params.client_bounds.Height(), 1)},
      image_([this](Size size) -> std::unique_ptr<FrameBuffer> {
        std::unique_ptr<ShmBuffer> buffer =
            ShmBuffer::Make(wl_, context_.connection.Shm(), size, &OnBufferReleased, this);
        if (buffer == nullptr) throw EBackendError("no shared memory for the window's frames");
        return buffer;
      }) {
  surface_ = wl_.Create<wl_surface>(context.connection.Compositor(), WL_COMPOSITOR_CREATE_SURFACE,
                                    wl_surface_interface, nullptr);
  // The surface has the compositor's version, 4 at most, and up to there enter and leave are its
  // only events.
  static constexpr wl_surface_listener kListener{.enter = &OnSurfaceEnter,
                                                 .leave = &OnSurfaceLeave};
  wl_.Listen(surface_, kListener, this);
}

// The order is the protocol's: the decoration goes before its toplevel, the toplevel before its
// xdg_surface, and that before the wl_surface. Only one way of showing has been used, so the
// other's pointers are null and are skipped. image_ is destroyed after this body, when the surface
// has gone.
WaylandWindow::~WaylandWindow() {
  wl_.Forget(frame_callback_);
  wl_.Destroy(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_DESTROY);
  wl_.Destroy(toplevel_, XDG_TOPLEVEL_DESTROY);
  wl_.Destroy(xdg_surface_, XDG_SURFACE_DESTROY);
  if (frame_ != nullptr) context_.decor->FrameUnref(frame_);
  wl_.Destroy(surface_, WL_SURFACE_DESTROY);
}

// The request for the first configure is sent before the image is painted, so that the
// compositor answers it meanwhile. Until then the image is empty: what is drawn before it is
// not kept, as the first configure's new image would erase it.
void WaylandWindow::Show() {
  // One of the two is set once the window has been shown, so a second call does nothing.
  if (xdg_surface_ != nullptr || frame_ != nullptr) return;
  if (context_.decor_context != nullptr) {
    ShowWithLibdecor();
  } else {
    ShowWithXdgShell();
  }
  context_.connection.Flush();
  // Made at the size the form asked for. If the first configure leaves the size alone and nothing
  // has been drawn, ApplyConfiguration keeps this image.
  NewImage(initial_size_);
}

// A Wayland client cannot place its window: the form's position is the compositor's to choose.
void WaylandWindow::ShowWithXdgShell() {
  xdg_surface_ = wl_.Create<xdg_surface>(context_.connection.WmBase(), XDG_WM_BASE_GET_XDG_SURFACE,
                                         xdg_surface_interface, nullptr, surface_);
  static constexpr xdg_surface_listener kSurfaceListener{.configure = &OnSurfaceConfigure};
  wl_.Listen(xdg_surface_, kSurfaceListener, this);
  toplevel_ = wl_.Create<xdg_toplevel>(xdg_surface_, XDG_SURFACE_GET_TOPLEVEL,
                                       xdg_toplevel_interface, nullptr);
  static constexpr xdg_toplevel_listener kToplevelListener{.configure = &OnToplevelConfigure,
                                                           .close = &OnToplevelClose,
                                                           .configure_bounds = &IgnoreBounds,
                                                           .wm_capabilities = &IgnoreCapabilities};
  wl_.Listen(toplevel_, kToplevelListener, this);
  wl_.Request(toplevel_, XDG_TOPLEVEL_SET_TITLE, title_.c_str());
  wl_.Request(toplevel_, XDG_TOPLEVEL_SET_APP_ID, PENTAGON_FRACTAL_APP_ID);
  if (zxdg_decoration_manager_v1* manager = context_.connection.DecorationManager()) {
    // Asked for before the first commit, because a decoration object may not be made for a
    // toplevel that already has a buffer. The mode is a wish that the compositor may turn down.
    decoration_ = wl_.Create<zxdg_toplevel_decoration_v1>(
        manager, ZXDG_DECORATION_MANAGER_V1_GET_TOPLEVEL_DECORATION,
        zxdg_toplevel_decoration_v1_interface, nullptr, toplevel_);
    wl_.Request(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_SET_MODE,
                static_cast<std::uint32_t>(ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE));
  }
  // The first commit, without a buffer, asks for the first configure.
  wl_.Request(surface_, WL_SURFACE_COMMIT);
}

void WaylandWindow::ShowWithLibdecor() {
  // Its reserved slots stay null. libdecor takes it as non-const but only reads it.
  static const libdecor_frame_interface kInterface = [] {
    libdecor_frame_interface made{};
    made.configure = &OnDecorConfigure;
    made.close = &OnDecorClose;
    made.commit = &OnDecorCommit;
    made.dismiss_popup = &OnDecorDismissPopup;
    return made;
  }();
  const DecorLibrary& decor = *context_.decor;
  frame_ = decor.Decorate(context_.decor_context, surface_,
                          const_cast<libdecor_frame_interface*>(&kInterface), this);
  decor.FrameSetTitle(frame_, title_.c_str());
  decor.FrameSetAppId(frame_, PENTAGON_FRACTAL_APP_ID);
  // Mapping comes last, with the title and id already set. libdecor makes the xdg objects itself,
  // so xdg_surface_ and toplevel_ stay null on this path.
  decor.FrameMap(frame_);
}

// Only collects: the xdg_surface configure that follows ends the sequence, and OnSurfaceConfigure
// then takes pending_ over.
void WaylandWindow::OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width,
                                        std::int32_t height, wl_array* states) {
  auto* self = static_cast<WaylandWindow*>(data);
  Configuration& pending = self->pending_;
  // Replaced as a whole, since the event lists just the states that hold: after {maximized,
  // activated}, an empty list turns both off.
  pending = {.size = {width, height}};
  for (const std::uint32_t state : StatesOf(states)) {
    pending.maximized |= state == XDG_TOPLEVEL_STATE_MAXIMIZED;
    pending.fullscreen |= state == XDG_TOPLEVEL_STATE_FULLSCREEN;
    pending.activated |= state == XDG_TOPLEVEL_STATE_ACTIVATED;
  }
}

void WaylandWindow::OnToplevelClose(void* data, xdg_toplevel*) {
  auto* self = static_cast<WaylandWindow*>(data);
  self->context_.events.CloseRequested(self->handle_);
}

void WaylandWindow::OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto* self = static_cast<WaylandWindow*>(data);
  // The serial has to be acknowledged before the commit that answers this configure. Acknowledged
  // sees to it that a commit follows.
  self->wl_.Request(surface, XDG_SURFACE_ACK_CONFIGURE, serial);
  self->Acknowledged(self->pending_);
}

void WaylandWindow::OnDecorConfigure(libdecor_frame* frame, libdecor_configuration* configuration,
                                     void* data) {
  auto* self = static_cast<WaylandWindow*>(data);
  const DecorLibrary& decor = *self->context_.decor;
  Configuration next;
  // False means that the compositor leaves the size to the window. The zeros set then have the
  // same meaning as in xdg-shell's configure.
  if (!decor.ConfigurationGetContentSize(configuration, frame, &next.size.width,
                                         &next.size.height)) {
    next.size = {};
  }
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  if (decor.ConfigurationGetWindowState(configuration, &state)) {
    next.maximized = (state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0;
    next.fullscreen = (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
    next.activated = (state & LIBDECOR_WINDOW_STATE_ACTIVE) != 0;
  }
  // libdecor needs a real size to draw its frame around: for 0 by 0 and an image of 640 by 480 it
  // is given 640 by 480. Acknowledged still gets the zeros, which ApplyConfiguration reads as no
  // change.
  const Size size = next.size.width > 0 && next.size.height > 0 ? next.size : self->image_.Extent();
  libdecor_state* content = decor.StateNew(size.width, size.height);
  decor.FrameCommit(frame, content, configuration);
  decor.StateFree(content);
  self->Acknowledged(next);
}

void WaylandWindow::OnDecorClose(libdecor_frame*, void* data) {
  // The toplevel argument is not used there, so null will do.
  OnToplevelClose(data, nullptr);
}

// libdecor asks for this when its own parts need a commit of the main surface to take effect. It
// is done at once, without waiting for a frame callback as Present does.
void WaylandWindow::OnDecorCommit(libdecor_frame*, void* data) {
  auto* self = static_cast<WaylandWindow*>(data);
  self->wl_.Request(self->surface_, WL_SURFACE_COMMIT);
}

void WaylandWindow::OnDecorDismissPopup(libdecor_frame*, const char*, void*) {}

// A second configure that arrives before ApplyConfiguration replaces the first, so only the latest
// is applied. commit_wanted_ makes Present commit even when the picture has not changed, as the
// acknowledgement takes effect only with a commit.
void WaylandWindow::Acknowledged(const Configuration& configuration) {
  acknowledged_ = configuration;
  commit_wanted_ = true;
  context_.events.Configured(handle_);
}

// A size of 0 leaves the window as large as it is.
void WaylandWindow::ApplyConfiguration() {
  const Configuration& configuration = acknowledged_;
  Size size = image_.Extent();
  // Each side is taken by itself: 800 by 0 on an image of 640 by 480 gives 800 by 480.
  if (configuration.size.width > 0) size.width = configuration.size.width;
  if (configuration.size.height > 0) size.height = configuration.size.height;
  const bool resized = size != image_.Extent();
  // The first configure needs a new image only if the present one has been drawn on or has the
  // wrong scale, which is what a false fresh_ says. Later ones need it for a new size or a change
  // of maximized or fullscreen.
  if ((!configured_ && !fresh_) || resized || configuration.maximized != current_.maximized ||
      configuration.fullscreen != current_.fullscreen) {
    NewImage(size);
  }
  configured_ = true;
  current_ = configuration;
  // Reported after the new image is in place, so that what the handler draws lands on it and not
  // on the one just replaced.
  if (resized) context_.events.Resized(handle_, size);
  SetActivated(configuration.activated);
}

// Buttons are kept in buttons_ and painted again here, whereas drawn lines are lost with the old
// image. fresh_ records that nothing but background and buttons is on it.
void WaylandWindow::NewImage(Size size) {
  image_.Reset(size, background_, scale_);
  for (Button& button : buttons_) PlaceButton(button);
  fresh_ = true;
}

void WaylandWindow::AddButton(Handle button, const std::string& caption, const Rect& bounds) {
  buttons_.push_back(
      {.handle = button, .caption = caption, .bounds = bounds, .look = {}, .looks = {}});
  // Before Show the image has no area, so this paints nothing then; NewImage does it later.
  PlaceButton(buttons_.back());
}

bool WaylandWindow::HasButton(Handle button) const {
  return std::any_of(buttons_.begin(), buttons_.end(),
                     [button](const Button& b) { return b.handle == button; });
}

// What the button covered shows the form's background again, as on X11 when a child window
// goes; lines drawn there before are not brought back.
void WaylandWindow::RemoveButton(Handle button) {
  const auto found = std::find_if(buttons_.begin(), buttons_.end(),
                                  [button](const Button& b) { return b.handle == button; });
  if (found == buttons_.end()) return;
  // Copied, because erasing the button ends the life of what found points to.
  const Rect bounds = found->bounds;
  buttons_.erase(found);
  image_.Place(PixelImage({bounds.Width(), bounds.Height()}, background_),
               {bounds.left, bounds.top});
}

void WaylandWindow::SetButtonLook(Handle button, ButtonLook look) {
  for (Button& b : buttons_) {
    // A look that is set already costs no repaint.
    if (b.handle != button || b.look == look) continue;
    b.look = look;
    PlaceButton(b);
  }
}

// To be called after lines went into the image: buttons lie above them, so each one the area
// touches is painted over the lines again. An area from 0 to 100 both ways repaints a button that
// starts at 90, 90, but not one that starts at 120, 120.
void WaylandWindow::LinesDrawn(const Rect& area) {
  if (!area.IsEmpty()) fresh_ = false;
  for (Button& button : buttons_) {
    if (!button.bounds.Intersect(area).IsEmpty()) PlaceButton(button);
  }
}

// A button out of view is painted only once it comes into view: until then it costs nothing,
// not even opening the font.
void WaylandWindow::PlaceButton(Button& button) {
  const Size extent = image_.Extent();
  const Size size{button.bounds.Width(), button.bounds.Height()};
  // With an image 200 wide, a button starting at 250 is skipped. When the window grows to 400,
  // NewImage calls this again and it is painted.
  if (size.width <= 0 || size.height <= 0 ||
      button.bounds.Intersect({0, 0, extent.width, extent.height}).IsEmpty()) {
    return;
  }
  image_.Place(button.looks.Image(size, context_.font.Get(button.caption), button.look),
               {button.bounds.left, button.bounds.top});
}

void WaylandWindow::SetKeyboardFocus(bool focused) {
  // Taken before the field changes, as ReportActivation compares it with the state afterwards.
  const bool was_active = Active();
  keyboard_focus_ = focused;
  ReportActivation(was_active);
}

void WaylandWindow::SetActivated(bool activated) {
  const bool was_active = Active();
  activated_ = activated;
  ReportActivation(was_active);
}

// Keyboard focus and the compositor's activated state both feed Active(). A change in one that
// leaves the result as it was sends no event.
void WaylandWindow::ReportActivation(bool was_active) {
  if (Active() != was_active) context_.events.ActivationChanged(handle_, Active());
}

// A window that spans two monitors is on both, so the outputs are kept as a list. The pointers
// belong to the connection and are only handed to ScaleOf for comparison.
void WaylandWindow::OnSurfaceEnter(void* data, wl_surface*, wl_output* output) {
  static_cast<WaylandWindow*>(data)->outputs_.push_back(output);
}

void WaylandWindow::OnSurfaceLeave(void* data, wl_surface*, wl_output* output) {
  std::erase(static_cast<WaylandWindow*>(data)->outputs_, output);
}

// A buffer scale needs wl_surface version 3; below it the compositor scales the window.
std::int32_t WaylandWindow::WantedScale() const {
  if (wl_.VersionOf(surface_) < WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) return 1;
  std::int32_t scale = 1;
  for (const wl_output* output : outputs_) {
    // The largest scale wins: on outputs with scales 1 and 2 the window is drawn at 2, and the
    // compositor shrinks it on the other.
    scale = std::max(scale, context_.connection.ScaleOf(output));
  }
  return scale;
}

void WaylandWindow::UpdateScale() {
  const std::int32_t wanted = WantedScale();
  if (wanted == scale_) return;
  scale_ = wanted;
  if (configured_) {
    // The window's size stays and only the buffer's pixels change: 640 by 480 at scale 2 takes a
    // buffer of 1280 by 960.
    NewImage(image_.Extent());
  } else {
    fresh_ = false;  // made at the old scale: the first configure makes it anew
  }
}

void WaylandWindow::Present() {
  // While a frame callback is outstanding the compositor is not ready for another frame. Changes
  // made meanwhile gather in the image and go out together in a later call.
  if (!configured_ || frame_callback_ != nullptr) return;
  // Both areas are read before image_.Present() hands out the frame they describe.
  const Rect damage = image_.Changed();
  const Rect buffer_damage = image_.ChangedInBuffer();
  if (FrameBuffer* frame = image_.Present()) {
    // Commit ends in a surface commit of its own, so it also serves a waiting acknowledgement, and
    // commit_wanted_ can be cleared after either branch.
    Commit(*frame, damage, buffer_damage);
  } else if (commit_wanted_) {
    wl_.Request(surface_, WL_SURFACE_COMMIT);
  }
  commit_wanted_ = false;
}

// The frame's changes damaged, and a frame callback asked for, which the next frame waits for.
// The buffer's scale is set with the first frame drawn at it. The image's buffers are all
// ShmBuffers: it makes them with ShmBuffer::Make.
void WaylandWindow::Commit(FrameBuffer& frame, const Rect& damage, const Rect& buffer_damage) {
  if (image_.Scale() != committed_scale_) {
    committed_scale_ = image_.Scale();
    // The scale is pending state, like the buffer, and takes effect with the same commit. Sent
    // apart from its buffer, it would show the old picture at the wrong size.
    wl_.Request(surface_, WL_SURFACE_SET_BUFFER_SCALE, committed_scale_);
  }
  wl_.Request(surface_, WL_SURFACE_ATTACH, static_cast<ShmBuffer&>(frame).Buffer(), 0, 0);
  // damage_buffer counts in buffer pixels, damage in the window's units: at scale 2, the area from
  // 10 to 20 in the window is 20 to 40 in the buffer.
  if (wl_.VersionOf(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_.Request(surface_, WL_SURFACE_DAMAGE_BUFFER, buffer_damage.left, buffer_damage.top,
                buffer_damage.Width(), buffer_damage.Height());
  } else {
    wl_.Request(surface_, WL_SURFACE_DAMAGE, damage.left, damage.top, damage.Width(),
                damage.Height());
  }
  // The request for the callback belongs to the commit that follows, so it has to come before it.
  frame_callback_ =
      wl_.Create<wl_callback>(surface_, WL_SURFACE_FRAME, wl_callback_interface, nullptr);
  static constexpr wl_callback_listener kFrameListener{.done = &OnFrameDone};
  wl_.Listen(frame_callback_, kFrameListener, this);
  wl_.Request(surface_, WL_SURFACE_COMMIT);
}

// A callback fires once, and its proxy is the client's to destroy. Clearing frame_callback_ lets
// the next Present through; nothing is presented from here.
void WaylandWindow::OnFrameDone(void* data, wl_callback* callback, std::uint32_t) {
  auto* self = static_cast<WaylandWindow*>(data);
  self->wl_.Forget(callback);
  if (self->frame_callback_ == callback) self->frame_callback_ = nullptr;
}

// The compositor has stopped reading the buffer, so the image may draw into it again.
void WaylandWindow::OnBufferReleased(void* data, ShmBuffer* buffer) {
  static_cast<WaylandWindow*>(data)->image_.Release(buffer);
}

}  // namespace platform::wayland
