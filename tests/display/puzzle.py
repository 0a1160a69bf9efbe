"""The puzzle as a case knows it beforehand: the deal of the first Start under a
frozen wall clock (from the helper program tests/display/dealt.cpp, path in
TILVARO_DEALT), a solver and single slides to check the board against, and the
clock's text in tenths."""

import glob
import heapq
import os
import subprocess

from checks import CaseFailure, check
from main_window import AQUA, FUCHSIA, INFO_TIP, LIME, YELLOW, board_colours, wait_screen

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


def libfaketime():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1"))
    check(found, "libfaketime is not installed")
    return found[0]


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


def tenths(clock_text):
    hours, minutes, seconds, tenth = (int(part) for part in clock_text.split(":"))
    return ((hours * 60 + minutes) * 60 + seconds) * 10 + tenth
