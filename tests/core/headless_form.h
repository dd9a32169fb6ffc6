// A form put together in code on the headless backend, for tests of single controls: no
// layout, no application object, only the widget set and the form with the controls a test
// adds to it.
#pragma once

#include <memory>

#include "platform/core/form.h"
#include "platform/core/widget_set.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {

class HeadlessForm {
 public:
  // A form whose client area is `client_size`, at the screen's top left corner.
  explicit HeadlessForm(platform::Size client_size) : form_(std::make_unique<TForm>(nullptr)) {
    form_->SetClientWidth(client_size.width);
    form_->SetClientHeight(client_size.height);
  }

  // A control owned by the form and standing in it, at `bounds` of its client area.
  template <class Control>
  Control& Add(const platform::Rect& bounds) {
    auto* control = new Control(form_.get());
    control->SetLeft(bounds.left);
    control->SetTop(bounds.top);
    control->SetWidth(bounds.Width());
    control->SetHeight(bounds.Height());
    control->SetParent(form_.get());
    return *control;
  }

  // Creates the windows and shows the form; the first control in tab order takes the focus.
  void Show() { form_->Show(); }

  TForm& Form() { return *form_; }
  platform::HeadlessBackend& Screen() { return screen_; }

 private:
  // Declared in this order so that the form and its windows go before the widget set.
  platform::HeadlessBackend screen_{{}};
  TWidgetSetScope widget_set_{screen_};
  std::unique_ptr<TForm> form_;
};

}  // namespace testing_support
