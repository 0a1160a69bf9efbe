"""A private D-Bus session bus, the accessibility bus on it, and a client that reads
the program's accessible tree there as a screen reader does."""

import json
import os
import re
import select
import subprocess
import time

from checks import CaseFailure, check, wait_until
from main_window import TITLE
from processes import child_setup, reported_line

SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's, with pyatspi; a python3 earlier on PATH may lack it


def start_session_bus(session):
    """A private D-Bus session bus for this session's programs (its address in
    session.env), where the session has none yet."""
    if "DBUS_SESSION_BUS_ADDRESS" in session.env:
        return
    session.env["DBUS_SESSION_BUS_ADDRESS"] = reported_line(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"], session._spawn,
        "the session bus's address")


# ---- The accessibility bus, read as a screen reader reads it ----------------------


def start_accessibility_bus(session):
    """A private session bus for this session, where it has none yet, and the
    accessibility bus on it (its launcher and registry). On X, start the server
    first, so that what the bus starts has the display. The program is told to serve
    the bus, as Qt does only when an assistive technology asks for it or when forced.
    Returns the accessibility bus's address."""
    start_session_bus(session)
    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    out = session.tool("dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                       "/org/a11y/bus", "org.a11y.Bus.GetAddress").decode().strip()
    check(out.startswith("unix:"), f"the accessibility bus launcher gave no address: {out!r}")
    return out


def toolkit_announces(program):
    """Whether the program's Qt sends its spoken lines as announcements
    (object:announcement), as Qt 6.8 and later can; told by the version of the
    Qt Core library that the program loads."""
    out = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    found = re.search(r"libQt6Core\.so\.6 => (\S+)", out)
    check(found, f"the program loads no Qt 6 Core library: {out!r}")
    version = re.search(r"\.so\.(\d+)\.(\d+)", os.path.realpath(found.group(1)))
    check(version, f"no version in the name of {os.path.realpath(found.group(1))}")
    return tuple(map(int, version.groups())) >= (6, 8)


class AtSpiClient:
    """tests/display/atspi_client.py run under Debian's python3 on this session's
    buses: reads the program's accessible tree, does its actions and records events."""

    def __init__(self, session, app_name=TITLE):
        check(os.access(SYSTEM_PYTHON, os.X_OK), f"{SYSTEM_PYTHON} is not installed")
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_client.py")
        self.app_name = app_name
        self.err = open(os.path.join(session.dir, "atspi-client.err"), "wb")
        session.app_files.append(self.err)
        self.process = subprocess.Popen([SYSTEM_PYTHON, script], env=session.env, cwd=session.dir,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                        start_new_session=True, preexec_fn=child_setup)
        session.processes.append(self.process)
        self._buffer = b""
        ready = self._read(30)
        check(ready == "ready", f"the accessibility client did not start: {ready!r}")

    def _read(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\n" not in self._buffer:
            readable, _, _ = select.select([self.process.stdout], [], [], max(0, deadline - time.monotonic()))
            if not readable:
                raise CaseFailure(f"the accessibility client gave no answer within {timeout} s")
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                with open(self.err.name, "rb") as f:
                    raise CaseFailure("the accessibility client ended: " + f.read().decode(errors="replace")[-2000:])
            self._buffer += chunk
        line, _, self._buffer = self._buffer.partition(b"\n")
        reply = json.loads(line)
        if "error" in reply:
            raise CaseFailure(f"accessibility client: {reply['error']}")
        return reply["ok"]

    def request(self, timeout=60, **request):
        self.process.stdin.write((json.dumps(request) + "\n").encode())
        self.process.stdin.flush()
        return self._read(timeout)

    def tree(self, path=()):
        """The program's accessible nodes, depth first, each a dict (see atspi_client.py);
        with a path, the node there and those below it."""
        return self.request(do="tree", app=self.app_name, path=list(path))

    def find(self, role=None, name=None, nodes=None, **wanted):
        """The nodes of the given role and name (and other fields equal to wanted)."""
        return [n for n in (nodes if nodes is not None else self.tree())
                if (role is None or n["role"] == role) and (name is None or n["name"] == name)
                and all(n.get(k) == v for k, v in wanted.items())]

    def one(self, role, name, nodes=None):
        found = self.find(role, name, nodes)
        check(len(found) == 1, f"expected one {role} named {name!r} on the accessibility bus, found {len(found)}")
        return found[0]

    def wait_node(self, role, name, timeout=15, what=None):
        return wait_until(lambda: (self.find(role, name) or [None])[0], timeout,
                          what or f"a {role} named {name!r} on the accessibility bus", interval=0.2)

    def node(self, path):
        return self.request(do="node", app=self.app_name, path=path)

    def action(self, node, action):
        return self.request(do="action", app=self.app_name, path=node["path"], action=action)

    def set_text(self, node, text):
        return self.request(do="set_text", app=self.app_name, path=node["path"], text=text)

    def events(self):
        return self.request(do="events")
