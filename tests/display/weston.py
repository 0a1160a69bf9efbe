"""A Wayland compositor for a session: weston on its headless backend, drawn by its
CPU renderer, read through its debug protocol (scene graph, protocol log) and its
screenshooter."""

import glob
import os
import re
import shutil
import subprocess
import tempfile

from checks import CaseFailure, wait_until
from images import read_png
from session import SCREEN_H, SCREEN_W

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
    """weston's top-level windows, each a dict of title, app_id, pid and x, y, w, h.
    A view's line is "View 0 (role xdg_toplevel, PID 49, surface ID 3, top-level
    window 'T' of app, 0x…):" up to weston 14, "View 3-1-1 (role xdg_toplevel,
    PID 49, 'top-level window 'T' of app'):" in weston 16; its position follows."""
    windows = []
    graph = weston_debug(session, "scene-graph")
    for match in re.finditer(r"role xdg_toplevel, PID (\d+), [^\n]*?top-level window '([^'\n]*)'"
                             r"(?: of ([^,'\n]+))?[^\n]*\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)",
                             graph):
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
