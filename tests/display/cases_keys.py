"""A player without a mouse: a whole game by the arrow keys, a record saved by
keys, and the Top 10 and the information dialog opened and left by keys alone,
all under a window manager on a real X server, checked on the screen and in the
ranking file."""

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)

INFO_TITLE = "Inf..."

# The arrow that slides the tile at `cell` into the gap beside it.
ARROW_FOR = {1: "Left", -1: "Right", 4: "Up", -4: "Down"}


def arrows_for(deal):
    """The arrow keys that solve the known deal, and the boards they pass."""
    cells = solve(deal)
    keys = [ARROW_FOR[cell - gap] for gap, cell in zip([deal.index(0)] + cells[:-1], cells)]
    return keys, cells


def start_by_keys(s, program):
    """The program under a window manager and a frozen wall clock, its window
    focused; returns the window, its client area and the deal Start will make."""
    s.start_x(window_manager=True)
    deal = known_deal(s, program)
    s.start_program(frozen_wall_clock())
    wid = s.wait_window(TITLE)
    wait_focus(s, wid)
    client = s.geometry(wid)
    wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10, "the board to be drawn")
    return wid, client, deal


def open_dialog(s, wid, title, what):
    dialog = s.wait_window(exclude=(wid,), timeout=10)
    seen = wait_until(lambda: s.title(dialog), 5, f"the title of {what}")
    check(seen == title, f"{what} opened a window titled {seen!r}, not {title!r}")
    wait_until(lambda: s.focused() == dialog, 10, f"{what} to have the keyboard focus")
    return dialog


def still_open(s, dialog, what):
    time.sleep(0.5)  # long enough for the key to have reached the program
    check(dialog in s.program_windows(), f"{what} closed the dialog")


def wait_closed(s, dialog, what):
    wait_until(lambda: dialog not in s.program_windows(), 5, what)


@case
def keys_record(program):
    """Space starts, the arrows solve, the name is typed, Esc leaves nothing, and
    Enter in the name field saves as OK does (the keypad's, as a player of the
    keypad presses it)."""
    with Session(program) as s:
        wid, client, deal = start_by_keys(s, program)
        keys, cells = arrows_for(deal)

        s.key("space")  # the focus starts on Start
        wait_board(s, client, deal, "Space on Start deals the helper's board", timeout=15)
        board = deal
        *before_last, solving = keys
        for batch in [before_last[i:i + 8] for i in range(0, len(before_last), 8)]:
            s.tool("xdotool", "key", "--delay", "40", *batch)
            for _ in batch:
                board = slide(board, cells.pop(0))
            wait_board(s, client, board, "while solving by the arrow keys", timeout=15)
        s.key(solving)
        dialog = open_dialog(s, wid, TOP10_TITLE, "the finish")

        s.tool("xdotool", "type", "--delay", "40", "Ann")
        s.key("Escape")
        still_open(s, dialog, "Escape in the name field")
        check(not s.rank_files(), f"Esc in the name field saved the table: {s.rank_files()}")

        s.key("KP_Enter")
        wait_closed(s, dialog, "Enter in the name field to save and close the Top 10")
        files = s.rank_files()
        check(len(files) == 1, f"Enter should have saved one ranking file: {files}")
        name = read_values(files[0])[0]
        check(name == "Ann", f"the first record's name is {name!r}, not 'Ann'")


@case
def keys_dialogs(program):
    """The Top 10 view and the information dialog, each opened and left by keys alone."""
    with Session(program) as s:
        wid, client, _ = start_by_keys(s, program)

        # Start, Exit, then Top10: Enter opens the view; Tab after the ten names
        # reaches OK, and Enter presses it.
        s.tool("xdotool", "key", "--delay", "40", "Tab", "Tab", "Return")
        top10 = open_dialog(s, wid, TOP10_TITLE, "Enter on Top10")
        for key in ("Return", "Escape"):
            s.key(key)
            still_open(s, top10, f"{key} in the first name field")
        s.tool("xdotool", "key", "--delay", "40", *["Tab"] * 10)
        s.key("Return")
        wait_closed(s, top10, "Enter on OK to close the Top 10")
        wait_focus(s, wid)

        # Then Inf: its dialog opens with the focus on "×"; Esc leaves it open,
        # Space closes it.
        s.tool("xdotool", "key", "--delay", "40", "Tab", "space")
        info = open_dialog(s, wid, INFO_TITLE, "Space on Inf")
        s.key("Escape")
        still_open(s, info, "Escape in the information dialog")
        s.key("space")
        wait_closed(s, info, "Space on the focused \u00d7 to close the information dialog")
        check(not s.rank_files(), f"viewing saved a table: {s.rank_files()}")
