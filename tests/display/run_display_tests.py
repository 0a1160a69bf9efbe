#!/usr/bin/env python3
"""Plays the built program on a real X server and checks it from outside.

Each case starts its own Xvfb (and openbox where a window manager matters),
runs a copy of the program from a temporary folder, so that its ranking file
lands there, and drives it through the X server alone: keys and clicks by
XTest (xdotool), titles, hints and geometry by xprop and xwininfo, pixels by a
screenshot of the root window (xwd). Every process it starts is stopped by its
process group when the case ends, also when the case fails.

The Top-10 case learns the deal from a helper program (tests/display/dealt.cpp,
path in TILVARO_DEALT) run under the same frozen wall clock as the game.

Usage: run_display_tests.py PROGRAM [CASE ...]   (no CASE: all of them)
"""

import ctypes
import glob
import heapq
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
import time
import traceback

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
        read_end, write_end = os.pipe()
        xvfb = self._spawn(["Xvfb", "-noreset", "-nolisten", "tcp", "-displayfd", str(write_end),
                            "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        try:
            while not number.endswith(b"\n"):
                readable, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
                check(readable, "Xvfb did not report its display number within 15 s")
                chunk = os.read(read_end, 16)
                check(chunk, f"Xvfb ended before it reported its display (exit code {xvfb.poll()})")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        if window_manager:
            # A window mapped while openbox is still starting can stay unmanaged
            # and unmapped: wait for the command that it runs once it is ready.
            ready = os.path.join(self.dir, "openbox-ready")
            self._spawn(["openbox", "--sm-disable", "--startup", f"touch {ready}"])
            wait_until(lambda: os.path.exists(ready), 15, "openbox to finish starting")

    def start_program(self, extra_env=None):
        env = dict(self.env, **(extra_env or {}))
        self.app_files = [open(self.app_out, "wb"), open(self.app_err, "wb")]
        self.app = self._spawn([self.program], env=env, stdout=self.app_files[0], stderr=self.app_files[1])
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
        """Clicks at each point in turn, in one go: the server takes them in order,
        a little apart (xdotool's default is a tenth of a second after each click)."""
        argv = ["xdotool"]
        for x, y in points:
            argv += ["mousemove", str(x), str(y), "click", "--delay", "20", "1"]
        self.tool(*argv)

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
    CASES[function.__name__] = function
    return function


@case
def startup(program):
    """Title, client size, fixed size hints, no maximise, the frame centred on the screen."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        wid = start_main_window(s)
        check(s.title(wid) == TITLE, f"title {s.title(wid)!r}, not {TITLE!r}")

        _, _, width, height = s.geometry(wid)
        check((width, height) == (CLIENT_W, CLIENT_H),
              f"client area {width} x {height}, not {CLIENT_W} x {CLIENT_H}")

        hints = s.prop(wid, "WM_NORMAL_HINTS")
        size = f"{CLIENT_W} by {CLIENT_H}"
        check(f"minimum size: {size}" in hints and f"maximum size: {size}" in hints,
              f"size hints do not fix the size at {size}: {hints!r}")

        actions = wait_until(lambda: s.prop(wid, "_NET_WM_ALLOWED_ACTIONS"), 10,
                             "the window manager to list the allowed actions")
        check("_NET_WM_ACTION_MAXIMIZE" not in actions,
              f"the window manager offers to maximise the fixed-size window: {actions}")
        # Openbox draws its maximise button whatever the window asks for; most
        # other window managers follow the Motif hints, so the window must ask there.
        motif = s.prop(wid, "_MOTIF_WM_HINTS")
        check(not offers_maximise(motif),
              f"the window asks the window manager for a maximise button or function: "
              f"_MOTIF_WM_HINTS = {motif or 'not set'}")

        def frame_centred():
            extents = s.frame_extents(wid)
            if extents is None:
                return None
            left, right, top, bottom = extents
            x, y, w, h = s.geometry(wid)
            frame = (x - left, y - top, w + left + right, h + top + bottom)
            centre = ((SCREEN_W - frame[2]) / 2, (SCREEN_H - frame[3]) / 2)
            off = (frame[0] - centre[0], frame[1] - centre[1])
            frame_centred.last = f"frame {frame[2]} x {frame[3]} at {frame[0]},{frame[1]}; " \
                                 f"centred it would be at {centre[0]:g},{centre[1]:g}"
            return abs(off[0]) <= 2 and abs(off[1]) <= 2
        frame_centred.last = "no frame extents"
        try:
            wait_until(frame_centred, 3, "the window frame to be centred on the screen")
        except CaseFailure:
            raise CaseFailure(f"the window is not centred with its frame: {frame_centred.last}")


@case
def game(program):
    """Enter starts a game, a click slides a tile, the clock counts, Exit ends the program."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        wid = start_main_window(s)
        wait_focus(s, wid)
        client = s.geometry(wid)
        before = wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10,
                             "the board to be drawn")
        clock_before = clock_pixels(before, client)

        s.key("Return")  # the focus starts on Start
        started = wait_screen(s, lambda image: clock_pixels(image, client) != clock_before, 5,
                              "the clock to start counting after Enter")

        colours = board_colours(started, client)
        check(colours[(4, 4)] == INFO_TIP,
              f"the gap should show the board's background {INFO_TIP}, shows {colours[(4, 4)]}")
        tiles = [colours[(r, c)] for r in range(1, 5) for c in range(1, 5) if (r, c) != (4, 4)]
        counts = {colour: tiles.count(colour) for colour in (LIME, YELLOW, AQUA, FUCHSIA)}
        check(counts == {LIME: 4, YELLOW: 4, AQUA: 4, FUCHSIA: 3},
              f"the dealt tiles should be 4 lime, 4 yellow, 4 aqua and 3 fuchsia, "
              f"they are {sorted(set(tiles))} with counts {list(counts.values())}")

        # The tile left of the gap always slides into it.
        moved = colours[(4, 3)]
        s.click(*cell_centre(client, 4, 3))
        after = board_colours(wait_screen(s, lambda image: board_colours(image, client)[(4, 3)] == INFO_TIP, 5,
                                          "the clicked tile to leave its cell"), client)
        check(after[(4, 4)] == moved,
              f"the slid tile should show its colour {moved} in the old gap, shows {after[(4, 4)]}")
        for cell in colours:
            if cell not in ((4, 3), (4, 4)):
                check(after[cell] == colours[cell], f"cell {cell} changed from {colours[cell]} to {after[cell]}")

        first = clock_pixels(s.screenshot(), client)
        time.sleep(1.0)
        check(clock_pixels(s.screenshot(), client) != first, "the clock text did not change in a second")

        s.click(client[0] + EXIT_BUTTON[0], client[1] + EXIT_BUTTON[1])
        code = s.wait_exit(10)
        check(code == 0, f"Exit ended the program with exit code {code}, not 0")
        check(not s.rank_files(), f"Exit left a ranking file behind: {s.rank_files()}")


def libfaketime():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1"))
    check(found, "libfaketime is not installed")
    return found[0]


@case
def ten_hours(program):
    """A fast fake clock reaches ten hours: the box is titled エラー, OK ends the program cleanly."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        # Both the wall clock and the monotonic clock run 10000 times fast:
        # ten hours of play pass in under four seconds.
        s.start_program({"LD_PRELOAD": libfaketime(), "FAKETIME": "+0 x10000",
                         "FAKETIME_DONT_FAKE_MONOTONIC": "0"})
        wid = s.wait_window(TITLE)
        wait_focus(s, wid)
        s.key("Return")
        box = s.wait_window(exclude=(wid,), timeout=40)
        title = wait_until(lambda: s.title(box), 5, "the box's title")
        check(title == "エラー", f"the ten-hour box is titled {title!r}, not 'エラー'")

        wait_until(lambda: s.focused() == box, 10, "the box to have the keyboard focus")
        s.key("Return")
        code = s.wait_exit(10)
        check(code == 0, f"dismissing the ten-hour box ended the program with exit code {code}, not 0")
        check(not s.rank_files(), f"the ten-hour stop left a ranking file behind: {s.rank_files()}")


def unused_display():
    """A display number that no server answers and no lock file claims."""
    for number in range(417, 1000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise CaseFailure("no free display number")


@case
def no_display(program):
    """No display, or one that no server answers: one line on stderr, exit code 1, no crash."""
    for label, display in (("without DISPLAY", None), ("with a stale DISPLAY", unused_display())):
        with Session(program) as s:
            s.start_program({"DISPLAY": display} if display else {})
            code = s.wait_exit(20)
            lines = s.stderr_lines()
            check(code >= 0, f"{label}: the program was killed by signal {-code}; stderr: {lines}")
            check(code == 1, f"{label}: exit code {code}, not 1; stderr: {lines}")
            check(len(lines) == 1 and lines[0].strip(),
                  f"{label}: stderr should be one line, it is {len(lines)}: {lines}")
            if display:
                check(display in lines[0], f"{label}: the message does not name {display}: {lines[0]!r}")


# ---- A known deal and its solution --------------------------------------------------

# Start seeds the deal from the time of day. With the wall clock frozen (and the
# monotonic clock, which the game's clock reads, left alone) every Start deals the
# same board, in the helper program as in the game.
FROZEN_WALL_CLOCK = {"FAKETIME": "2026-01-01 00:00:00", "FAKETIME_DONT_FAKE_MONOTONIC": "1"}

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


@case
def top10(program):
    """A game solved by clicks: its time takes rank 1, the typed name and the time are saved."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        deal = known_deal(s, program)
        clicks = solve(deal)

        s.start_program(frozen_wall_clock())
        wid = s.wait_window(TITLE)
        wait_focus(s, wid)
        client = s.geometry(wid)
        before = wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10,
                             "the board to be drawn")
        clock_before = clock_pixels(before, client)
        s.key("Return")
        wait_screen(s, lambda image: clock_pixels(image, client) != clock_before, 5,
                    "the clock to start counting after Enter")
        started = time.monotonic()
        wait_board(s, client, deal, "Start under the frozen wall clock deals the helper's board")

        # Clicks on the tile beside the gap, in batches checked on the screen;
        # the last click, which solves the board, goes alone.
        board = deal
        done = 0
        before_last = clicks[:-1]
        for batch in [before_last[i:i + 8] for i in range(0, len(before_last), 8)] + [clicks[-1:]]:
            others = [w for w in s.program_windows() if w != wid]
            check(not others, f"after {done} of {len(clicks)} clicks, before the board was solved, "
                              f"windows titled {[s.title(w) for w in others]} opened")
            s.clicks([cell_centre(client, cell // 4 + 1, cell % 4 + 1) for cell in batch])
            for cell in batch:
                board = slide(board, cell)
            done += len(batch)
            if board != SOLVED:
                wait_board(s, client, board, f"after {done} of {len(clicks)} clicks")
        check(board == SOLVED, f"the clicks end at {board}, not solved")

        dialog = s.wait_window(exclude=(wid,), timeout=10)
        finished = time.monotonic()
        title = wait_until(lambda: s.title(dialog), 5, "the dialog's title")
        check(title == TOP10_TITLE, f"the finish opened a window titled {title!r}, not {TOP10_TITLE!r}")
        check(s.frame_extents(dialog) in (None, (0, 0, 0, 0)),
              f"the Top-10 dialog has a frame: {s.frame_extents(dialog)}")
        x, y, w, h = s.geometry(dialog)
        left, right, top, bottom = wait_until(lambda: s.frame_extents(wid), 5, "the main window's frame extents")
        main = (client[0] - left, client[1] - top, client[2] + left + right, client[3] + top + bottom)
        off = (x + w / 2 - (main[0] + main[2] / 2), y + h / 2 - (main[1] + main[3] / 2))
        check(abs(off[0]) <= 1 and abs(off[1]) <= 1,
              f"the dialog ({w} x {h} at {x},{y}) is not centred on the main window's frame {main}")

        wait_until(lambda: s.focused() == dialog, 10, "the dialog to have the keyboard focus")
        s.tool("xdotool", "type", "--delay", "30", "Ann")
        s.click(x + TOP10_OK[0], y + TOP10_OK[1])
        wait_until(lambda: dialog not in s.program_windows(), 5, "OK to close the dialog")

        # The finished board stays, its clock stopped.
        image = wait_board(s, client, SOLVED, "the finished board after OK")
        time.sleep(0.5)
        check(clock_pixels(s.screenshot(), client) == clock_pixels(image, client),
              "the clock still counts after the finish")

        files = s.rank_files()
        expected_file = os.path.join(s.dir, "game", RANK_FILE)
        check(files == [expected_file], f"the ranking file should be {expected_file} alone, found {files}")
        with open(expected_file, "rb") as f:
            data = f.read()
        lines = data.split(b"\r\n")
        check(len(lines) == 21 and lines[-1] == b"",
              f"the ranking file should be 20 lines, each ending in CR LF: {data!r}")
        check(lines[0] == scramble("Ann"), f"line 1 should be the scrambled name 'Ann': {lines[0]!r}")
        clock_text = unscramble(lines[1])
        check(re.fullmatch(r"\d:\d\d:\d\d:\d", clock_text),
              f"line 2 should be a scrambled clock text, it reads {clock_text!r}")
        played = finished - started
        check(0 < tenths(clock_text) <= 10 * played + 5,
              f"the saved time {clock_text} does not fit a game of {played:.1f} s")
        rest = [scramble("Nothing"), scramble("9:59:59:9")] * 9
        for n, (line, want) in enumerate(zip(lines[2:20], rest), start=3):
            check(line == want, f"line {n} should be {unscramble(want)!r} scrambled: {line!r}")

        # Top10 shows the table again; OK only closes it.
        s.click(client[0] + TOP10_BUTTON[0], client[1] + TOP10_BUTTON[1])
        again = s.wait_window(TOP10_TITLE, exclude=(wid,), timeout=10)
        x, y, _, _ = s.geometry(again)
        s.click(x + TOP10_OK[0], y + TOP10_OK[1])
        wait_until(lambda: again not in s.program_windows(), 5, "OK to close the Top-10 dialog")
        with open(expected_file, "rb") as f:
            check(f.read() == data, "looking at the Top 10 changed the ranking file")

        s.click(client[0] + EXIT_BUTTON[0], client[1] + EXIT_BUTTON[1])
        code = s.wait_exit(10)
        check(code == 0, f"Exit ended the program with exit code {code}, not 0")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    program = os.path.abspath(argv[1])
    names = argv[2:] or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        print(f"unknown cases: {', '.join(unknown)}; known: {', '.join(CASES)}", file=sys.stderr)
        return 2
    # ctest's timeout sends SIGTERM first: stop the servers on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    passed = failed = 0
    for name in names:
        started = time.monotonic()
        try:
            CASES[name](program)
        except CaseFailure as error:
            failed += 1
            print(f"FAIL {name}: {error}", flush=True)
        except Exception:
            failed += 1
            print(f"FAIL {name}: error in the runner\n{traceback.format_exc()}", flush=True)
        else:
            passed += 1
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
