"""Reads one application over the accessibility bus, as a screen reader does,
and answers the display cases line by line on stdin and stdout, in JSON.

Runs under Debian's own python3, which has pyatspi; the session's bus address
and display come from the environment. Every read goes to the application over
the bus: the client keeps no cache of names, states or text.

Requests, one JSON object a line, each answered by one line {"ok": ...} or
{"error": "..."}:
  {"do": "tree", "app": NAME, "path": [i, ...]}   the application's nodes, depth
                                         first, or those from the node at path
  {"do": "node", "app": NAME, "path": [i, ...]}   one node
  {"do": "action", "app": NAME, "path": [i, ...], "action": "Press"}
  {"do": "set_text", "app": NAME, "path": [i, ...], "text": TEXT}   the node's
                                         EditableText setTextContents; an error
                                         where the node has no such interface
  {"do": "events"}                       the events seen since the last request
                                         for them, oldest first
A node is {"path", "role" (named by its value: ROLE_NAMES), "name", "description", "states", "interfaces",
"text" (with the Text interface), "actions" (with the Action interface)}; its
path leads from the application through the children's indexes. An event is
{"type", "path" (of its source), "role", "name", "detail1", "any_data" (a text
or number, else the kind of value), "time" (monotonic seconds)}.
"""

import json
import sys
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

EVENTS = ("object:property-change:accessible-name",
          "object:property-change:accessible-description",
          "object:property-change:accessible-value",
          "object:text-changed",
          "object:value-changed",
          "object:state-changed:focused",
          "object:state-changed:showing",
          "object:children-changed",
          "object:announcement",
          "window:activate")

events = []


def safe(read, default=None):
    try:
        return read()
    except Exception:  # a node that went away while it was read
        return default


def no_cache(accessible):
    app = safe(accessible.get_application)
    if app is not None:
        safe(lambda: app.set_cache_mask(Atspi.Cache.NONE))


# The roles the cases look for, by their values in at-spi's protocol, named as
# at-spi 2.46 names them: role_get_name, and the enumeration's own names, change
# between releases (2.53 calls the push button "button").
ROLE_NAMES = {
    2: "alert", 16: "dialog", 20: "filler", 23: "frame", 27: "image", 29: "label", 35: "menu item", 39: "panel",
    41: "popup menu", 43: "push button", 50: "separator", 54: "status bar", 61: "text", 69: "window",
    75: "application", 101: "notification",
}


def role_of(node):
    role = safe(node.getRole)
    if role is None:
        return ""
    return ROLE_NAMES.get(int(role), f"role {int(role)}")


def path_of(node):
    path = []
    while node is not None and safe(node.getRole) != pyatspi.ROLE_APPLICATION:
        index = safe(node.getIndexInParent, -1)
        if index < 0:
            return None
        path.insert(0, index)
        node = safe(lambda: node.parent)
    return path


def on_event(event):
    source = event.source
    no_cache(source)
    data = event.any_data
    events.append({
        "type": event.type,
        "path": path_of(source),
        "role": role_of(source),
        "name": safe(lambda: source.name, ""),
        "detail1": event.detail1,
        "any_data": data if isinstance(data, (str, int)) else type(data).__name__,
        "time": time.monotonic(),
    })


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = safe(lambda: desktop.getChildAtIndex(i))
        if app is not None and safe(lambda: app.name) == name:
            safe(lambda: app.set_cache_mask(Atspi.Cache.NONE))
            safe(app.clear_cache)
            return app
    raise LookupError(f"no application named {name!r} on the accessibility bus")


def describe(node, path):
    interfaces = safe(lambda: pyatspi.listInterfaces(node), [])
    entry = {
        "path": path,
        "role": role_of(node),
        "name": safe(lambda: node.name, ""),
        "description": safe(lambda: node.description, ""),
        "states": sorted(pyatspi.stateToString(s) for s in safe(lambda: node.getState().getStates(), [])),
        "interfaces": list(interfaces),
    }
    if "Text" in interfaces:
        entry["text"] = safe(lambda: node.queryText().getText(0, -1))
    if "Action" in interfaces:
        action = node.queryAction()
        entry["actions"] = [safe(lambda: action.getName(i)) for i in range(action.nActions)]
    return entry


def tree(app, path):
    nodes = []

    def walk(node, path):
        nodes.append(describe(node, path))
        for i in range(safe(lambda: node.childCount, 0)):
            child = safe(lambda: node.getChildAtIndex(i))
            if child is not None:
                walk(child, path + [i])
    walk(node_at(app, path), path)
    return nodes


def node_at(app, path):
    node = app
    for i in path:
        node = node.getChildAtIndex(i)
    return node


def answer(request):
    global events
    what = request.get("do")
    if what == "tree":
        return tree(find_app(request["app"]), request.get("path", []))
    if what == "node":
        return describe(node_at(find_app(request["app"]), request["path"]), request["path"])
    if what == "action":
        node = node_at(find_app(request["app"]), request["path"])
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if request["action"] not in names:
            raise LookupError(f"no action {request['action']!r}, only {names}")
        return bool(action.doAction(names.index(request["action"])))
    if what == "set_text":
        node = node_at(find_app(request["app"]), request["path"])
        return bool(node.queryEditableText().setTextContents(request["text"]))
    if what == "events":
        seen, events = events, []
        return seen
    raise ValueError(f"unknown request {request!r}")


def on_request(channel, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    try:
        reply = {"ok": answer(json.loads(line))}
    except Exception as error:  # reported to the case, which fails with it
        reply = {"error": f"{type(error).__name__}: {error}"}
    sys.stdout.write(json.dumps(reply) + "\n")
    sys.stdout.flush()
    return True


def main():
    Atspi.set_timeout(5000, 15000)
    pyatspi.Registry.registerEventListener(on_event, *EVENTS)
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_request)
    sys.stdout.write(json.dumps({"ok": "ready"}) + "\n")
    sys.stdout.flush()
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
