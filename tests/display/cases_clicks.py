"""Clicks in a batch while the window manager is late to let them through, as on a
busy machine: each click still lands on the cell it was made on."""

import os
import signal
import threading

from checks import case
from main_window import INFO_TIP, TITLE, board_colours, cell_centre, wait_focus, wait_screen
from puzzle import frozen_wall_clock, known_deal, slide, solve, wait_board
from session import Session


@case
def clicks_behind_a_late_window_manager(program):
    """Eight moves clicked in one go while openbox holds the first click back for a
    second: the board shows all eight moves."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        deal = known_deal(s, program)
        moves = solve(deal)[:8]
        s.start_program(frozen_wall_clock())
        wid = s.wait_window(TITLE)
        wait_focus(s, wid)
        client = s.geometry(wid)
        wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10, "the board to be drawn")
        s.key("Return")
        wait_board(s, client, deal, "Start under the frozen wall clock deals the helper's board", timeout=15)

        # openbox takes every click on the window first and lets it through once it
        # has focused and raised the window: stopped, it answers a second late.
        openbox = next(p for p in s.processes if p.args[0] == "openbox")
        os.kill(openbox.pid, signal.SIGSTOP)
        resume = threading.Timer(1.0, os.kill, (openbox.pid, signal.SIGCONT))
        resume.start()
        try:
            s.clicks([cell_centre(client, cell // 4 + 1, cell % 4 + 1) for cell in moves])
        finally:
            resume.join()
        board = deal
        for cell in moves:
            board = slide(board, cell)
        wait_board(s, client, board, f"after the moves {moves} clicked in one go", timeout=15)
