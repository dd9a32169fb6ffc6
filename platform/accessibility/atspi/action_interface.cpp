// org.a11y.atspi.Action: a node's one action, its default action, which runs from the event
// loop as the user's own input would.
#include <cstdint>
#include <string>

#include "platform/accessibility/atspi/atspi_call.h"
#include "platform/accessibility/atspi/atspi_interfaces.h"

namespace platform::accessibility::atspi {
namespace {

// The action's name for `index`, or empty for an index of no action.
std::string ActionName(sd_bus_message* message, const Call& call) {
  std::int32_t index = -1;
  if (call.sd().sd_bus_message_read(message, "i", &index) < 0 || index != 0) return {};
  return call.tree().DefaultAction(call.node);
}

int GetActionName(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "s", ActionName(message, call).c_str());
}

int GetActionDescription(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  ActionName(message, call);
  return call.sd().sd_bus_reply_method_return(message, "s", "");
}

int GetActions(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  const std::string name = call.tree().DefaultAction(call.node);
  return call.sd().sd_bus_reply_method_return(message, "a(sss)", 1U, name.c_str(), "", "");
}

// The reply goes first: the action itself waits in the event loop's queue.
int DoAction(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  const bool done = !ActionName(message, call).empty() && call.tree().DoDefaultAction(call.node);
  return call.sd().sd_bus_reply_method_return(message, "b", done ? 1 : 0);
}

int GetActionCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* objects, sd_bus_error*) {
  return static_cast<AtspiObjects*>(objects)->Sd().sd_bus_message_append(reply, "i", 1);
}

}  // namespace

extern const sd_bus_vtable kActionMembers[] = {
    SD_BUS_METHOD("GetDescription", "i", "s", GetActionDescription, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetName", "i", "s", GetActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", GetActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", GetActionDescription, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("NActions", "i", GetActionCount, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace platform::accessibility::atspi
