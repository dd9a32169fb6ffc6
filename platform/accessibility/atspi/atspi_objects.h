// The accessibility tree's nodes as AT-SPI2 objects on the accessibility bus.
//
// The application is /org/a11y/atspi/accessible/root, every other node
// /org/a11y/atspi/accessible/<id>. Each has org.a11y.atspi.Accessible; the application also
// Application, a node with a place on the screen Component, and one with a default action
// Action (their members: atspi_interfaces.h). sd-bus finds them through fallback vtables under
// the common prefix, so that nodes need not be registered one by one; a path of no node is an
// unknown object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility/accessible_tree.h"
#include "platform/accessibility/atspi/sd_bus_library.h"

namespace platform::accessibility::atspi {

inline constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible";
inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
// The path of no object, which a reference to nothing names.
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";

std::string PathOf(NodeId node);
std::optional<NodeId> NodeAt(const char* path);

class AtspiObjects {
 public:
  // Registers the interfaces on `bus` (floating: they go with the connection). Throws
  // std::runtime_error if sd-bus refuses them.
  AtspiObjects(const SdBus& sd, sd_bus* bus, AccessibleTree& tree);
  AtspiObjects(const AtspiObjects&) = delete;
  AtspiObjects& operator=(const AtspiObjects&) = delete;

  // The desktop the registry embedded the application in: the application's parent.
  void SetDesktop(std::string name, std::string path);

  const SdBus& Sd() const { return sd_; }
  sd_bus* Bus() const { return bus_; }
  AccessibleTree& Tree() const { return tree_; }
  const std::string& DesktopName() const { return desktop_name_; }
  const std::string& DesktopPath() const { return desktop_path_; }
  std::int32_t ApplicationId() const { return application_id_; }
  void SetApplicationId(std::int32_t id) { application_id_ = id; }

 private:
  void Register(const char* interface, const sd_bus_vtable* entries, sd_bus_object_find_t find);

  const SdBus& sd_;
  sd_bus* bus_;
  AccessibleTree& tree_;
  std::string desktop_name_;
  std::string desktop_path_ = kNullPath;
  std::int32_t application_id_ = 0;
  // The vtables as sd-bus reads them, each opened by an entry that names the library's format.
  std::vector<std::vector<sd_bus_vtable>> vtables_;
};

}  // namespace platform::accessibility::atspi
