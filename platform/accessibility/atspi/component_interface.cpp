// org.a11y.atspi.Component: where a node is, in the screen's, its window's or its parent's
// coordinates, and what lies at a point of it.
#include <cstdint>
#include <optional>

#include "platform/accessibility/atspi/atspi_call.h"
#include "platform/accessibility/atspi/atspi_interfaces.h"
#include "platform/accessibility/atspi/atspi_names.h"

namespace platform::accessibility::atspi {
namespace {

// The node's bounds in the coordinates asked for: the screen's, its window's, or (for any
// other type) its parent's.
Rect BoundsIn(const Call& call, std::uint32_t coordinates) {
  // A node without bounds counts as an empty rectangle at 0,0, here and in the handlers below.
  const Rect bounds = call.tree().ScreenBounds(call.node).value_or(Rect{});
  NodeId origin_node = call.tree().Parent(call.node);
  if (coordinates == kScreenCoordinates) return bounds;
  if (coordinates == kWindowCoordinates) {
    origin_node = call.node;
    // Climbs to the node directly under the application, which is the window. A window asked about
    // itself stops at once and so lies at 0,0 of its own coordinates.
    while (call.tree().Parent(origin_node) != kApplicationNode) {
      origin_node = call.tree().Parent(origin_node);
    }
  }
  const Rect origin = call.tree().ScreenBounds(origin_node).value_or(Rect{});
  // Only the position shifts; the size is kept. A node at 130,90 of size 80 by 24, in a window at
  // 100,50, comes out at 30,40 and still 80 by 24.
  return Rect::FromBounds(bounds.left - origin.left, bounds.top - origin.top, bounds.Width(),
                          bounds.Height());
}

// The inverse of BoundsIn for a point: own minus relative is the origin of the coordinates asked
// for. With the node at 130,90 on the screen and 30,40 in its window, the window point 35,45
// becomes 135,95. For screen coordinates the two rectangles are equal and the point passes
// unchanged.
Point ScreenPoint(const Call& call, std::int32_t x, std::int32_t y, std::uint32_t coordinates) {
  const Rect own = call.tree().ScreenBounds(call.node).value_or(Rect{});
  const Rect relative = BoundsIn(call, coordinates);
  return Point{x + own.left - relative.left, y + own.top - relative.top};
}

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
  // A negative result returned without a reply makes sd-bus send the error itself, so the handlers
  // must not answer before they return it.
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
  // A point outside the node yields the null reference, even where a child reaches beyond the
  // node's bounds.
  if (call.tree().ScreenBounds(call.node).value_or(Rect{}).Contains(point)) {
    for (NodeId child : call.tree().Children(call.node)) {
      // The loop does not stop at the first hit: where children overlap, the last one in the
      // tree's order wins. Only direct children are looked at, so a client goes deeper by asking
      // the child it was given.
      if (call.tree().ScreenBounds(child).value_or(Rect{}).Contains(point)) found = child;
    }
  }
  // The reply is built by hand because AppendReference appends either a node's reference or the
  // null one, and needs an open message for it.
  return Reply(call, message,
               [&](sd_bus_message* reply) { return AppendReference(call, reply, found); });
}

int GetExtents(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  std::uint32_t coordinates = 0;
  if (int r = call.sd().sd_bus_message_read(message, "u", &coordinates); r < 0) return r;
  const Rect bounds = BoundsIn(call, coordinates);
  // One struct of four numbers, hence the parentheses; GetPosition and GetSize return two separate
  // values instead. The types here must agree with those in kComponentMembers.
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

// Takes no coordinate type, since a change of coordinates leaves the size as it is.
int GetSize(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  const Rect bounds = call.tree().ScreenBounds(call.node).value_or(Rect{});
  return call.sd().sd_bus_reply_method_return(message, "ii", bounds.Width(), bounds.Height());
}

int GetLayer(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  // A node directly under the application is a window; one further down is a widget, whatever its
  // role.
  const bool window = call.tree().Parent(call.node) == kApplicationNode;
  return call.sd().sd_bus_reply_method_return(message, "u", window ? kWindowLayer : kWidgetLayer);
}

int GetMDIZOrder(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  // The same 0 for every node: no stacking order is reported.
  return call.sd().sd_bus_reply_method_return(message, "n", 0);
}

// The focus moves only by the user's own input.
int GrabFocus(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  return call.sd().sd_bus_reply_method_return(message, "b", 0);
}

int GetAlpha(sd_bus_message* message, void* objects, sd_bus_error*) {
  const Call call = CallOf(message, objects);
  // Must be written as a double: the value goes through variable arguments, where an int 1 would
  // not be converted for "d".
  return call.sd().sd_bus_reply_method_return(message, "d", 1.0);
}

}  // namespace

// sd-bus checks a call's arguments against these signatures before the handler runs, so a changed
// signature needs the matching change in the handler's read and reply.
extern const sd_bus_vtable kComponentMembers[] = {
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

}  // namespace platform::accessibility::atspi
