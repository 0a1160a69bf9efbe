"""A Session: one case's own Xvfb (with openbox, or another window manager, where one
matters) that runs a copy of the program from a temporary folder, so that its
ranking file lands there, and drives it through the X server alone: keys and
clicks by XTest (xdotool), titles, hints and geometry by xprop and xwininfo, pixels
by a screenshot of the root window (xwd). Every process it starts is stopped by its
process group when the case ends, also when the case fails."""

import os
import re
import shutil
import subprocess
import tempfile

from buses import start_session_bus
from checks import CaseFailure, check, wait_until
from clicks import pointer_clicks
from images import XwdImage
from processes import child_setup, reported_line, stop_group
from xauthority import authority_file

SCREEN_W, SCREEN_H = 1024, 768
RANK_FILE = "tilrnk"


class Session:
    """One case's X server, window manager and program, all stopped on exit."""

    def __init__(self, program):
        self.dir = tempfile.mkdtemp(prefix="tilvaro-display-")
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        # In a folder of its own, so that nothing beside it looks like an installation.
        os.mkdir(os.path.join(self.dir, "game"))
        self.program = os.path.join(self.dir, "game", "tilvaro")
        shutil.copy2(program, self.program)
        self.processes = []
        self.display = None
        # The program sees a plain desktop session: no platform forced by the
        # test environment, no display until a server is started, and English
        # (C.UTF-8, with no list of languages before it) unless a case says otherwise.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LD_PRELOAD", "LANGUAGE")
                    and not k.startswith("FAKETIME")}
        self.env.update(HOME=self.dir, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
        self.app = None
        self.app_files = []
        self.app_out = os.path.join(self.dir, "stdout")
        self.app_err = os.path.join(self.dir, "stderr")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            stop_group(process)
        for f in self.app_files:
            f.close()
        shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _spawn(self, argv, env=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw):
        process = subprocess.Popen(argv, env=env or self.env, cwd=self.dir, stdin=subprocess.DEVNULL,
                                   stdout=stdout, stderr=stderr, start_new_session=True,
                                   preexec_fn=child_setup, **kw)
        self.processes.append(process)
        return process

    def tool(self, *argv, check_rc=True):
        """Runs an X client tool against this session's display and returns its output."""
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=20)
        if check_rc and result.returncode != 0:
            raise CaseFailure(f"{' '.join(argv)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout

    # -- servers

    def start_x(self, window_manager=False):
        """Starts Xvfb, and a window manager: openbox for True, or another by name
        (see start_window_manager). The server lets in only the clients that hold
        this run's cookie, which XAUTHORITY gives the session's."""
        authority = authority_file()
        number = reported_line(["Xvfb", "-noreset", "-nolisten", "tcp", "-auth", authority, "-displayfd", "{fd}",
                                "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24"], self._spawn, "Xvfb's display number")
        self.display = ":" + number
        self.env.update(DISPLAY=self.display, XAUTHORITY=authority)
        if window_manager and window_manager not in (True, "openbox"):
            start_window_manager(self, window_manager)
        elif window_manager:
            # A window mapped while openbox is still starting can stay unmanaged
            # and unmapped: wait for the command that it runs once it is ready.
            ready = os.path.join(self.dir, "openbox-ready")
            self._spawn(["openbox", "--sm-disable", "--startup", f"touch {ready}"])
            wait_until(lambda: os.path.exists(ready), 15, "openbox to finish starting")

    def start_program(self, extra_env=None, command=None):
        """Starts the program, or a command that runs it (command, a list)."""
        env = dict(self.env, **(extra_env or {}))
        self.app_files = [open(self.app_out, "wb"), open(self.app_err, "wb")]
        self.app = self._spawn(command or [self.program], env=env, stdout=self.app_files[0],
                               stderr=self.app_files[1])
        return self.app

    def wait_exit(self, timeout):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise CaseFailure(f"the program was still running {timeout} s later")

    def stderr_lines(self):
        with open(self.app_err, "rb") as f:
            return f.read().decode(errors="replace").splitlines()

    def rank_files(self):
        """Every ranking file in this session's folder, the program's home included."""
        return [os.path.join(folder, RANK_FILE) for folder, _, files in os.walk(self.dir) if RANK_FILE in files]

    # -- windows

    def program_windows(self):
        """The program's mapped top-level windows."""
        check(self.app.poll() is None, f"the program ended with exit code {self.app.returncode}")
        out = self.tool("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), check_rc=False)
        return [int(w) for w in out.split()]

    def wait_window(self, title=None, exclude=(), timeout=15):
        """The program's first mapped top-level window that is not in exclude (and has title)."""
        def probe():
            for wid in self.program_windows():
                if wid not in exclude and (title is None or self.title(wid) == title):
                    return wid
            return None
        try:
            return wait_until(probe, timeout, f"a window titled {title!r}" if title else "a new window")
        except CaseFailure as error:
            raise CaseFailure(f"{error}\n{self.describe()}") from None

    def describe(self):
        """What the screen and the program show, for a failure's message."""
        tree = self.tool("xwininfo", "-root", "-children", check_rc=False).decode(errors="replace")
        lines = [line.strip() for line in tree.splitlines() if line.strip().startswith("0x")]
        state = "running" if self.app.poll() is None else f"exit code {self.app.returncode}"
        return (f"  program: pid {self.app.pid}, {state}\n"
                f"  its stderr: {self.stderr_lines()[-5:]}\n"
                f"  top-level windows: {lines}")

    def prop(self, wid, name):
        """The text of one property as xprop shows it, without its name; '' when unset."""
        out = self.tool("xprop", "-id", str(wid), name).decode("utf-8", errors="replace")
        _, sep, value = out.partition("=")
        if not sep:
            _, sep, value = out.partition(":")  # WM_NORMAL_HINTS lists its fields below a colon
        return value.strip() if sep and "not found" not in out and "no such atom" not in out else ""

    def title(self, wid):
        """The window's title, from _NET_WM_NAME or else WM_NAME."""
        for name in ("_NET_WM_NAME", "WM_NAME"):
            value = self.prop(wid, name)
            if value.startswith('"'):
                return decode_xprop_string(value)
        return None

    def geometry(self, wid):
        """Absolute x, y, width and height of a window."""
        out = self.tool("xwininfo", "-id", str(wid)).decode()
        field = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def frame_extents(self, wid):
        """Left, right, top and bottom of the frame the window manager put around a window."""
        value = self.prop(wid, "_NET_FRAME_EXTENTS")
        numbers = [int(n) for n in re.findall(r"\d+", value)]
        return tuple(numbers) if len(numbers) == 4 else None

    def focused(self):
        out = self.tool("xdotool", "getwindowfocus", check_rc=False).split()
        return int(out[0]) if out and out[0].isdigit() else None

    # -- input

    def key(self, name):
        self.tool("xdotool", "key", name)

    def click(self, x, y):
        self.tool("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def clicks(self, points):
        """Clicks at each point in turn, in one go, each once the one before it has
        reached the program (see pointer_clicks: a click sent earlier can land elsewhere)."""
        pointer_clicks(self.display, points)

    # -- pixels

    def screenshot(self):
        return XwdImage(self.tool("xwd", "-root", "-silent"))


def decode_xprop_string(value):
    """The text of a quoted xprop value; octal escapes are the bytes of a UTF-8 text."""
    inner = value.strip()[1:-1]
    raw = bytearray()
    i = 0
    while i < len(inner):
        c = inner[i]
        if c == "\\" and i + 1 < len(inner):
            octal = re.match(r"[0-7]{3}", inner[i + 1:])
            if octal:
                raw.append(int(octal.group(0), 8))
                i += 4
                continue
            raw += inner[i + 1].encode()
            i += 2
            continue
        raw += c.encode()
        i += 1
    return raw.decode("utf-8", errors="replace")


WINDOW_MANAGERS = {
    # Honours the Motif hints and lists the allowed actions; reads its settings over D-Bus.
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
}


def start_window_manager(session, name):
    """Starts a window manager on the session's display and waits until it has taken
    the screen (named its check window on the root window, as EWMH asks)."""
    check(name in WINDOW_MANAGERS, f"no window manager {name!r}; known: {', '.join(WINDOW_MANAGERS)}")
    start_session_bus(session)
    session._spawn(WINDOW_MANAGERS[name])

    def managing():
        root = session.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_rc=False).decode()
        found = re.search(r"window id # (0x[0-9a-fA-F]+)", root)
        return found and session.title(int(found.group(1), 16))
    wait_until(managing, 15, f"{name} to take the screen")


def net_wm_icons(session, wid):
    """The pictures of a window's _NET_WM_ICON: a list of (width, height, ARGB values)."""
    out = session.tool("xprop", "-id", str(wid), "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+",
                       "_NET_WM_ICON").decode()
    values = [int(v) for v in re.findall(r"\d+", out.partition("=")[2])]
    icons = []
    while len(values) >= 2:
        width, height = values[:2]
        check(width * height <= len(values) - 2, f"_NET_WM_ICON is cut short in a {width} x {height} picture")
        icons.append((width, height, values[2:2 + width * height]))
        values = values[2 + width * height:]
    return icons


def unused_display():
    """A display number that no server answers and no lock file claims."""
    for number in range(417, 1000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise CaseFailure("no free display number")
