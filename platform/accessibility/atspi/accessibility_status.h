// Whether the session wants accessibility: the properties IsEnabled and ScreenReaderEnabled of
// org.a11y.Status, on the session bus's org.a11y.Bus (at-spi-bus-launcher), read once and then
// watched, so that a screen reader started later is seen at once. When on, it asks the
// launcher for the accessibility bus's address.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/accessibility/atspi/bus_connection.h"

namespace platform::accessibility::atspi {

class AccessibilityStatus {
 public:
  // Called with the accessibility bus's address when the session turns accessibility on, and
  // with an empty address when it turns it off again.
  using Change = std::function<void(const std::string& address)>;

  // Connects to the session bus and starts reading and watching; throws std::runtime_error
  // when there is no session bus to connect to.
  AccessibilityStatus(const SdBus& sd, Change change);

  BusConnection& Connection() { return *connection_; }

 private:
  static int OnProperties(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnPropertiesChanged(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnAddress(sd_bus_message* message, void* self, sd_bus_error* error);
  // Takes the status properties out of an a{sv} of properties, ignoring the others.
  void ReadProperties(sd_bus_message* message);
  void Update();

  const SdBus& sd_;
  Change change_;
  std::unique_ptr<BusConnection> connection_;
  bool is_enabled_ = false;
  bool screen_reader_enabled_ = false;
  bool on_ = false;
};

}  // namespace platform::accessibility::atspi
