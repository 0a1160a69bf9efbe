"""The game on other desktops than openbox on X: under xfwm4, which follows the Motif
hints and lists the allowed actions; natively on a Wayland compositor (weston); its
icon as the window system receives it; and its logo on a screen of twice the density."""

import os
import re

from buses import AtSpiClient, start_accessibility_bus
from checks import CaseFailure, case, check, wait_until
from images import RESOURCES, argb_to_rgb, differences, read_jpeg, read_png
from main_window import CLIENT_H, CLIENT_W, TITLE, board_colours, start_main_window, wait_screen
from puzzle import SOLVED, colours_of
from session import Session, net_wm_icons
from weston import start_weston, weston_protocol_log, weston_screenshot, weston_toplevels

import cases_window

INF_BUTTON = (120 + 20, 17 + 8)    # the centre of Inf, in client coordinates
LOGO = (94, 136, 60, 30)           # the information dialog's logo: x, y, width, height
INF_TITLE = "Inf..."

# On Wayland the program draws the window's frame: 4 pixels at the sides and the
# bottom, 23 at the top, around the client area; the game's outer size.
FRAME_LEFT, FRAME_TOP = 4, 23
OUTER_W, OUTER_H = 252, 306
FACE = (212, 208, 200)             # the button face, of the frame's buttons


@case
def startup_xfwm4(program):
    """The start-up case under xfwm4, a window manager that draws a maximise button
    unless the window's Motif hints or size hints take it away."""
    cases_window.startup(program, window_manager="xfwm4")


@case
def window_icon(program):
    """_NET_WM_ICON holds the 32- and the 64-pixel pictures, each as it is drawn."""
    with Session(program) as s:
        s.start_x()
        wid = start_main_window(s)
        icons = wait_until(lambda: net_wm_icons(s, wid), 10, "the window's _NET_WM_ICON")
        sizes = sorted((width, height) for width, height, _ in icons)
        check(sizes == [(32, 32), (64, 64)], f"_NET_WM_ICON holds pictures of {sizes}, not 32 x 32 and 64 x 64")
        for width, height, values in icons:
            name = "tilvaro.png" if width == 32 else "tilvaro@2x.png"
            # Opaque pictures: the alpha byte is left aside.
            seen = [argb_to_rgb(value) for value in values]
            expected = read_png(os.path.join(RESOURCES, name)).region(0, 0, width, height)
            wrong = sum(a != b for a, b in zip(seen, expected))
            check(not wrong, f"the {width} x {height} picture of _NET_WM_ICON differs from {name} "
                             f"in {wrong} of {width * height} pixels")


@case
def logo_double_density(program):
    """At twice the density (QT_SCALE_FACTOR=2) the information dialog draws the logo's
    120 x 60 rendering pixel for pixel, not the 60 x 30 one enlarged."""
    with Session(program) as s:
        s.start_x()
        s.start_program({"QT_SCALE_FACTOR": "2"})
        wid = s.wait_window(TITLE)
        client = s.geometry(wid)
        check(client[2:] == (2 * CLIENT_W, 2 * CLIENT_H),
              f"at scale 2 the client area is {client[2]} x {client[3]}, not {2 * CLIENT_W} x {2 * CLIENT_H}")
        s.click(client[0] + 2 * INF_BUTTON[0], client[1] + 2 * INF_BUTTON[1])
        dialog = s.wait_window(INF_TITLE, exclude=(wid,))
        x, y, _, _ = s.geometry(dialog)

        fine = read_jpeg(os.path.join(RESOURCES, "logo@2x.jpg"))
        lx, ly, lw, lh = LOGO
        check((fine.width, fine.height) == (2 * lw, 2 * lh),
              f"logo@2x.jpg is {fine.width} x {fine.height}, not {2 * lw} x {2 * lh}")
        expected = fine.region(0, 0, 2 * lw, 2 * lh)

        def logo(image):
            return image.region(x + 2 * lx, y + 2 * ly, 2 * lw, 2 * lh)
        try:
            wait_screen(s, lambda image: differences(logo(image), expected)[1] < 1, 5,
                        "the logo's finer picture in the dialog")
        except CaseFailure:
            largest, mean = differences(logo(s.screenshot()), expected)
            raise CaseFailure(f"the logo drawn at scale 2 is not logo@2x.jpg: its pixels differ by {mean:.1f} "
                              f"on average and by up to {largest} (the 60 x 30 picture enlarged?)") from None


@case
def wayland(program):
    """Natively on weston's headless backend: the window comes titled "Tilvaro", at the
    game's size and fixed, with a title bar that offers minimise and close alone; the
    board shows; nothing is printed; Exit, pressed over the accessibility bus (weston
    has no input here), ends the program cleanly."""
    with Session(program) as s:
        start_accessibility_bus(s)
        start_weston(s)
        protocol = weston_protocol_log(s)
        s.start_program()

        def window():
            check(s.app.poll() is None, f"the program ended with exit code {s.app.returncode}: {s.stderr_lines()}")
            return next((w for w in weston_toplevels(s) if w["pid"] == s.app.pid), None)
        found = wait_until(window, 20, "the program's window on weston")
        check(found["title"] == TITLE, f"the window is titled {found['title']!r}, not {TITLE!r}")
        check(found["app_id"] == "org.example.Tilvaro",
              f"the window names the desktop entry {found['app_id']!r}, not org.example.Tilvaro")
        check((found["w"], found["h"]) == (OUTER_W, OUTER_H),
              f"the window is {found['w']} x {found['h']}, not the game's {OUTER_W} x {OUTER_H}: "
              f"a frame drawn by the toolkit?")
        with open(protocol, errors="replace") as f:
            requests = f.read()
        for request in ("set_min_size", "set_max_size"):
            check(re.search(rf"xdg_toplevel@\d+\.{request}\({OUTER_W}, {OUTER_H}\)", requests),
                  f"the window does not tell weston {request}({OUTER_W}, {OUTER_H}): it could be resized")

        x, y = found["x"], found["y"]
        client = (x + FRAME_LEFT, y + FRAME_TOP)

        def board_shown():
            shot = weston_screenshot(s)
            return shot if board_colours(shot, client) == colours_of(SOLVED) else None
        image = wait_until(board_shown, 15, "the board in solved order on weston's screen")

        # Along a line through the title bar's buttons, above their glyphs: each
        # button is one stretch of button face; the toolkit's title bar is one long one.
        bar_row = y + 4 + 2 + 2
        stretches, run = [], 0
        for px in range(x + 4, x + OUTER_W - 4):
            if image.rgb(px, bar_row) == FACE:
                run += 1
            else:
                stretches, run = stretches + ([run] if run else []), 0
        stretches += [run] if run else []
        check(len(stretches) == 2 and all(8 <= n <= 16 for n in stretches),
              f"the title bar should hold two buttons, minimise and close; stretches of button face "
              f"along it: {stretches}")
        accessible = AtSpiClient(s)
        exit_button = accessible.wait_node("push button", "Exit")
        buttons = [node["name"] for node in accessible.find("push button")]
        check("Minimise" in buttons and "Close" in buttons and not any("maxim" in b.lower() for b in buttons),
              f"the window's buttons over the accessibility bus: {buttons}")

        accessible.action(exit_button, "Press")
        code = s.wait_exit(10)
        check(code == 0, f"Exit ended the program with exit code {code}, not 0")
        printed = s.stderr_lines() + open(s.app_out, errors="replace").read().splitlines()
        check(not printed, f"the program printed: {printed}")
