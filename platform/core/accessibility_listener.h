// What the class library tells an assistive technology's bridge about its controls.
//
// Each control says what it is (AccessibleRole) and what its default action is; a form tells
// the listener set on it what changes while the bridge is there. Nothing listens, and nothing
// of the accessibility layer exists, until an assistive technology asks for it
// (platform/accessibility/).
#pragma once

#include <cstdint>

class TControl;
class TForm;

enum class TAccessibleRole : std::uint8_t { kUnknown, kFrame, kPushButton, kCanvas };

// What changed on a form.
enum class TFormChange : std::uint8_t {
  kFocus,       // another control has the focus, or none
  kActivation,  // the window gained or lost the window system's keyboard focus
  kBounds,      // the client area moved on the screen or changed size
  kShown,       // the form was shown for the first time
  kControls,    // a control joined the form or left it
};

class TAccessibilityListener {
 public:
  virtual void FormChanged(TForm& form, TFormChange change) = 0;
  virtual void CaptionChanged(TControl& control) = 0;
  // The form is being freed: from now on only its address may be used.
  virtual void FormDestroying(TForm& form) = 0;

 protected:
  ~TAccessibilityListener() = default;
};
