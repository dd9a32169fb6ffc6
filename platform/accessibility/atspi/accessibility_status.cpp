/*
 * Watches two properties on the session bus and reduces them to one on or off answer for the
 * owner's callback. The first reading and each later change go through the same reader and then
 * Update, which acts only when the combined answer flips. The bus callbacks receive the object as
 * a raw pointer, so it must stay at its address while the connection lives.
 */
#include "platform/accessibility/atspi/accessibility_status.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace platform::accessibility::atspi {
namespace {

constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

}  // namespace

AccessibilityStatus::AccessibilityStatus(const SdBus& sd, Change change)
    : sd_(sd), change_(std::move(change)) {
  sd_bus* bus = nullptr;
  if (sd_.sd_bus_open_user(&bus) < 0) throw std::runtime_error("no session bus");
  connection_ = std::make_unique<BusConnection>(sd_, bus);
  // Floating slots: they go with the connection, and so does every pending callback.
  if (sd_.sd_bus_match_signal_async(bus, nullptr, kLauncher, kLauncherPath, kProperties,
                                    "PropertiesChanged", OnPropertiesChanged, nullptr, this) < 0 ||
      sd_.sd_bus_call_method_async(bus, nullptr, kLauncher, kLauncherPath, kProperties, "GetAll",
                                   OnProperties, this, "s", kStatus) < 0) {
    throw std::runtime_error("cannot ask the session bus for the accessibility status");
  }
}

// No launcher (the reply is an error) reads as off.
int AccessibilityStatus::OnProperties(sd_bus_message* message, void* self, sd_bus_error*) {
  auto& status = *static_cast<AccessibilityStatus*>(self);
  if (status.sd_.sd_bus_message_get_error(message) != nullptr) return 0;
  status.ReadProperties(message);
  status.Update();
  return 0;
}

int AccessibilityStatus::OnPropertiesChanged(sd_bus_message* message, void* self, sd_bus_error*) {
  auto& status = *static_cast<AccessibilityStatus*>(self);
  const char* interface = nullptr;
  // Reading the interface name leaves the message at the a{sv} that follows, the same shape as the
  // GetAll reply, so ReadProperties can serve both.
  if (status.sd_.sd_bus_message_read(message, "s", &interface) < 0 ||
      std::string_view(interface) != kStatus) {
    return 0;
  }
  status.ReadProperties(message);
  status.Update();
  return 0;
}

void AccessibilityStatus::ReadProperties(sd_bus_message* message) {
  if (sd_.sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return;
  while (sd_.sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* name = nullptr;
    if (sd_.sd_bus_message_read(message, "s", &name) < 0) return;
    bool* value = std::string_view(name) == "IsEnabled"             ? &is_enabled_
                  : std::string_view(name) == "ScreenReaderEnabled" ? &screen_reader_enabled_
                                                                    : nullptr;
    // sd-bus writes a boolean as an int, so it cannot be read straight into the bool. A value that
    // is not wanted must be skipped, because a dictionary entry can be left only once it is read
    // to its end.
    int flag = 0;
    if (value != nullptr && sd_.sd_bus_message_read(message, "v", "b", &flag) >= 0) {
      *value = flag != 0;
    } else if (sd_.sd_bus_message_skip(message, "v") < 0) {
      return;
    }
    if (sd_.sd_bus_message_exit_container(message) < 0) return;
  }
  sd_.sd_bus_message_exit_container(message);
}

// Turning on waits for the address; a change back before it arrives wins.
void AccessibilityStatus::Update() {
  const bool on = is_enabled_ || screen_reader_enabled_;
  // If one property is already on, turning on the other changes nothing here, and neither does
  // turning off just one of two.
  if (on == on_) return;
  on_ = on;
  if (!on) {
    // Goes out at once, even if the address was still awaited, so the owner may hear of the off
    // without having been given an address.
    change_("");
    return;
  }
  sd_.sd_bus_call_method_async(connection_->Get(), nullptr, kLauncher, kLauncherPath, kLauncher,
                               "GetAddress", OnAddress, this, "");
}

int AccessibilityStatus::OnAddress(sd_bus_message* message, void* self, sd_bus_error*) {
  auto& status = *static_cast<AccessibilityStatus*>(self);
  const char* address = nullptr;
  // The answer may have turned off while the call was under way; the address is then dropped.
  if (!status.on_ || status.sd_.sd_bus_message_get_error(message) != nullptr ||
      status.sd_.sd_bus_message_read(message, "s", &address) < 0 || *address == '\0') {
    return 0;
  }
  status.change_(address);
  return 0;
}

}  // namespace platform::accessibility::atspi
