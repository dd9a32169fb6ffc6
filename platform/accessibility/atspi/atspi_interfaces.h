// The members of the AT-SPI2 interfaces that the objects have, each interface in a file of its
// own (<name>_interface.cpp), as sd-bus vtables without their opening entry, which
// AtspiObjects adds. Every handler is given the AtspiObjects as its user data.
#pragma once

#include "platform/accessibility/atspi/sd_bus_library.h"

namespace platform::accessibility::atspi {

// org.a11y.atspi.Accessible: every node.
extern const sd_bus_vtable kAccessibleMembers[];
// org.a11y.atspi.Application: the application node.
extern const sd_bus_vtable kApplicationMembers[];
// org.a11y.atspi.Component: a node with a place on the screen.
extern const sd_bus_vtable kComponentMembers[];
// org.a11y.atspi.Action: a node with a default action, its one action.
extern const sd_bus_vtable kActionMembers[];

}  // namespace platform::accessibility::atspi
