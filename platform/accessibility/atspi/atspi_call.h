// What the handlers of the objects' interfaces share: the node a message is for, the reply
// built in one go, and references to nodes as AT-SPI2 writes them, (so): the bus name of the
// application and the object's path.
#pragma once

#include <optional>

#include "platform/accessibility/accessible_tree.h"
#include "platform/accessibility/atspi/atspi_objects.h"
#include "platform/accessibility/atspi/sd_bus_library.h"

namespace platform::accessibility::atspi {

inline constexpr const char* kToolkitName = "pentagon-fractal";

// What a handler works on: the objects and the node its message is for.
struct Call {
  AtspiObjects& objects;
  NodeId node;
  const SdBus& sd() const { return objects.Sd(); }
  AccessibleTree& tree() const { return objects.Tree(); }
};

// The call of a method `message`, for the AtspiObjects that sd-bus hands its handlers.
inline Call CallOf(sd_bus_message* message, void* objects) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  return {self, NodeAt(self.Sd().sd_bus_message_get_path(message)).value_or(kApplicationNode)};
}

// Replies to `message` with what `fill` appends.
template <class Fill>
int Reply(const Call& call, sd_bus_message* message, Fill fill) {
  sd_bus_message* reply = nullptr;
  int result = call.sd().sd_bus_message_new_method_return(message, &reply);
  if (result >= 0) result = fill(reply);
  if (result >= 0) result = call.sd().sd_bus_send(nullptr, reply, nullptr);
  call.sd().sd_bus_message_unref(reply);
  return result;
}

// Appends the reference to `node`, or the null reference for none.
inline int AppendReference(const Call& call, sd_bus_message* message, std::optional<NodeId> node) {
  if (!node) return call.sd().sd_bus_message_append(message, "(so)", "", kNullPath);
  const char* name = "";
  call.sd().sd_bus_get_unique_name(call.objects.Bus(), &name);
  return call.sd().sd_bus_message_append(message, "(so)", name, PathOf(*node).c_str());
}

}  // namespace platform::accessibility::atspi
