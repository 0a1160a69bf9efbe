"""What the display cases share: a Session with its own Xvfb (and openbox where a
window manager matters) that runs a copy of the program from a temporary folder,
so that its ranking file lands there, and drives it through the X server alone:
keys and clicks by XTest (xdotool), titles, hints and geometry by xprop and
xwininfo, pixels by a screenshot of the root window (xwd). Every process it
starts is stopped by its process group when the case ends, also when the case
fails.

A case is a function of the built program's path, registered with @case in a
module cases_*.py beside this one; run_display_tests.py runs them.

The Top-10 case learns the deal from a helper program (tests/display/dealt.cpp,
path in TILVARO_DEALT) run under the same frozen wall clock as the game.
"""

import ctypes
import glob
import heapq
import json
import os
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import zlib
import time

SCREEN_W, SCREEN_H = 1024, 768
TITLE = "Tilvaro"
CLIENT_W, CLIENT_H = 244, 279

# Layout of the main window, in client coordinates.
BOARD_X, BOARD_Y = 0, 36            # the board area below the top bar
CELL, CELL_OFFSET = 60, 2           # cells sit 2 pixels inside the board area
CLOCK = (46, 10, 67, 16)            # the clock label: x, y, width, height
EXIT_BUTTON = (202 + 20, 1 + 17)    # the centre of Exit
TOP10_BUTTON = (120 + 20, 1 + 8)    # the centre of Top10

TOP10_TITLE = "TOP 10"
TOP10_OK = (165 + 25, 260 + 12)     # the centre of the dialog's OK, in dialog coordinates

LIME, YELLOW, AQUA, FUCHSIA = (0, 255, 0), (255, 255, 0), (0, 255, 255), (255, 0, 255)
INFO_TIP = (255, 255, 225)          # the board area's background, seen in the gap

RANK_FILE = "tilrnk"


class CaseFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def wait_until(probe, timeout, what, interval=0.05):
    """Calls probe() until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except CaseFailure as error:
            last = error
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise CaseFailure(f"timed out after {timeout} s waiting for {what} (last: {last!r})")
        time.sleep(interval)


# ---- Processes ---------------------------------------------------------------

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _child_setup():
    # Die with the runner, however it ends, and leave no core file behind.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def reported_line(argv, spawn, what):
    """Starts a server that writes one line (its display, its address) to a descriptor
    given on its command line as {fd}, and returns that line, within 15 s."""
    read_end, write_end = os.pipe()
    process = spawn([arg.format(fd=write_end) for arg in argv], pass_fds=(write_end,))
    os.close(write_end)
    line = b""
    deadline = time.monotonic() + 15
    try:
        while not line.endswith(b"\n"):
            readable, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            check(readable, f"{what} was not reported within 15 s")
            chunk = os.read(read_end, 256)
            check(chunk, f"the server ended before it reported {what} (exit code {process.poll()})")
            line += chunk
    finally:
        os.close(read_end)
    return line.decode().strip()


def stop_group(process, grace=2.0):
    """Stops a process started in a session of its own, with everything it started."""
    if process.poll() is None:
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                break
            try:
                process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                pass
    # Anything left in the group after its leader ended.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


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
        # test environment, no display until a server is started.
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LD_PRELOAD")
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
                                   preexec_fn=_child_setup, **kw)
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
        (see start_window_manager)."""
        number = reported_line(["Xvfb", "-noreset", "-nolisten", "tcp", "-displayfd", "{fd}",
                                "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24"], self._spawn, "Xvfb's display number")
        self.display = ":" + number
        self.env["DISPLAY"] = self.display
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


class XwdImage:
    """A screenshot in X Window Dump form, read for its RGB pixels."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        (header_size, version, pixmap_format, depth, width, height, _xoffset, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask,
         blue_mask, _bits_rgb, _entries, ncolors) = fields[:20]
        check(version == 7 and pixmap_format == 2 and bits_per_pixel in (24, 32),
              f"unexpected screenshot format: version {version}, format {pixmap_format}, "
              f"{bits_per_pixel} bits per pixel")
        self.width, self.height, self.stride = width, height, bytes_per_line
        self.masks = (red_mask, green_mask, blue_mask)
        self.bytes_per_pixel = bits_per_pixel // 8
        self.order = "little" if byte_order == 0 else "big"
        self.pixels = data[header_size + 12 * ncolors:]
        check(len(self.pixels) >= height * bytes_per_line, "the screenshot is cut short")

    def rgb(self, x, y):
        start = y * self.stride + self.bytes_per_pixel * x
        value = int.from_bytes(self.pixels[start:start + self.bytes_per_pixel], self.order)
        channel = lambda mask: (value & mask) >> ((mask & -mask).bit_length() - 1)
        return tuple(channel(mask) for mask in self.masks)

    def region(self, x, y, w, h):
        return [self.rgb(x + i, y + j) for j in range(h) for i in range(w)]


# ---- The main window seen from outside ------------------------------------------

def cell_point(client, row, column):
    """A point inside cell (row, column), clear of its bevel and its number."""
    x, y = client[0], client[1]
    return (x + BOARD_X + CELL_OFFSET + CELL * (column - 1) + 8,
            y + BOARD_Y + CELL_OFFSET + CELL * (row - 1) + 8)


def cell_centre(client, row, column):
    x, y = client[0], client[1]
    return (x + BOARD_X + CELL_OFFSET + CELL * (column - 1) + CELL // 2,
            y + BOARD_Y + CELL_OFFSET + CELL * (row - 1) + CELL // 2)


def board_colours(image, client):
    return {(r, c): image.rgb(*cell_point(client, r, c)) for r in range(1, 5) for c in range(1, 5)}


def clock_pixels(image, client):
    x, y, w, h = CLOCK
    return image.region(client[0] + x, client[1] + y, w, h)


MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1 << 0, 1 << 1
MWM_ALL, MWM_FUNC_MAXIMIZE, MWM_DECOR_MAXIMIZE = 1 << 0, 1 << 4, 1 << 6


def offers_maximise(motif_hints):
    """Whether Motif window manager hints, as xprop shows them, leave maximising on."""
    values = [int(v, 0) for v in re.findall(r"0x[0-9a-fA-F]+|\d+", motif_hints)]
    if len(values) < 3:
        return True  # no hints: the window manager's defaults, maximise included
    flags, functions, decorations = values[:3]

    def offered(field_flag, value, bit):
        if not flags & field_flag:
            return True
        # With the "all" bit set the other bits name what is taken away.
        return bool(value & bit) != bool(value & MWM_ALL)
    return offered(MWM_HINTS_FUNCTIONS, functions, MWM_FUNC_MAXIMIZE) or \
        offered(MWM_HINTS_DECORATIONS, decorations, MWM_DECOR_MAXIMIZE)


def start_main_window(session, timeout=15):
    """Starts the program and waits until its main window is mapped; returns the window."""
    session.start_program()
    return session.wait_window(TITLE, timeout=timeout)


def wait_screen(session, test, timeout, what):
    """The first screenshot for which test(screenshot) holds."""
    def probe():
        image = session.screenshot()
        return image if test(image) else None
    return wait_until(probe, timeout, what)


def wait_focus(session, wid):
    wait_until(lambda: session.focused() == wid, 10, "the main window to have the keyboard focus")


# ---- Cases --------------------------------------------------------------------------

CASES = {}


def case(function):
    # A second case of the same name would hide the first from every run.
    if function.__name__ in CASES:
        raise ValueError(f"two display cases are named {function.__name__}")
    CASES[function.__name__] = function
    return function


def libfaketime():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1"))
    check(found, "libfaketime is not installed")
    return found[0]


def unused_display():
    """A display number that no server answers and no lock file claims."""
    for number in range(417, 1000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise CaseFailure("no free display number")


# ---- A known deal and its solution --------------------------------------------------

# Start seeds the deal from the time of day. With the wall clock frozen (and the
# monotonic clock, which the game's clock reads, left alone) every Start deals the
# same board, in the helper program as in the game.
FROZEN_WALL_CLOCK = {"FAKETIME": "2026-01-01 00:00:00", "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                     "NO_FAKE_STAT": "1"}
# NO_FAKE_STAT: file times stay real under a faked clock. With faked ones the
# font configuration takes its caches for stale and, run as root, writes them
# again with the faked times: every later program on the machine then reads all
# its fonts anew at start-up, until one run without the fake writes them back.

SOLVED = tuple(range(1, 16)) + (0,)  # row-major tile numbers, 0 for the gap
NEIGHBOURS = [tuple(j for j in (i - 4, i + 4, i - 1 if i % 4 else -1, i + 1 if i % 4 != 3 else -1)
                    if 0 <= j < 16) for i in range(16)]


def frozen_wall_clock():
    return dict(FROZEN_WALL_CLOCK, LD_PRELOAD=libfaketime())


def known_deal(session, program):
    """The board that the game's first Start deals under the frozen wall clock."""
    helper = os.path.abspath(os.environ.get("TILVARO_DEALT") or
                             os.path.join(os.path.dirname(program), "..", "tests", "display_dealt"))
    check(os.access(helper, os.X_OK), f"the deal helper {helper} is not built (set TILVARO_DEALT)")
    env = dict(session.env, QT_QPA_PLATFORM="offscreen", **frozen_wall_clock())
    env.pop("DISPLAY", None)
    deals = []
    for _ in range(2):
        result = subprocess.run([helper], env=env, cwd=session.dir, capture_output=True, timeout=30)
        check(result.returncode == 0, f"the deal helper failed with exit code {result.returncode}: "
                                      f"{result.stderr.decode(errors='replace').strip()}")
        deals.append(result.stdout.decode().split())
    check(deals[0] == deals[1], f"two Starts under a frozen wall clock dealt {deals[0]} and {deals[1]}")
    board = tuple(0 if caption == "-" else int(caption) for caption in deals[0])
    check(sorted(board) == list(range(16)), f"the helper printed no board: {deals[0]}")
    inversions = sum(a > b for i, a in enumerate(board[:15]) for b in board[i + 1:15])
    check(board[15] == 0 and inversions % 2 == 0,
          f"the deal {board} cannot be solved: the gap must be in the last cell and the tiles an even permutation")
    return board


def tile_colour(tile):
    return INFO_TIP if tile == 0 else (LIME, YELLOW, AQUA, FUCHSIA)[(tile - 1) // 4]


def colours_of(board):
    return {(i // 4 + 1, i % 4 + 1): tile_colour(tile) for i, tile in enumerate(board)}


def estimate(board):
    """Manhattan distance plus linear conflicts: never more than the moves left."""
    total = 0
    lines = [[] for _ in range(8)]  # the goal columns of the tiles in their goal row, then rows by column
    for i, tile in enumerate(board):
        if tile:
            r, c, goal_r, goal_c = i // 4, i % 4, (tile - 1) // 4, (tile - 1) % 4
            total += abs(r - goal_r) + abs(c - goal_c)
            if r == goal_r:
                lines[r].append(goal_c)
            if c == goal_c:
                lines[4 + c].append(goal_r)
    for line in lines:
        # Tiles of one line in the wrong order: all but the longest ordered run
        # must step out of the line and back.
        if len(line) > 1:
            longest = [1] * len(line)
            for a in range(len(line)):
                for b in range(a):
                    if line[b] < line[a]:
                        longest[a] = max(longest[a], longest[b] + 1)
            total += 2 * (len(line) - max(longest))
    return total


def solve(board, weight=3, max_nodes=200000):
    """The cells to click, in order, to solve board: weighted A*, short but not shortest."""
    seen = {board: None}
    heap = [(weight * estimate(board), 0, board, board.index(0))]
    expanded = 0
    while heap:
        _, moves, state, gap = heapq.heappop(heap)
        if state == SOLVED:
            clicks = []
            while seen[state] is not None:
                state, cell = seen[state]
                clicks.append(cell)
            return clicks[::-1]
        expanded += 1
        check(expanded <= max_nodes, f"no solution of {board} found in {max_nodes} positions")
        for cell in NEIGHBOURS[gap]:
            following = list(state)
            following[gap], following[cell] = state[cell], 0
            following = tuple(following)
            if following not in seen:
                seen[following] = (state, cell)
                heapq.heappush(heap, (moves + 1 + weight * estimate(following), moves + 1, following, cell))
    raise CaseFailure(f"{board} cannot be solved")


def slide(board, cell):
    following = list(board)
    gap = board.index(0)
    check(cell in NEIGHBOURS[gap], f"cell {cell} is not beside the gap of {board}")
    following[gap], following[cell] = board[cell], 0
    return tuple(following)


def wait_board(session, client, board, what, timeout=5):
    """Waits until the cells show the colours of board; fails naming the cells that differ."""
    expected = colours_of(board)
    try:
        return wait_screen(session, lambda image: board_colours(image, client) == expected, timeout, what)
    except CaseFailure:
        seen = board_colours(session.screenshot(), client)
        wrong = {cell: seen[cell] for cell in expected if seen[cell] != expected[cell]}
        raise CaseFailure(f"{what}: the board should show {board}; cells that differ (row, column): colour "
                          f"{wrong}") from None


def scramble(text):
    return bytes((byte + k) % 256 for k, byte in enumerate(text.encode(), start=1))


def unscramble(data):
    return bytes((byte - k) % 256 for k, byte in enumerate(data, start=1)).decode(errors="replace")


def tenths(clock_text):
    hours, minutes, seconds, tenth = (int(part) for part in clock_text.split(":"))
    return ((hours * 60 + minutes) * 60 + seconds) * 10 + tenth


# ---- A private session bus -----------------------------------------------------------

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
                                        start_new_session=True, preexec_fn=_child_setup)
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

    def request(self, timeout=20, **request):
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

# ---- Other desktops: another window manager, a Wayland compositor, pictures ----------

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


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


class Pixels:
    """An RGB picture read from a file: the same rgb() and region() as a screenshot."""

    def __init__(self, width, height, rgb_bytes):
        self.width, self.height, self.data = width, height, rgb_bytes
        check(len(rgb_bytes) >= 3 * width * height, "the picture is cut short")

    def rgb(self, x, y):
        start = 3 * (y * self.width + x)
        return tuple(self.data[start:start + 3])

    def region(self, x, y, w, h):
        return [self.rgb(x + i, y + j) for j in range(h) for i in range(w)]


def read_png(path):
    """A non-interlaced 8-bit PNG (grey, RGB, palette, with or without alpha), as RGB
    on black where it is transparent."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    chunks, pos = {}, 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    check(depth == 8 and interlace == 0 and colour in (0, 2, 3, 4, 6),
          f"{path}: a PNG of depth {depth}, colour type {colour}, interlace {interlace} is not read here")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    palette = chunks.get(b"PLTE", [b""])[0]
    alphas = chunks.get(b"tRNS", [b""])[0]
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if colour == 3:
                index = px[0]
                value, alpha = palette[3 * index:3 * index + 3], alphas[index] if index < len(alphas) else 255
            else:
                value = px[:3] if colour in (2, 6) else bytes([px[0]] * 3)
                alpha = px[-1] if colour in (4, 6) else 255
            rgb += bytes(v * alpha // 255 for v in value)
    return Pixels(width, height, bytes(rgb))


def read_jpeg(path):
    """A JPEG decoded by libjpeg's own djpeg, the library that the program decodes with."""
    result = subprocess.run(["djpeg", "-pnm", path], capture_output=True, timeout=20)
    check(result.returncode == 0, f"djpeg {path} failed: {result.stderr.decode(errors='replace').strip()}")
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", result.stdout)
    check(header, f"djpeg gave no colour picture for {path}")
    return Pixels(int(header.group(1)), int(header.group(2)), result.stdout[header.end():])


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


def argb_to_rgb(value):
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def differences(seen, expected):
    """The largest and the mean difference of any colour channel between two pixel lists."""
    deltas = [abs(a - b) for p, q in zip(seen, expected) for a, b in zip(p, q)]
    return max(deltas), sum(deltas) / len(deltas)


# -- A Wayland compositor: weston on its headless backend, drawn by its CPU renderer

def start_weston(session, width=SCREEN_W, height=SCREEN_H):
    """Starts weston with no display of its own, its desktop shell and the debug
    protocol (for its screenshooter and scene graph), and gives the session's
    programs its socket. No X server: programs must speak Wayland."""
    socket = "wayland-tilvaro"
    session._spawn(["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={width}",
                    f"--height={height}", f"--socket={socket}", "--no-config", "--debug",
                    "--idle-time=0", f"--log={os.path.join(session.dir, 'weston.log')}"])
    session.env["WAYLAND_DISPLAY"] = socket
    session.env.pop("DISPLAY", None)
    path = os.path.join(session.env["XDG_RUNTIME_DIR"], socket)
    wait_until(lambda: os.path.exists(path) and weston_debug(session, "scene-graph"), 15,
               "weston to open its socket and answer")


def weston_debug(session, stream):
    """One debug stream of weston, read once (the scene graph ends by itself)."""
    result = subprocess.run(["weston-debug", stream], env=session.env, capture_output=True, timeout=20)
    return result.stdout.decode(errors="replace") if result.returncode == 0 else ""


def weston_protocol_log(session):
    """Starts recording every client's protocol requests; returns the log's path."""
    path = os.path.join(session.dir, "protocol.log")
    session._spawn(["weston-debug", "proto", "-o", path])
    wait_until(lambda: os.path.exists(path), 10, "weston's protocol log to open")
    return path


def weston_toplevels(session):
    """weston's top-level windows, each a dict of title, app_id, pid and x, y, w, h."""
    windows = []
    graph = weston_debug(session, "scene-graph")
    for match in re.finditer(r"role xdg_toplevel, PID (\d+), [^\n]*top-level window '([^']*)'(?: of ([^,]+))?"
                             r", [^\n]*\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", graph):
        pid, title, app_id, x1, y1, x2, y2 = match.groups()
        x1, y1, x2, y2 = int(x1), int(y1), int(x2), int(y2)
        windows.append(dict(pid=int(pid), title=title, app_id=app_id, x=x1, y=y1, w=x2 - x1, h=y2 - y1))
    return windows


def weston_screenshot(session):
    """The whole output as weston's screenshooter saves it."""
    folder = tempfile.mkdtemp(prefix="shot-", dir=session.dir)
    try:
        # The shot is taken at the output's next repaint: now and then one waits for
        # a repaint that does not come, and a second try gets it.
        for _ in range(3):
            try:
                subprocess.run(["weston-screenshooter"], env=session.env, cwd=folder, capture_output=True,
                               timeout=10, start_new_session=True)
            except subprocess.TimeoutExpired:
                continue
            shots = glob.glob(os.path.join(folder, "*.png"))
            if shots:
                return read_png(shots[0])
        raise CaseFailure("weston's screenshooter saved no picture in three tries")
    finally:
        shutil.rmtree(folder, ignore_errors=True)



# ---- Clicks in a batch -----------------------------------------------------------------
#
# A window manager that focuses a window on a click (openbox does) grabs the button on
# it synchronously: the server freezes pointer input at the press until the window
# manager has focused and raised the window and sends the click on. The server then
# hands out the events frozen meanwhile at the pointer's position of that moment, not
# where they were made: clicks sent in one go behind a late answer all land where the
# last of them points (xdotool's warps and XTest motion alike). On a busy machine the
# window manager answers late, and a batch of clicks ends on one cell. So each click
# goes only once no client holds the pointer any more: the one before it has been
# handed to the program where it was made.

_XLIB = None
_GRAB_SUCCESS, _GRAB_MODE_ASYNC = 0, 1


def _xlib():
    global _XLIB
    if _XLIB is None:
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst = ctypes.CDLL("libXtst.so.6")
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        _XLIB = (x11, xtst)
    return _XLIB


def _window_under_pointer(x11, dpy):
    window = x11.XDefaultRootWindow(dpy)
    child, ignored, number = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_int()
    while x11.XQueryPointer(dpy, window, ctypes.byref(ignored), ctypes.byref(child), ctypes.byref(number),
                            ctypes.byref(number), ctypes.byref(number), ctypes.byref(number),
                            ctypes.byref(ctypes.c_uint())) and child.value:
        window = child.value
    return window


def _wait_pointer_free(x11, dpy, timeout):
    """Waits until no client holds the pointer: a grab of our own succeeds, and ends at
    once. It grabs the window under the pointer, so that no window sees the pointer
    leave and come back."""
    deadline = time.monotonic() + timeout
    while x11.XGrabPointer(dpy, _window_under_pointer(x11, dpy), 0, 0, _GRAB_MODE_ASYNC, _GRAB_MODE_ASYNC,
                           0, 0, 0) != _GRAB_SUCCESS:
        check(time.monotonic() < deadline, f"the pointer was still held by a client after {timeout} s")
        time.sleep(0.005)
    x11.XUngrabPointer(dpy, 0)


def pointer_clicks(display, points, button=1, timeout=15):
    """Clicks at each point in turn as a mouse does (a motion there, a press, a release),
    each once the click before it has reached its window; returns when the last has."""
    x11, xtst = _xlib()
    dpy = x11.XOpenDisplay(display.encode())
    check(dpy, f"cannot open the display {display}")
    try:
        for x, y in points:
            _wait_pointer_free(x11, dpy, timeout)
            xtst.XTestFakeMotionEvent(dpy, -1, x, y, 0)
            xtst.XTestFakeButtonEvent(dpy, button, 1, 0)
            x11.XSync(dpy, 0)
            time.sleep(0.01)
            xtst.XTestFakeButtonEvent(dpy, button, 0, 0)
        _wait_pointer_free(x11, dpy, timeout)
        x11.XSync(dpy, 0)
    finally:
        x11.XCloseDisplay(dpy)
