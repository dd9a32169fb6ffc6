/*
 * Translates between tree nodes and object paths, and registers the interfaces' member tables with
 * sd-bus. For an incoming message sd-bus calls the interface's find function, which accepts or
 * refuses the path by asking the tree; an accepted message goes to a handler, which works out the
 * node from the path again. The tables and this object are handed to sd-bus by pointer, so both
 * must stay where they are while the connection can dispatch.
 */
#include "platform/accessibility/atspi/atspi_objects.h"

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/accessibility/atspi/atspi_interfaces.h"

namespace platform::accessibility::atspi {
namespace {

// Finds the objects for `path` if it names a node of the tree for which `has` holds (the node
// has the interface): sd-bus then hands them to the interface's handlers.
template <class Has>
int Find(const char* path, void* objects, void** found, Has has) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  const std::optional<NodeId> node = NodeAt(path);
  // The order matters: `has` puts questions to the tree about the node, so the node must first be
  // known to be in it. The tree is asked for each lookup, so a node that gains or loses bounds or
  // a default action gains or loses the interface without a new registration.
  if (!node || !self.Tree().Contains(*node) || !has(self.Tree(), *node)) return 0;
  *found = objects;
  return 1;
}

int FindAccessible(sd_bus*, const char* path, const char*, void* objects, void** found,
                   sd_bus_error*) {
  return Find(path, objects, found, [](const AccessibleTree&, NodeId) { return true; });
}

int FindApplication(sd_bus*, const char* path, const char*, void* objects, void** found,
                    sd_bus_error*) {
  return Find(path, objects, found,
              [](const AccessibleTree&, NodeId node) { return node == kApplicationNode; });
}

int FindComponent(sd_bus*, const char* path, const char*, void* objects, void** found,
                  sd_bus_error*) {
  return Find(path, objects, found, [](const AccessibleTree& tree, NodeId node) {
    return tree.ScreenBounds(node).has_value();
  });
}

int FindAction(sd_bus*, const char* path, const char*, void* objects, void** found, sd_bus_error*) {
  return Find(path, objects, found, [](const AccessibleTree& tree, NodeId node) {
    return !tree.DefaultAction(node).empty();
  });
}

}  // namespace

// Node 7 becomes /org/a11y/atspi/accessible/7; NodeAt turns it back into 7.
std::string PathOf(NodeId node) {
  if (node == kApplicationNode) return kRootPath;
  return std::string(kObjectPrefix) + "/" + std::to_string(node);
}

std::optional<NodeId> NodeAt(const char* path) {
  if (path == nullptr) return std::nullopt;
  const std::string_view text(path);
  if (text == kRootPath) return kApplicationNode;
  const std::string_view prefix = kObjectPrefix;
  // Refuses the bare prefix, the prefix with only a slash after it, and a longer name that merely
  // begins with the prefix. The size test comes before the index, which keeps the index within the
  // text.
  if (!text.starts_with(prefix) || text.size() <= prefix.size() + 1 || text[prefix.size()] != '/') {
    return std::nullopt;
  }
  const std::string_view digits = text.substr(prefix.size() + 1);
  NodeId node = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), node);
  // The number must fill the rest of the path: "12a" stops at the "a" and is refused, as is a
  // number too large for NodeId. The application's own number is refused too, since its path is
  // kRootPath.
  if (error != std::errc() || end != digits.data() + digits.size() || node == kApplicationNode) {
    return std::nullopt;
  }
  return node;
}

AtspiObjects::AtspiObjects(const SdBus& sd, sd_bus* bus, AccessibleTree& tree)
    : sd_(sd), bus_(bus), tree_(tree) {
  Register("org.a11y.atspi.Accessible", kAccessibleMembers, FindAccessible);
  Register("org.a11y.atspi.Application", kApplicationMembers, FindApplication);
  Register("org.a11y.atspi.Component", kComponentMembers, FindComponent);
  Register("org.a11y.atspi.Action", kActionMembers, FindAction);
}

void AtspiObjects::SetDesktop(std::string name, std::string path) {
  desktop_name_ = std::move(name);
  desktop_path_ = std::move(path);
}

// The opening entry names the format through the library's own marker, which a vtable
// written with SD_BUS_VTABLE_START would take from a linked libsystemd.
void AtspiObjects::Register(const char* interface, const sd_bus_vtable* entries,
                            sd_bus_object_find_t find) {
  // A later emplace_back may move this vector, but a move keeps its heap buffer, so the pointer
  // sd-bus was given stays good. The entries themselves must not be added to once registered.
  std::vector<sd_bus_vtable>& vtable = vtables_.emplace_back(1);
  std::memset(vtable.data(), 0, sizeof(sd_bus_vtable));
  vtable[0].type = _SD_BUS_VTABLE_START;
  vtable[0].x.start.element_size = sizeof(sd_bus_vtable);
  vtable[0].x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  vtable[0].x.start.vtable_format_reference = sd_.object_vtable_format;
  // Counts the closing entry as well. kApplicationMembers has five members and the end, so count
  // stops at 6 and the finished table has 7 entries.
  std::size_t count = 1;
  while (entries[count - 1].type != _SD_BUS_VTABLE_END) ++count;
  vtable.insert(vtable.end(), entries, entries + count);
  if (sd_.sd_bus_add_fallback_vtable(bus_, nullptr, kObjectPrefix, interface, vtable.data(), find,
                                     this) < 0) {
    throw std::runtime_error(std::string("cannot publish ") + interface);
  }
}

}  // namespace platform::accessibility::atspi
