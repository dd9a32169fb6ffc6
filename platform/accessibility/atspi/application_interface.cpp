// org.a11y.atspi.Application: the toolkit, its version, and the number the registry gives
// the application.
#include <cstdint>

#include "platform/accessibility/atspi/atspi_call.h"
#include "platform/accessibility/atspi/atspi_interfaces.h"

namespace platform::accessibility::atspi {
namespace {

// Each getter here adds its value to a reply that sd-bus has already begun, and sends nothing
// itself. The type it appends must match the one its entry in kApplicationMembers declares, and a
// negative result makes sd-bus answer with an error.
int GetToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* objects, sd_bus_error*) {
  return static_cast<AtspiObjects*>(objects)->Sd().sd_bus_message_append(reply, "s", kToolkitName);
}

int GetVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* objects,
               sd_bus_error*) {
  return static_cast<AtspiObjects*>(objects)->Sd().sd_bus_message_append(
      reply, "s", PENTAGON_FRACTAL_TOOLKIT_VERSION);
}

int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                    void* objects, sd_bus_error*) {
  return static_cast<AtspiObjects*>(objects)->Sd().sd_bus_message_append(reply, "s", "2.1");
}

int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* objects,
          sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  // Reads 0 until SetId has stored a number, the initial value in AtspiObjects.
  return self.Sd().sd_bus_message_append(reply, "i", self.ApplicationId());
}

// The registry numbers the applications it embeds.
int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* objects,
          sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  std::int32_t id = 0;
  const int result = self.Sd().sd_bus_message_read(value, "i", &id);
  // Stored only after a successful read, so a value that cannot be read leaves the earlier number
  // in place and the caller gets the error.
  if (result >= 0) self.SetApplicationId(id);
  return result;
}

// The argument (a "u") is not read: the answer is the empty string whatever it holds.
int GetLocale(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "s", "");
}

}  // namespace

// AtspiObjects::Register copies entries up to and including SD_BUS_VTABLE_END, so that entry must
// stay last. The first 0 of a property is an offset added to the user data; it keeps the
// AtspiObjects pointer unshifted, as the casts in the getters need.
extern const sd_bus_vtable kApplicationMembers[] = {
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, 0),
    SD_BUS_PROPERTY("Version", "s", GetVersion, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace platform::accessibility::atspi
