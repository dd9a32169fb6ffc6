# A client of the accessibility bus as a screen reader's is, through pyatspi (Debian's own
# python3): it finds an application by name and reports what it sees, one fact per line, for
# the test that runs it.
#
#   atspi_client.py tree NAME          the application's tree: role, name, states, extents,
#                                      and where the frame's children are in it
#   atspi_client.py appears NAME SECS  waits until the application is there
#   atspi_client.py leaves NAME SECS   waits until it is gone
#   atspi_client.py absent NAME PID    whether it is absent now, and process PID has no
#                                      connection to the accessibility bus at all
#   atspi_client.py click NAME         does the push button's first action
#   atspi_client.py announced NAME SECS  turns accessibility on (IsEnabled) and reports the
#                                      events the application sends, until its first focus
#   atspi_client.py focus-time NAME FILE SECS  listens, writes FILE once it does, and prints
#                                      the monotonic clock's time (s) of the application's
#                                      first focus event
#   atspi_client.py changes NAME FILE COUNT SECS  listens, writes FILE once it does, and
#                                      reports the first COUNT changes of bounds and showing
#
# Exit status 0 when what was asked for holds, 1 when it does not.
import sys
import time

import pyatspi
from gi.repository import Gio, GLib


def pump():
    # libatspi hears of applications coming and going through the main context.
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def find(name):
    pump()
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def accessibility_bus_processes():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1,
                                None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(method, *arguments):
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", method,
                             GLib.Variant("(s)", arguments) if arguments else None, None,
                             Gio.DBusCallFlags.NONE, -1, None).unpack()[0]

    return [call("GetConnectionUnixProcessID", name) for name in call("ListNames")
            if name.startswith(":")]


def wait_for(name, present, seconds):
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        if (find(name) is not None) == present:
            print("after %d ms" % ((time.monotonic() - start) * 1000))
            return True
        time.sleep(0.02)
    return False


def states_of(accessible):
    names = [pyatspi.stateToString(s) for s in accessible.getState().getStates()]
    return ",".join(sorted(names))


def report(accessible, depth):
    line = "%snode %s|%s|%s" % ("  " * depth, accessible.getRoleName(), accessible.name,
                                states_of(accessible))
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        line += "|%d,%d,%d,%d" % (extents.x, extents.y, extents.width, extents.height)
    except NotImplementedError:
        pass
    print(line)
    try:
        action = accessible.queryAction()
        print("%sactions %s" % ("  " * depth,
                                ",".join(action.getName(i) for i in range(action.nActions))))
    except NotImplementedError:
        pass
    for child in accessible:
        report(child, depth + 1)


# The button in its window's coordinates; what the frame finds at its own centre and at the
# button's, which lies outside it at the window's first size.
def report_button_place(app):
    button = button_of(app)
    inside = button.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    print("button in the window %d,%d,%d,%d" % (inside.x, inside.y, inside.width, inside.height))
    frame = button.parent.queryComponent()
    for place, component in (("window", frame), ("button", button.queryComponent())):
        extents = component.getExtents(pyatspi.DESKTOP_COORDS)
        x = extents.x + extents.width // 2
        y = extents.y + extents.height // 2
        found = frame.getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        print("at the %s's centre %s, inside the frame %s" %
              (place, found.getRoleName() if found is not None else None,
               frame.contains(x, y, pyatspi.DESKTOP_COORDS)))


# AT-SPI2's coordinates relative to the parent, which pyatspi names no constant for.
PARENT_COORDS = 2


# The frame's layer, and each of its children's place among them, position in the frame,
# size and layer.
def report_children(app):
    layers = {pyatspi.LAYER_WINDOW: "window", pyatspi.LAYER_WIDGET: "widget"}
    frame = app.getChildAtIndex(0)
    print("frame layer %s" % layers.get(frame.queryComponent().getLayer()))
    for child in frame:
        component = child.queryComponent()
        x, y = component.getPosition(PARENT_COORDS)
        width, height = component.getSize()
        print("child %d %s at %d,%d in the frame, %dx%d, layer %s" %
              (child.getIndexInParent(), child.getRoleName(), x, y, width, height,
               layers.get(component.getLayer())))


def button_of(app):
    return pyatspi.findDescendant(app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)


def set_enabled(on):
    Gio.bus_get_sync(Gio.BusType.SESSION, None).call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", on))),
        None, Gio.DBusCallFlags.NONE, -1, None)


# Listens for the events `types` of application `name`, then calls `start`, and prints each
# event heard as "TYPE DETAIL1 SOURCE" once `enough(event, seen)` holds or `seconds` have
# passed; returns them.
def listen(name, types, start, enough, seconds):
    loop = GLib.MainLoop()
    seen = []

    def on_event(event):
        try:
            if event.source.getApplication().name != name:
                return
            seen.append("%s %d %s" % (event.type, event.detail1, event.source.name))
        except Exception as error:  # a source gone meanwhile
            seen.append("unreadable event %s: %s" % (event.type, error))
        if enough(event, seen):
            loop.quit()

    pyatspi.Registry.registerEventListener(on_event, *types)
    start()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    for line in seen:
        print(line)
    return seen


# The events come from an application that is not registered yet when listening starts.
def announced(name, seconds):
    seen = listen(name, ("window:activate", "window:deactivate", "object:state-changed:active",
                         "object:state-changed:focused", "focus:"),
                  lambda: set_enabled(True), lambda event, _: event.type.startswith("focus"),
                  seconds)
    return bool(seen) and seen[-1].startswith("focus")


# Listens for the changes of bounds and of showing that `name` reports, writes FILE once it
# does, and reports them until it has `count` of them or `seconds` have passed.
def changes(name, ready_file, count, seconds):
    seen = listen(name, ("object:bounds-changed", "object:state-changed:showing"),
                  lambda: open(ready_file, "w").close(), lambda _, seen: len(seen) >= count,
                  seconds)
    return len(seen) >= count


def focus_time(name, ready_file, seconds):
    loop = GLib.MainLoop()
    times = []

    def on_focus(event):
        if event.source.getApplication().name == name:
            times.append(time.monotonic())
            loop.quit()

    pyatspi.Registry.registerEventListener(on_focus, "focus:")
    with open(ready_file, "w"):
        pass
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    for moment in times:
        print("%.6f" % moment)
    return bool(times)


def main(command, name, *rest):
    if command == "announced":
        return announced(name, float(rest[0]))
    if command == "focus-time":
        return focus_time(name, rest[0], float(rest[1]))
    if command == "changes":
        return changes(name, rest[0], int(rest[1]), float(rest[2]))
    if command == "appears":
        return wait_for(name, True, float(rest[0]))
    if command == "leaves":
        return wait_for(name, False, float(rest[0]))
    if command == "absent":
        return find(name) is None and int(rest[0]) not in accessibility_bus_processes()
    app = find(name)
    if app is None:
        print("no application %s" % name)
        return False
    if command == "tree":
        print("toolkit %s %s" % (app.get_toolkit_name(), app.get_toolkit_version()))
        report(app, 0)
        report_button_place(app)
        report_children(app)
        return True
    if command == "click":
        done = button_of(app).queryAction().doAction(0)
        print("done %s" % done)
        return done
    raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    sys.exit(0 if main(*sys.argv[1:]) else 1)
