// The numbers and names AT-SPI2 gives to roles, states, coordinates and layers, for the
// tree's roles and states (the enumerations of at-spi2-core's atspi-constants.h).
#pragma once

#include <cstdint>

#include "platform/accessibility/accessible_tree.h"

namespace platform::accessibility::atspi {

struct RoleName {
  std::uint32_t number;
  const char* name;
};

// The application's role for the application node (which has no control).
inline RoleName AtspiRole(TAccessibleRole role, bool application) {
  if (application) return {75, "application"};
  switch (role) {
    case TAccessibleRole::kFrame:
      return {23, "frame"};
    case TAccessibleRole::kPushButton:
      return {43, "push button"};
    case TAccessibleRole::kCanvas:
      return {6, "canvas"};
    case TAccessibleRole::kUnknown:
      break;
  }
  return {67, "unknown"};
}

struct StateName {
  std::uint32_t number;
  const char* name;  // as in the object:state-changed event
};

inline StateName AtspiState(State state) {
  switch (state) {
    case State::kActive:
      return {1, "active"};
    case State::kEnabled:
      return {8, "enabled"};
    case State::kFocusable:
      return {11, "focusable"};
    case State::kFocused:
      return {12, "focused"};
    case State::kShowing:
      return {25, "showing"};
    case State::kVisible:
      return {30, "visible"};
  }
  return {0, "invalid"};
}

// A control that is enabled is also sensitive (it takes input), as toolkits report both.
inline constexpr std::uint32_t kSensitiveState = 24;

// GetExtents' coordinate types.
inline constexpr std::uint32_t kScreenCoordinates = 0;
inline constexpr std::uint32_t kWindowCoordinates = 1;

// GetLayer's answers.
inline constexpr std::uint32_t kWidgetLayer = 3;
inline constexpr std::uint32_t kWindowLayer = 7;

}  // namespace platform::accessibility::atspi
