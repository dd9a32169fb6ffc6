// TApplication: the application object, its main form and the event loop.
//
// The application owns the forms it creates and finds them among its components; a form
// knows the application only as its owner. The first form created is the main form; closing
// it frees it and requests termination, and the loop ends after the current message. An
// exception from an event handler is caught by the loop and handed to HandleException, which
// reports it on the error output start-up gives; a failure of the window system
// (EBackendError) is not caught, and ends the loop. Besides the window system, the loop serves
// the event sources added to it (event_source.h) and the calls queued with QueueAsyncCall.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/backend.h"
#include "platform/core/component.h"
#include "platform/core/error_output.h"
#include "platform/core/event_source.h"

class TForm;

class TApplication : public TComponent, private platform::BackendEvents {
 public:
  // `errors` takes the reports of HandleException for the application's whole life.
  TApplication(TComponent* owner, TErrorOutput errors);
  ~TApplication() override;

  // Sets up the widget set's application: loads the icon MAINICON as the application's icon.
  void Initialize();

  // Creates a form owned by the application. `reference` names the form before its
  // construction runs and is set back to nothing if construction throws.
  template <class T>
  void CreateForm(T*& reference);

  TForm* MainForm() const;
  bool Terminated() const { return terminated_; }
  void Terminate() { terminated_ = true; }

  // Shows the main form and handles messages until termination is requested.
  void Run();
  // Dispatches the pending messages, lets the event sources run, makes the queued calls, then
  // frees what was released meanwhile.
  void ProcessMessages();
  // The loop waits on `source` too until it is removed; a source must be removed before it goes.
  void AddEventSource(TEventSource& source);
  void RemoveEventSource(TEventSource& source);
  // Makes `call` from the event loop once the current message has been handled. Calls not yet
  // made when termination is requested are dropped; an exception from one is reported as a
  // handler's is.
  void QueueAsyncCall(std::function<void()> call);
  // Frees `component` once the current message has been handled.
  void ReleaseComponent(TComponent& component);
  // Reports an exception that an event handler let through; the loop goes on.
  void HandleException(const std::exception& error);

  // Closing the main form frees it and ends the application once the current message is
  // handled. The program has no other forms, and no other close action is offered.
  void CloseComponent(TComponent& component) override;

 protected:
  // Forgets a form that is being freed, whoever frees it.
  void ComponentRemoved(TComponent& component) override;

 private:
  void AddForm(TForm& form);
  void FreeReleasedComponents();
  void ProcessEventSources();
  void MakeAsyncCalls();
  // Blocks until the window system or an event source has something, or a queued call waits.
  void Wait();
  // Runs `action`, reporting what it throws as a handler's exception.
  template <class Action>
  void Guarded(Action action);
  // The first of the application's forms for which `match` holds, or null.
  template <class Match>
  TForm* FirstForm(Match match) const;
  TForm* FindForm(platform::Handle handle) const;
  template <class Handler>
  void Dispatch(platform::Handle form, Handler handler);

  void MouseDown(platform::Handle form, platform::Point position) override;
  void MouseUp(platform::Handle form, platform::Point position) override;
  void MouseMove(platform::Handle form, platform::Point position) override;
  void MouseLeave(platform::Handle form) override;
  void ActivationChanged(platform::Handle form, bool active) override;
  void KeyDown(platform::Handle form, platform::Key key) override;
  void KeyUp(platform::Handle form, platform::Key key) override;
  void ButtonClicked(platform::Handle button) override;
  void Resized(platform::Handle form, platform::Size client) override;
  void Moved(platform::Handle form, platform::Point client_origin) override;
  void CloseRequested(platform::Handle form) override;

  TErrorOutput errors_;
  // As a component: it is compared with components that are being freed.
  TComponent* main_form_ = nullptr;
  std::vector<TComponent*> released_;
  std::vector<TEventSource*> event_sources_;
  std::vector<std::function<void()>> async_calls_;
  bool terminated_ = false;
};

// The application object, while start-up's first step has it in being.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
  // Allocate first, so the reference can be set before the constructor runs.
  struct Memory {
    void* block = TComponent::operator new(sizeof(T));
    ~Memory() { TComponent::operator delete(block); }
  } memory;
  reference = static_cast<T*>(memory.block);
  T* form = nullptr;
  try {
    form = new (memory.block) T(this);
  } catch (...) {
    reference = nullptr;
    throw;
  }
  memory.block = nullptr;  // the application owns the form now
  try {
    form->AfterConstruction();
  } catch (...) {
    reference = nullptr;
    delete form;
    throw;
  }
  AddForm(*form);
}
