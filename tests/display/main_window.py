"""The program's main window seen from outside: where its cells, clock and buttons
are, the colours of the tiles, and the waits on what the screen shows."""

import re

from checks import wait_until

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
FOCUS_FRAME = (10, 36, 106)         # the board's focus frame, in the highlight colour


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


def board_edge(image, client):
    """The two pixels at the middle of the board's left edge, where its focus frame lies."""
    return [image.rgb(client[0] + BOARD_X + i, client[1] + BOARD_Y + 120) for i in (0, 1)]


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
