#!/usr/bin/env python3
"""The installed game as a player's desktop starts it, for the package's
autopkgtest (debian/tests/control): on an X server of its own, with a private
session bus and the accessibility bus on it, the program shows its window titled
"Tilvaro"; a game dealt by Start and solved by clicks saves a Top 10 into the
player's data folder; Exit ends the program with 0.

The deal is read over the accessibility bus, as a screen reader reads it, so no
helper built from the sources is needed. Uses the display tests' session and
helpers (tests/display).

Usage: installed_game.py [PROGRAM]   (default /usr/games/tilvaro)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "display"))

from display import *  # noqa: F401,F403,E402 (the shared session and helpers)
from cases_access import cells  # noqa: E402
from cases_records import read_table  # noqa: E402

PLAYER = "Autopkgtest"


def board_on_the_bus(client):
    """The cells' names read over the bus, as tile numbers with 0 for the gap."""
    return tuple(0 if node["name"] == "Gap" else int(node["name"]) for node in cells(client))


def settled_deal(client, seen=[]):
    """The dealt board, once two reads in a row give the same whole board. The
    bus client learns the sixteen names from as many change events, so a read
    taken while they arrive mixes the warm-up board with the deal."""
    board = board_on_the_bus(client)
    settled = board != SOLVED and sorted(board) == list(range(16)) and seen[-1:] == [board]
    seen.append(board)
    return board if settled else None


def main(program):
    check(os.access(program, os.X_OK), f"{program} is not installed")
    with Session(program) as s:
        # The installed program itself, not a copy in a folder of its own: it then
        # keeps its Top 10 in the player's data folder under the session's home.
        s.program = program
        s.env.pop("XDG_DATA_HOME", None)
        data_file = os.path.join(s.dir, ".local", "share", "tilvaro", RANK_FILE)

        s.start_x()
        start_accessibility_bus(s)
        client = AtSpiClient(s)
        s.start_program()
        wid = s.wait_window(TITLE)
        print(f"the window titled {TITLE!r} is shown")

        start = client.wait_node("push button", "Start", what="the program on the accessibility bus")
        client.action(start, "Press")
        deal = wait_until(lambda: settled_deal(client), 10, "Start to deal")
        clicks = solve(deal)
        print(f"dealt {deal}; solving it in {len(clicks)} clicks")

        client_area = s.geometry(wid)
        board = deal
        for batch in [clicks[i:i + 8] for i in range(0, len(clicks), 8)]:
            s.clicks([cell_centre(client_area, cell // 4 + 1, cell % 4 + 1) for cell in batch])
            for cell in batch:
                board = slide(board, cell)
            if board != SOLVED:
                wait_board(s, client_area, board, "while solving", timeout=15)

        dialog = s.wait_window(TOP10_TITLE, exclude=(wid,), timeout=10)
        wait_until(lambda: s.focused() == dialog, 5, "the Top-10 dialog to have the keyboard focus")
        s.tool("xdotool", "type", "--delay", "30", PLAYER)
        name = client.wait_node("text", "Name, rank 1")
        wait_until(lambda: client.node(name["path"]).get("text") == PLAYER, 5, f"{PLAYER!r} in the name field")
        client.action(client.one("push button", "OK"), "Press")
        wait_until(lambda: dialog not in s.program_windows(), 5, "OK to close the Top-10 dialog")

        check(s.rank_files() == [data_file], f"the Top 10 should be saved in {data_file} alone: {s.rank_files()}")
        table = read_table(data_file)
        check(table[0][0] == PLAYER and table[1:] == [("Nothing", "9:59:59:9")] * 9,
              f"the saved table should hold {PLAYER} at rank 1 alone: {table}")
        print(f"the Top 10 is saved in {data_file}: rank 1 {table[0][0]}, {table[0][1]}")

        s.click(client_area[0] + EXIT_BUTTON[0], client_area[1] + EXIT_BUTTON[1])
        code = s.wait_exit(10)
        check(code == 0, f"Exit ended the program with exit code {code}, not 0")
        print("Exit ended the program with 0")


if __name__ == "__main__":
    try:
        main(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "/usr/games/tilvaro")
    except CaseFailure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
    print("PASS: the installed game")
