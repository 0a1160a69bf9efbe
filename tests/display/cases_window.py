"""The main window and the Top 10 on a real X server: start-up, a short game, the
ten-hour stop, and a game solved by clicks up to its saved record. Start-ups
that fail are in cases_startup.py."""

import os
import re
import time

from checks import CaseFailure, case, check, wait_until
from main_window import (AQUA, CLIENT_H, CLIENT_W, EXIT_BUTTON, FOCUS_FRAME, FUCHSIA, INFO_TIP, LIME, TITLE,
                         TOP10_BUTTON, TOP10_OK, TOP10_TITLE, YELLOW, board_colours, board_edge, cell_centre,
                         clock_pixels, offers_maximise, start_main_window, wait_focus, wait_screen)
from puzzle import SOLVED, frozen_wall_clock, known_deal, libfaketime, slide, solve, tenths, wait_board
from rankfile import read_values, table_of
from session import RANK_FILE, SCREEN_H, SCREEN_W, Session


@case
def startup(program, window_manager=True):
    """Title, client size, fixed size hints, no maximise, the frame centred on the screen."""
    with Session(program) as s:
        s.start_x(window_manager=window_manager)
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


def drawn_board(s, wid):
    """The window's client area once its board is drawn, and the clock's pixels then."""
    client = s.geometry(wid)
    before = wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10,
                         "the board to be drawn")
    return client, clock_pixels(before, client)


@case
def game(program):
    """Enter starts a game, with the board framed as it takes the keys; a click slides a
    tile and hides the frame; the clock counts; Exit ends the program."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        wid = start_main_window(s)
        wait_focus(s, wid)
        client, clock_before = drawn_board(s, wid)
        unframed = board_edge(s.screenshot(), client)
        check(FOCUS_FRAME not in unframed, f"the board shows a focus frame before the game: {unframed}")

        s.key("Return")  # the focus starts on Start
        started = wait_screen(s, lambda image: clock_pixels(image, client) != clock_before, 5,
                              "the clock to start counting after Enter")
        wait_screen(s, lambda image: board_edge(image, client) == [FOCUS_FRAME] * 2, 5,
                    "the board to show its focus frame after Enter")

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
        wait_screen(s, lambda image: board_edge(image, client) == unframed, 5,
                    "the click to hide the board's focus frame")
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


@case
def menu_by_mouse(program):
    """A right-click opens the menu where it was made; a real click on its first item,
    スタート, closes it and starts a game (the clock counts)."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        wid = start_main_window(s)
        wait_focus(s, wid)
        client, clock_before = drawn_board(s, wid)

        at = (client[0] + CLIENT_W // 2, client[1] + CLIENT_H // 2)
        s.tool("xdotool", "mousemove", "--sync", str(at[0]), str(at[1]), "click", "3")
        menu = s.wait_window(exclude=(wid,), timeout=10)
        x, y, w, h = wait_until(lambda: s.geometry(menu), 5, "the menu's geometry")
        check(abs(x - at[0]) <= 2 and abs(y - at[1]) <= 2, f"the menu opened at {(x, y)}, not at the click {at}")
        # Four items and a separator: the first item's middle lies in the top ninth.
        s.click(x + w // 2, y + max(6, h // 9))
        wait_until(lambda: menu not in s.program_windows(), 5, "the click on スタート to close the menu")
        wait_screen(s, lambda image: clock_pixels(image, client) != clock_before, 5,
                    "the clock to start counting after スタート was clicked")


@case
def ten_hours(program):
    """A fast fake clock reaches ten hours: the box is titled エラー, OK ends the program cleanly."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        # Both the wall clock and the monotonic clock run 10000 times fast:
        # ten hours of play pass in under four seconds.
        s.start_program({"LD_PRELOAD": libfaketime(), "FAKETIME": "+0 x10000",
                         "FAKETIME_DONT_FAKE_MONOTONIC": "0", "NO_FAKE_STAT": "1"})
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
        client, clock_before = drawn_board(s, wid)
        # The game cannot have begun before Enter: from here to the dialog is the
        # longest it can have lasted, however slowly the screen is read meanwhile.
        started = time.monotonic()
        s.key("Return")
        wait_screen(s, lambda image: clock_pixels(image, client) != clock_before, 5,
                    "the clock to start counting after Enter")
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
        values = read_values(expected_file)
        check(values[0] == "Ann", f"line 1 should be the scrambled name 'Ann': {values[0]!r}")
        clock_text = values[1]
        check(re.fullmatch(r"\d:\d\d:\d\d:\d", clock_text),
              f"line 2 should be a scrambled clock text, it reads {clock_text!r}")
        played = finished - started
        check(0 < tenths(clock_text) <= 10 * played + 5,
              f"the saved time {clock_text} does not fit a game of {played:.1f} s")
        for n, (value, want) in enumerate(zip(values[2:], table_of()[2:]), start=3):
            check(value == want, f"line {n} should be {want!r} scrambled: {value!r}")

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
