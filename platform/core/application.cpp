/*
 * Runs the event loop and routes window-system events to the forms. Each round handles window
 * messages, then event sources, then queued calls, and last deletes the components released so
 * far. Deleting is put off this way so that a handler can release the form it is running in. Form
 * events come in through Dispatch, which finds the form by its handle, and handlers, sources and
 * queued calls run inside Guarded.
 */
#include "platform/core/application.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/form.h"
#include "platform/core/widget_set.h"

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* owner, TErrorOutput errors)
    : TComponent(owner), errors_(std::move(errors)) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  WidgetSet().LoadApplicationIcon("MAINICON");
}

// The static_cast holds because AddForm, which takes a TForm, is the only place that stores a
// non-null main_form_. Null until a form is added and again once the main form is freed.
TForm* TApplication::MainForm() const {
  return static_cast<TForm*>(main_form_);
}

void TApplication::AddForm(TForm& form) {
  if (main_form_ == nullptr) {
    main_form_ = &form;
    form.HandleNeeded();  // the main form's window exists from now on, still hidden
  }
}

// The EBackendError clause has to stand first, or the general one could take it and the loop would
// go on. Anything not derived from std::exception passes through too.
template <class Action>
void TApplication::Guarded(Action action) {
  try {
    action();
  } catch (const platform::EBackendError&) {
    throw;
  } catch (const std::exception& error) {
    HandleException(error);
  }
}

void TApplication::Run() {
  if (TForm* main_form = MainForm()) main_form->Show();
  while (!terminated_) {
    ProcessMessages();
    // Termination may have been requested during the round; waiting then could block with nothing
    // left to handle.
    if (!terminated_) Wait();
  }
}

void TApplication::ProcessMessages() {
  WidgetSet().ProcessMessages(*this);
  ProcessEventSources();
  MakeAsyncCalls();
  FreeReleasedComponents();
}

void TApplication::AddEventSource(TEventSource& source) {
  if (std::find(event_sources_.begin(), event_sources_.end(), &source) == event_sources_.end()) {
    event_sources_.push_back(&source);
  }
}

void TApplication::RemoveEventSource(TEventSource& source) {
  std::erase(event_sources_, &source);
}

void TApplication::QueueAsyncCall(std::function<void()> call) {
  async_calls_.push_back(std::move(call));
}

// A source may remove itself or another while it runs.
void TApplication::ProcessEventSources() {
  // A copy, because Process may change event_sources_ and invalidate its iterators. Sources added
  // meanwhile run from the next round on.
  const std::vector<TEventSource*> sources = event_sources_;
  for (TEventSource* source : sources) {
    if (terminated_) return;
    // A source removed earlier in this round may no longer exist, so its address is looked up
    // before it is used.
    if (std::find(event_sources_.begin(), event_sources_.end(), source) != event_sources_.end()) {
      Guarded([source] { source->Process(); });
    }
  }
}

// Calls queued by these calls wait for the next round.
void TApplication::MakeAsyncCalls() {
  // Moves the calls out and leaves the member empty, so a call can queue another without
  // disturbing this loop. Those skipped on termination are destroyed with the moved-out vector.
  for (auto& call : std::exchange(async_calls_, {})) {
    if (terminated_) return;
    Guarded(call);
  }
}

void TApplication::Wait() {
  std::vector<platform::WaitSource> sources;
  std::optional<std::chrono::milliseconds> timeout;
  for (TEventSource* source : event_sources_) source->AddWaits(sources, timeout);
  // Overrides whatever timeout the sources asked for: a call queued by another call in this round
  // would otherwise sit until some message arrived.
  if (!async_calls_.empty()) timeout = std::chrono::milliseconds(0);
  WidgetSet().WaitMessage({.sources = sources, .timeout = timeout});
}

// Only lists the component, once however often it is released; FreeReleasedComponents deletes it.
void TApplication::ReleaseComponent(TComponent& component) {
  if (std::find(released_.begin(), released_.end(), &component) == released_.end()) {
    released_.push_back(&component);
  }
}

void TApplication::CloseComponent(TComponent& component) {
  if (&component != main_form_) return;
  ReleaseComponent(component);
  Terminate();
}

// Without the erase, a released component that something else frees first would be deleted again
// at the end of the round. Only its address is compared.
void TApplication::ComponentRemoved(TComponent& component) {
  std::erase(released_, &component);
  if (main_form_ == &component) main_form_ = nullptr;
}

void TApplication::FreeReleasedComponents() {
  // Popped before the delete and tested afresh each time, since a destructor can change released_
  // through ComponentRemoved. The last released goes first.
  while (!released_.empty()) {
    TComponent* component = released_.back();
    released_.pop_back();
    delete component;  // its owner's list, and for a form ComponentRemoved, let go of it
  }
}

void TApplication::HandleException(const std::exception& error) {
  errors_(std::string("Exception: ") + error.what() + '\n');
}

template <class Match>
TForm* TApplication::FirstForm(Match match) const {
  for (std::size_t i = 0; i < ComponentCount(); ++i) {
    auto* form = dynamic_cast<TForm*>(Components(i));
    if (form != nullptr && match(*form)) return form;
  }
  return nullptr;
}

TForm* TApplication::FindForm(platform::Handle handle) const {
  return FirstForm([handle](const TForm& form) { return form.Handle() == handle; });
}

// Messages that arrive after termination was requested, or for a form already released,
// are dropped: the loop ends after the message that closed the main form.
template <class Handler>
void TApplication::Dispatch(platform::Handle handle, Handler handler) {
  if (terminated_) return;
  TForm* form = FindForm(handle);
  // A released form stays among the components until it is deleted, so FindForm still finds it and
  // the list has to be checked as well.
  if (form == nullptr || std::find(released_.begin(), released_.end(), form) != released_.end())
    return;
  Guarded([&] { handler(*form); });
}

// The lambdas here and below may capture by reference, as Dispatch runs them before it returns or
// not at all.
void TApplication::MouseDown(platform::Handle form, platform::Point position) {
  Dispatch(form, [&](TForm& target) { target.HandleMouseDown(position); });
}

void TApplication::MouseUp(platform::Handle form, platform::Point position) {
  Dispatch(form, [&](TForm& target) { target.HandleMouseUp(position); });
}

void TApplication::MouseMove(platform::Handle form, platform::Point position) {
  Dispatch(form, [&](TForm& target) { target.HandleMouseMove(position); });
}

void TApplication::MouseLeave(platform::Handle form) {
  Dispatch(form, [](TForm& target) { target.HandleMouseLeave(); });
}

void TApplication::ActivationChanged(platform::Handle form, bool active) {
  Dispatch(form, [active](TForm& target) { target.HandleActivation(active); });
}

void TApplication::KeyDown(platform::Handle form, platform::Key key) {
  Dispatch(form, [&](TForm& target) { target.HandleKey(key, true); });
}

void TApplication::KeyUp(platform::Handle form, platform::Key key) {
  Dispatch(form, [&](TForm& target) { target.HandleKey(key, false); });
}

// The event carries the button's handle, not the form's, so each form is asked for it until one
// knows it; control then belongs to that form. Going through Dispatch with the form's handle
// applies the termination and release checks to the click too.
void TApplication::ButtonClicked(platform::Handle button) {
  TControl* control = nullptr;
  const TForm* form = FirstForm([&](TForm& candidate) {
    control = candidate.FindControlByHandle(button);
    return control != nullptr;
  });
  if (form != nullptr) Dispatch(form->Handle(), [control](TForm&) { control->Click(); });
}

void TApplication::Resized(platform::Handle form, platform::Size client) {
  Dispatch(form, [&](TForm& target) { target.HandleResize(client); });
}

void TApplication::Moved(platform::Handle form, platform::Point client_origin) {
  Dispatch(form, [&](TForm& target) { target.HandleMove(client_origin); });
}

void TApplication::CloseRequested(platform::Handle form) {
  Dispatch(form, [](TForm& target) { target.Close(); });
}
