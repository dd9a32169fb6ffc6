// org.a11y.atspi.Accessible: what every node is, its place in the tree and its states.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility/atspi/atspi_call.h"
#include "platform/accessibility/atspi/atspi_interfaces.h"
#include "platform/accessibility/atspi/atspi_names.h"

namespace platform::accessibility::atspi {
namespace {

int AppendParent(const Call& call, sd_bus_message* message) {
  // The tree makes the application its own parent, which would send a client climbing upwards
  // round in circles. On the bus its parent is the desktop object instead.
  if (call.node == kApplicationNode) {
    return call.sd().sd_bus_message_append(message, "(so)", call.objects.DesktopName().c_str(),
                                           call.objects.DesktopPath().c_str());
  }
  return AppendReference(call, message, call.tree().Parent(call.node));
}

RoleName RoleOf(const Call& call) {
  // The tree gives the application kUnknown as its role, so the second argument is what tells it
  // apart from a control of unknown role.
  return AtspiRole(call.tree().Role(call.node), call.node == kApplicationNode);
}

int GetChildAtIndex(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  std::int32_t index = 0;
  // A negative return makes sd-bus answer the caller with an error.
  if (int r = call.sd().sd_bus_message_read(message, "i", &index); r < 0) return r;
  const std::vector<NodeId>& children = call.tree().Children(call.node);
  std::optional<NodeId> child;
  // An index out of range is not an error: the reply is still a reference, made from the empty
  // optional. With two children, 1 gives the second, while 2 and -1 give none.
  if (index >= 0 && static_cast<std::size_t>(index) < children.size()) child = children[index];
  return Reply(call, message,
               [&](sd_bus_message* reply) { return AppendReference(call, reply, child); });
}

int GetChildren(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return Reply(call, message, [&](sd_bus_message* reply) {
    int result = call.sd().sd_bus_message_open_container(reply, 'a', "(so)");
    for (NodeId child : call.tree().Children(call.node)) {
      // After a failure the remaining children are passed over and the first error is returned;
      // the array is closed only when everything went in.
      if (result >= 0) result = AppendReference(call, reply, child);
    }
    return result < 0 ? result : call.sd().sd_bus_message_close_container(reply);
  });
}

int GetIndexInParent(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  // The application keeps -1, since it has no siblings in the tree. For other nodes the index is
  // the position in the parent's list, the same one GetChildAtIndex takes.
  std::int32_t index = -1;
  if (call.node != kApplicationNode) {
    const std::vector<NodeId>& siblings = call.tree().Children(call.tree().Parent(call.node));
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i] == call.node) index = static_cast<std::int32_t>(i);
    }
  }
  return call.sd().sd_bus_reply_method_return(message, "i", index);
}

int GetRelationSet(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  // The zero is the array's element count: an empty set, whatever the node.
  return call.sd().sd_bus_reply_method_return(message, "a(ua(so))", 0U);
}

int GetRole(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "u", RoleOf(call).number);
}

int GetRoleName(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "s", RoleOf(call).name);
}

int GetState(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  const StateSet states = call.tree().States(call.node);
  std::uint32_t words[2] = {0, 0};
  // The states travel as a 64-bit set in two words, low word first, so a state's number must be
  // below 64. Number 40, for example, would set bit 8 of words[1].
  const auto set = [&words](std::uint32_t bit) { words[bit / 32] |= 1U << (bit % 32); };
  for (std::size_t i = 0; i < kStateCount; ++i) {
    if (states.test(i)) set(AtspiState(static_cast<State>(i)).number);
  }
  // The tree has no state of its own for this one, so it follows kEnabled.
  if (Has(states, State::kEnabled)) set(kSensitiveState);
  // sd-bus takes the array's length ahead of its elements, hence the 2U; it must match the number
  // of words passed.
  return call.sd().sd_bus_reply_method_return(message, "au", 2U, words[0], words[1]);
}

int GetAttributes(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "a{ss}", 1U, "toolkit", kToolkitName);
}

int GetApplication(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return Reply(call, message, [&](sd_bus_message* reply) {
    return AppendReference(call, reply, kApplicationNode);
  });
}

int GetInterfaces(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  // The optional interfaces follow from the same queries that serve them, so the list fits what
  // the node can answer. The application has neither bounds nor an action and lists Accessible and
  // Application; a control with a default action lists Accessible, Component and Action.
  std::vector<const char*> interfaces{"org.a11y.atspi.Accessible"};
  if (call.node == kApplicationNode) interfaces.push_back("org.a11y.atspi.Application");
  if (call.tree().ScreenBounds(call.node)) interfaces.push_back("org.a11y.atspi.Component");
  if (!call.tree().DefaultAction(call.node).empty()) {
    interfaces.push_back("org.a11y.atspi.Action");
  }
  return Reply(call, message, [&](sd_bus_message* reply) {
    int result = call.sd().sd_bus_message_open_container(reply, 'a', "s");
    for (const char* interface : interfaces) {
      if (result >= 0) result = call.sd().sd_bus_message_append(reply, "s", interface);
    }
    return result < 0 ? result : call.sd().sd_bus_message_close_container(reply);
  });
}

int GetName(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
            void* objects, sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  // Property getters receive the object path instead of a message to build a Call from, so the
  // node is taken from the path. A path that yields no node is answered as the application.
  const std::string name = self.Tree().Name(NodeAt(path).value_or(kApplicationNode));
  return self.Sd().sd_bus_message_append(reply, "s", name.c_str());
}

int GetEmptyString(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* objects, sd_bus_error*) {
  // Shared by Description, Locale and AccessibleId, for which the tree keeps nothing.
  return static_cast<AtspiObjects*>(objects)->Sd().sd_bus_message_append(reply, "s", "");
}

int GetParent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
              void* objects, sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  // Builds the Call by hand from the path's node, so that the desktop case stays in AppendParent.
  return AppendParent({self, NodeAt(path).value_or(kApplicationNode)}, reply);
}

int GetChildCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                  void* objects, sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  const auto count = self.Tree().Children(NodeAt(path).value_or(kApplicationNode)).size();
  // The cast is needed because the arguments are variadic: "i" reads a 32-bit integer, and a
  // size_t would not match it.
  return self.Sd().sd_bus_message_append(reply, "i", static_cast<std::int32_t>(count));
}

}  // namespace

// The signatures here must agree with what the handlers read and append, as the compiler cannot
// check them. The handlers expect the registered user data to be the AtspiObjects; the zero
// offsets on the properties pass that pointer on unchanged. GetLocalizedRoleName shares
// GetRoleName's handler, so both give the same text. The extern is required because a const array
// at namespace scope is otherwise local to its source file.
extern const sd_bus_vtable kAccessibleMembers[] = {
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetState", "", "au", GetState, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("Name", "s", GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", GetEmptyString, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", GetEmptyString, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", GetEmptyString, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace platform::accessibility::atspi
