#include "platform/accessibility/atspi/atspi_objects.h"

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/accessibility/atspi/atspi_names.h"

namespace platform::accessibility::atspi {
namespace {

constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr const char* kToolkitName = "pentagon-fractal";

// What a handler works on: the objects and the node its message is for.
struct Call {
  AtspiObjects& objects;
  NodeId node;
  const SdBus& sd() const { return objects.Sd(); }
  AccessibleTree& tree() const { return objects.Tree(); }
};

Call CallOf(sd_bus_message* message, void* objects) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  return {self, NodeAt(self.Sd().sd_bus_message_get_path(message)).value_or(kApplicationNode)};
}

const char* UniqueName(const AtspiObjects& objects) {
  const char* name = "";
  objects.Sd().sd_bus_get_unique_name(objects.Bus(), &name);
  return name;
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

int AppendReference(const Call& call, sd_bus_message* message, std::optional<NodeId> node) {
  if (!node) return call.sd().sd_bus_message_append(message, "(so)", "", kNullPath);
  return call.sd().sd_bus_message_append(message, "(so)", UniqueName(call.objects),
                                         PathOf(*node).c_str());
}

int AppendParent(const Call& call, sd_bus_message* message) {
  if (call.node == kApplicationNode) {
    return call.sd().sd_bus_message_append(message, "(so)", call.objects.DesktopName().c_str(),
                                           call.objects.DesktopPath().c_str());
  }
  return AppendReference(call, message, call.tree().Parent(call.node));
}

RoleName RoleOf(const Call& call) {
  return AtspiRole(call.tree().Role(call.node), call.node == kApplicationNode);
}

// The node's bounds in the coordinates asked for: the screen's, its window's, or (for any
// other type) its parent's.
Rect BoundsIn(const Call& call, std::uint32_t coordinates) {
  const Rect bounds = call.tree().ScreenBounds(call.node).value_or(Rect{});
  NodeId origin_node = call.tree().Parent(call.node);
  if (coordinates == kScreenCoordinates) return bounds;
  if (coordinates == kWindowCoordinates) {
    origin_node = call.node;
    while (call.tree().Parent(origin_node) != kApplicationNode) {
      origin_node = call.tree().Parent(origin_node);
    }
  }
  const Rect origin = call.tree().ScreenBounds(origin_node).value_or(Rect{});
  return Rect::FromBounds(bounds.left - origin.left, bounds.top - origin.top, bounds.Width(),
                          bounds.Height());
}

Point ScreenPoint(const Call& call, std::int32_t x, std::int32_t y, std::uint32_t coordinates) {
  const Rect own = call.tree().ScreenBounds(call.node).value_or(Rect{});
  const Rect relative = BoundsIn(call, coordinates);
  return Point{x + own.left - relative.left, y + own.top - relative.top};
}

// --- org.a11y.atspi.Accessible -------------------------------------------------------------

int GetChildAtIndex(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  std::int32_t index = 0;
  if (int r = call.sd().sd_bus_message_read(message, "i", &index); r < 0) return r;
  const std::vector<NodeId>& children = call.tree().Children(call.node);
  std::optional<NodeId> child;
  if (index >= 0 && static_cast<std::size_t>(index) < children.size()) child = children[index];
  return Reply(call, message,
               [&](sd_bus_message* reply) { return AppendReference(call, reply, child); });
}

int GetChildren(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return Reply(call, message, [&](sd_bus_message* reply) {
    int result = call.sd().sd_bus_message_open_container(reply, 'a', "(so)");
    for (NodeId child : call.tree().Children(call.node)) {
      if (result >= 0) result = AppendReference(call, reply, child);
    }
    return result < 0 ? result : call.sd().sd_bus_message_close_container(reply);
  });
}

int GetIndexInParent(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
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
  const auto set = [&words](std::uint32_t bit) { words[bit / 32] |= 1U << (bit % 32); };
  for (std::size_t i = 0; i < kStateCount; ++i) {
    if (states.test(i)) set(AtspiState(static_cast<State>(i)).number);
  }
  if (Has(states, State::kEnabled)) set(kSensitiveState);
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
  const std::string name = self.Tree().Name(NodeAt(path).value_or(kApplicationNode));
  return self.Sd().sd_bus_message_append(reply, "s", name.c_str());
}

int GetEmptyString(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* objects, sd_bus_error*) {
  return static_cast<AtspiObjects*>(objects)->Sd().sd_bus_message_append(reply, "s", "");
}

int GetParent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
              void* objects, sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  return AppendParent({self, NodeAt(path).value_or(kApplicationNode)}, reply);
}

int GetChildCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                  void* objects, sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  const auto count = self.Tree().Children(NodeAt(path).value_or(kApplicationNode)).size();
  return self.Sd().sd_bus_message_append(reply, "i", static_cast<std::int32_t>(count));
}

const sd_bus_vtable kAccessible[] = {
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

// --- org.a11y.atspi.Application ------------------------------------------------------------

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
  return self.Sd().sd_bus_message_append(reply, "i", self.ApplicationId());
}

// The registry numbers the applications it embeds.
int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* objects,
          sd_bus_error*) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  std::int32_t id = 0;
  const int result = self.Sd().sd_bus_message_read(value, "i", &id);
  if (result >= 0) self.SetApplicationId(id);
  return result;
}

int GetLocale(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "s", "");
}

const sd_bus_vtable kApplication[] = {
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, 0),
    SD_BUS_PROPERTY("Version", "s", GetVersion, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_VTABLE_END};

// --- org.a11y.atspi.Component --------------------------------------------------------------

// Reads a point and the type of its coordinates (iiu), as a point on the screen.
int ReadScreenPoint(const Call& call, sd_bus_message* message, Point& point) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t coordinates = 0;
  const int result = call.sd().sd_bus_message_read(message, "iiu", &x, &y, &coordinates);
  if (result >= 0) point = ScreenPoint(call, x, y, coordinates);
  return result;
}

int Contains(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  Point point;
  if (int r = ReadScreenPoint(call, message, point); r < 0) return r;
  const Rect own = call.tree().ScreenBounds(call.node).value_or(Rect{});
  const bool inside = own.Contains(point);
  return call.sd().sd_bus_reply_method_return(message, "b", inside ? 1 : 0);
}

int GetAccessibleAtPoint(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  Point point;
  if (int r = ReadScreenPoint(call, message, point); r < 0) return r;
  // Only what shows within the node's own bounds is found.
  std::optional<NodeId> found;
  if (call.tree().ScreenBounds(call.node).value_or(Rect{}).Contains(point)) {
    for (NodeId child : call.tree().Children(call.node)) {
      if (call.tree().ScreenBounds(child).value_or(Rect{}).Contains(point)) found = child;
    }
  }
  return Reply(call, message,
               [&](sd_bus_message* reply) { return AppendReference(call, reply, found); });
}

int GetExtents(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  std::uint32_t coordinates = 0;
  if (int r = call.sd().sd_bus_message_read(message, "u", &coordinates); r < 0) return r;
  const Rect bounds = BoundsIn(call, coordinates);
  return call.sd().sd_bus_reply_method_return(message, "(iiii)", bounds.left, bounds.top,
                                              bounds.Width(), bounds.Height());
}

int GetPosition(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  std::uint32_t coordinates = 0;
  if (int r = call.sd().sd_bus_message_read(message, "u", &coordinates); r < 0) return r;
  const Rect bounds = BoundsIn(call, coordinates);
  return call.sd().sd_bus_reply_method_return(message, "ii", bounds.left, bounds.top);
}

int GetSize(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  const Rect bounds = call.tree().ScreenBounds(call.node).value_or(Rect{});
  return call.sd().sd_bus_reply_method_return(message, "ii", bounds.Width(), bounds.Height());
}

int GetLayer(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  const bool window = call.tree().Parent(call.node) == kApplicationNode;
  return call.sd().sd_bus_reply_method_return(message, "u", window ? kWindowLayer : kWidgetLayer);
}

int GetMDIZOrder(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "n", 0);
}

// The focus moves only by the user's own input.
int GrabFocus(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "b", 0);
}

int GetAlpha(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "d", 1.0);
}

const sd_bus_vtable kComponent[] = {
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// --- org.a11y.atspi.Action: the one default action -----------------------------------------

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

const sd_bus_vtable kAction[] = {
    SD_BUS_METHOD("GetDescription", "i", "s", GetActionDescription, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetName", "i", "s", GetActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", GetActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", GetActionDescription, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("NActions", "i", GetActionCount, 0, 0),
    SD_BUS_VTABLE_END};

// --- finding the objects -------------------------------------------------------------------

template <class Has>
int Find(const char* path, void* objects, void** found, Has has) {
  auto& self = *static_cast<AtspiObjects*>(objects);
  const std::optional<NodeId> node = NodeAt(path);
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

std::string PathOf(NodeId node) {
  if (node == kApplicationNode) return kRootPath;
  return std::string(kObjectPrefix) + "/" + std::to_string(node);
}

std::optional<NodeId> NodeAt(const char* path) {
  if (path == nullptr) return std::nullopt;
  const std::string_view text(path);
  if (text == kRootPath) return kApplicationNode;
  const std::string_view prefix = kObjectPrefix;
  if (!text.starts_with(prefix) || text.size() <= prefix.size() + 1 || text[prefix.size()] != '/') {
    return std::nullopt;
  }
  const std::string_view digits = text.substr(prefix.size() + 1);
  NodeId node = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), node);
  if (error != std::errc() || end != digits.data() + digits.size() || node == kApplicationNode) {
    return std::nullopt;
  }
  return node;
}

AtspiObjects::AtspiObjects(const SdBus& sd, sd_bus* bus, AccessibleTree& tree)
    : sd_(sd), bus_(bus), tree_(tree) {
  Register("org.a11y.atspi.Accessible", kAccessible, FindAccessible);
  Register("org.a11y.atspi.Application", kApplication, FindApplication);
  Register("org.a11y.atspi.Component", kComponent, FindComponent);
  Register("org.a11y.atspi.Action", kAction, FindAction);
}

void AtspiObjects::SetDesktop(std::string name, std::string path) {
  desktop_name_ = std::move(name);
  desktop_path_ = std::move(path);
}

// The opening entry names the format through the library's own marker, which a vtable
// written with SD_BUS_VTABLE_START would take from a linked libsystemd.
void AtspiObjects::Register(const char* interface, const sd_bus_vtable* entries,
                            sd_bus_object_find_t find) {
  std::vector<sd_bus_vtable>& vtable = vtables_.emplace_back(1);
  std::memset(vtable.data(), 0, sizeof(sd_bus_vtable));
  vtable[0].type = _SD_BUS_VTABLE_START;
  vtable[0].x.start.element_size = sizeof(sd_bus_vtable);
  vtable[0].x.start.features = _SD_BUS_VTABLE_PARAM_NAMES;
  vtable[0].x.start.vtable_format_reference = sd_.object_vtable_format;
  std::size_t count = 1;
  while (entries[count - 1].type != _SD_BUS_VTABLE_END) ++count;
  vtable.insert(vtable.end(), entries, entries + count);
  if (sd_.sd_bus_add_fallback_vtable(bus_, nullptr, kObjectPrefix, interface, vtable.data(), find,
                                     this) < 0) {
    throw std::runtime_error(std::string("cannot publish ") + interface);
  }
}

}  // namespace platform::accessibility::atspi
