#include "platform/wayland/wayland_backend.h"

#include <algorithm>
#include <utility>

#include "platform/resources/resource_table.h"
#include "platform/wayland/create_wayland_backend.h"
#include "platform/wayland/libdecor_name.h"

namespace platform {
namespace {

// libdecor reports what it cannot do with the compositor; the window then goes without its
// frame, which is no reason to end the program.
void IgnoreDecorError(libdecor*, libdecor_error, const char*) {}

}  // namespace

WaylandBackend::WaylandBackend(std::span<const EmbeddedResource> resources)
    : resources_(resources),
      wl_(wayland::WaylandLibraries::Load()),
      connection_(*wl_),
      decor_(connection_.DecorationManager() == nullptr
                 ? wayland::DecorLibrary::Load(wayland::LibdecorName())
                 : nullptr),
      seat_(*wl_, connection_, *this) {
  if (decor_ != nullptr) {
    // Its reserved slots stay null. libdecor takes it as non-const but only reads it.
    static const libdecor_interface kInterface = [] {
      libdecor_interface made{};
      made.error = &IgnoreDecorError;
      return made;
    }();
    decor_context_ =
        decor_->New(connection_.Display(), const_cast<libdecor_interface*>(&kInterface));
  }
}

// The windows go before libdecor's context, which goes before the connection.
WaylandBackend::~WaylandBackend() {
  lines_ = {};
  forms_.clear();
  if (decor_context_ != nullptr) decor_->Unref(decor_context_);
}

std::optional<std::span<const std::byte>> WaylandBackend::FindResource(
    std::string_view name) const {
  return FindEmbeddedResource(resources_, name);
}

// The compositor shows the icon of the desktop entry that the window's application id names;
// the icon resource is the one installed with it.
bool WaylandBackend::LoadApplicationIcon(std::string_view name) {
  return FindResource(name).has_value();
}

Handle WaylandBackend::CreateForm(const FormParams& params) {
  const wayland::WindowContext context{.wl = *wl_,
                                       .connection = connection_,
                                       .decor = decor_context_ != nullptr ? decor_.get() : nullptr,
                                       .decor_context = decor_context_,
                                       .font = font_,
                                       .events = *this};
  forms_.push_back(std::make_unique<wayland::WaylandWindow>(context, ++last_handle_, params));
  // A Wayland client never learns where its window is. Its client area is reported at the
  // origin, so that what asks for places on the screen (assistive technology) gets them in
  // the window's own coordinates, as GTK and Qt give them on Wayland.
  const Handle handle = last_handle_;
  Report([handle](BackendEvents& events) { events.Moved(handle, {0, 0}); });
  return handle;
}

Handle WaylandBackend::CreateButton(const ButtonParams& params) {
  wayland::WaylandWindow* form = FindForm(params.form);
  if (form == nullptr) return kNoHandle;
  form->AddButton(++last_handle_, params.caption, params.bounds);
  return last_handle_;
}

void WaylandBackend::DestroyWindow(Handle window) {
  if (wayland::WaylandWindow* button_form = FormOfButton(window)) {
    button_form->RemoveButton(window);
    return;
  }
  wayland::WaylandWindow* form = FindForm(window);
  if (form == nullptr) return;
  lines_.Discard(form->Image());
  seat_.Forget(form->Surface());
  std::erase_if(forms_, [form](const auto& f) { return f.get() == form; });
}

// The compositor decides where the window goes and whether it gets the keyboard; the focused
// control is the core's business.
void WaylandBackend::ShowForm(Handle form, Handle /*focus*/) {
  if (wayland::WaylandWindow* window = FindForm(form)) window->Show();
}

void WaylandBackend::SetButtonLook(Handle button, ButtonLook look) {
  if (wayland::WaylandWindow* form = FormOfButton(button)) form->SetButtonLook(button, look);
}

// The form is looked up once per batch: a canvas's lines all go to the same target.
void WaylandBackend::DrawLines(const DrawTarget& target,
                               std::span<const LineSegment> lines) noexcept {
  if (!lines_.Holds(target)) {
    // A failure to draw the batch before ends the program at the next frame: nothing may be
    // thrown here.
    try {
      FlushLines();
    } catch (const std::exception& error) {
      if (!failure_) failure_ = error.what();
      return;
    }
    wayland::WaylandWindow* form = FindForm(target.form);
    if (form == nullptr) return;
    lines_.Begin(target, form->Image());
  }
  lines_.Add(lines);
}

// The events that have come are read and dispatched, then what they reported is handed to the
// core, whose drawing the frame committed next shows.
void WaylandBackend::ProcessMessages(BackendEvents& events) {
  FlushLines();
  connection_.Dispatch();
  if (const std::optional<std::string>& failure = seat_.Failure()) throw EBackendError(*failure);
  for (const auto& form : forms_) form->UpdateScale();
  seat_.RepeatDueKey();
  Deliver(events);
  PresentAll();
}

// The key repeat's timer is one more source to wait for.
void WaylandBackend::WaitMessage(const ExtraWaits& extra) {
  PresentAll();
  if (!messages_.empty()) return;
  std::vector<WaitSource> sources(extra.sources.begin(), extra.sources.end());
  sources.push_back({.descriptor = seat_.RepeatDescriptor()});
  connection_.Wait({.sources = sources, .timeout = extra.timeout});
}

void WaylandBackend::Deliver(BackendEvents& events) {
  struct Delivering {
    BackendEvents*& slot;
    ~Delivering() { slot = nullptr; }
  } delivering{delivering_};
  delivering_ = &events;
  std::vector<Message> messages = std::exchange(messages_, {});
  for (const Message& message : messages) message(events);
}

void WaylandBackend::Report(Message message) {
  if (delivering_ != nullptr) {
    message(*delivering_);
  } else {
    messages_.push_back(std::move(message));
  }
}

void WaylandBackend::FlushLines() {
  wayland::WindowImage* image = lines_.Image();
  if (image == nullptr) return;
  const Rect drawn = lines_.Flush();
  for (const auto& form : forms_) {
    if (&form->Image() == image) form->LinesDrawn(drawn);
  }
}

void WaylandBackend::PresentAll() {
  if (failure_) throw EBackendError(*failure_);
  FlushLines();
  for (const auto& form : forms_) form->Present();
  connection_.Flush();
  connection_.Check();
}

// The configuration changes the image in its turn: lines drawn before it in the same batch
// are gone with the old image, as they would be on X11.
void WaylandBackend::Configured(Handle form) {
  Report([this, form](BackendEvents&) {
    if (wayland::WaylandWindow* window = FindForm(form)) {
      lines_.Discard(window->Image());
      window->ApplyConfiguration();
    }
  });
}

void WaylandBackend::Resized(Handle form, Size client) {
  Report([form, client](BackendEvents& events) { events.Resized(form, client); });
}

void WaylandBackend::CloseRequested(Handle form) {
  Report([form](BackendEvents& events) { events.CloseRequested(form); });
}

void WaylandBackend::ActivationChanged(Handle form, bool active) {
  Report([form, active](BackendEvents& events) { events.ActivationChanged(form, active); });
}

void WaylandBackend::PointerMoved(wl_surface* surface, Point position) {
  if (wayland::WaylandWindow* form = FormOf(surface)) {
    const Handle handle = form->GetHandle();
    Report([handle, position](BackendEvents& events) { events.MouseMove(handle, position); });
  }
}

void WaylandBackend::PointerLeft(wl_surface* surface) {
  if (wayland::WaylandWindow* form = FormOf(surface)) {
    const Handle handle = form->GetHandle();
    Report([handle](BackendEvents& events) { events.MouseLeave(handle); });
  }
}

void WaylandBackend::LeftButton(wl_surface* surface, Point position, bool down) {
  if (wayland::WaylandWindow* form = FormOf(surface)) {
    const Handle handle = form->GetHandle();
    Report([handle, position, down](BackendEvents& events) {
      down ? events.MouseDown(handle, position) : events.MouseUp(handle, position);
    });
  }
}

void WaylandBackend::KeyboardFocus(wl_surface* surface, bool focused) {
  if (wayland::WaylandWindow* form = FormOf(surface)) form->SetKeyboardFocus(focused);
}

void WaylandBackend::KeyChanged(wl_surface* surface, Key key, bool down) {
  if (wayland::WaylandWindow* form = FormOf(surface)) {
    const Handle handle = form->GetHandle();
    Report([handle, key, down](BackendEvents& events) {
      down ? events.KeyDown(handle, key) : events.KeyUp(handle, key);
    });
  }
}

// As on X11, keys taken away end their presses, as a loss of the focus does: the window that
// stays active passes through inactive.
void WaylandBackend::KeysTaken(wl_surface* surface) {
  wayland::WaylandWindow* form = FormOf(surface);
  if (form == nullptr || !form->Active()) return;
  ActivationChanged(form->GetHandle(), false);
  ActivationChanged(form->GetHandle(), true);
}

wayland::WaylandWindow* WaylandBackend::FindForm(Handle handle) {
  const auto found = std::find_if(forms_.begin(), forms_.end(), [handle](const auto& form) {
    return form->GetHandle() == handle;
  });
  return found == forms_.end() ? nullptr : found->get();
}

wayland::WaylandWindow* WaylandBackend::FormOf(wl_surface* surface) {
  const auto found = std::find_if(forms_.begin(), forms_.end(), [surface](const auto& form) {
    return form->Surface() == surface;
  });
  return found == forms_.end() ? nullptr : found->get();
}

wayland::WaylandWindow* WaylandBackend::FormOfButton(Handle button) {
  const auto found = std::find_if(forms_.begin(), forms_.end(),
                                  [button](const auto& form) { return form->HasButton(button); });
  return found == forms_.end() ? nullptr : found->get();
}

// Without a socket to try, the libraries are not even loaded: the program then goes on to X11
// as if it had never looked.
std::unique_ptr<Backend> CreateWaylandBackend(std::span<const EmbeddedResource> resources) {
  if (!wayland::CompositorSocketExists()) {
    throw EBackendError("no Wayland compositor: " + wayland::NoCompositorReason());
  }
  return std::make_unique<WaylandBackend>(resources);
}

}  // namespace platform
