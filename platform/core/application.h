// TApplication: the application object, its main form and the event loop.
//
// The application owns the forms it creates. The first form created is the main form; closing
// it frees it and requests termination, and the loop ends after the current message. An
// exception from an event handler is caught by the loop and handed to HandleException; a
// failure of the window system (EBackendError) is not, and ends the loop.
#pragma once

#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "platform/backend.h"
#include "platform/core/component.h"
#include "platform/core/form.h"

class TApplication : public TComponent, private platform::BackendEvents {
 public:
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // Sets up the widget set's application: loads the icon MAINICON as the application's icon.
  void Initialize();

  // Creates a form owned by the application. `reference` names the form before its
  // construction runs and is set back to nothing if construction throws.
  template <class T>
  void CreateForm(T*& reference);

  TForm* MainForm() const { return main_form_; }
  bool Terminated() const { return terminated_; }
  void Terminate() { terminated_ = true; }

  // Shows the main form and handles messages until termination is requested.
  void Run();
  // Dispatches the pending messages, then frees what was released meanwhile.
  void ProcessMessages();
  // Frees `component` once the current message has been handled.
  void ReleaseComponent(TComponent& component);
  // Forgets a form that is being freed, whoever frees it.
  void RemoveForm(TForm& form);
  // Reports an exception that an event handler let through; the loop goes on.
  void HandleException(const std::exception& error);

 private:
  void AddForm(TForm& form);
  void FreeReleasedComponents();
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
  void CloseRequested(platform::Handle form) override;

  TForm* main_form_ = nullptr;
  std::vector<TForm*> forms_;
  std::vector<TComponent*> released_;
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
