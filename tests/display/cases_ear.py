"""The game by ear, timed: Orca on the session's buses, as in cases_orca, and the
seconds that its lines take to say, by espeak-ng at 175 words a minute (Orca's
default rate), the synthesizer a player hears them through. Each case checks a
goal: a move in 1.5 s, the finish with the keys that save it in 6 s, the whole
Top 10 in 15 s, a menu item in 1.5 s, and the information dialog whole."""

import math
import statistics
import wave

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)
from cases_orca import (ARROW_FOR, Orca, TIME, button, orcas_own, sentence, spoken_board, spoken_finish,
                        spoken_gap, spoken_move, spoken_tenths)

MOVE_SECONDS = 1.5
FINISH_SECONDS = 6
TABLE_SECONDS = 15
MENU_ITEM_SECONDS = 1.5
# The game's winning move comes this many seconds after the deal: "1 minute 24.7".
FINISH_AFTER = 84
# The game is told in English, whatever language the machine speaks.
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "", "LANGUAGE": ""}


def speech_seconds(line, rate=175):
    """How long espeak-ng takes to say the line, in seconds, until its last word
    ends: the silence that it writes after the line is not heard as speech."""
    check(shutil.which("espeak-ng"), "espeak-ng is not installed")
    with tempfile.NamedTemporaryFile(suffix=".wav") as out:
        subprocess.run(["espeak-ng", "-s", str(rate), "-w", out.name, line], check=True, capture_output=True)
        with wave.open(out.name) as sound:
            check(sound.getsampwidth() == 2 and sound.getnchannels() == 1, "espeak-ng wrote no 16-bit mono sound")
            rate_hz, frames = sound.getframerate(), sound.readframes(sound.getnframes())
    samples = struct.unpack(f"<{len(frames) // 2}h", frames)
    loud = [i for i in range(len(samples) - 1, -1, -1) if abs(samples[i]) > 327]  # 1 % of full scale
    return (loud[0] + 1) / rate_hz if loud else 0.0


def figure(name, seconds):
    """One figure for `make bench`, which runs these cases: "by-ear NAME: S s"."""
    print(f"  by-ear {name}: {seconds:.2f} s", flush=True)


def said_lines(orca, mark):
    """The lines spoken from mark on, without Orca's own (its echo of the keys)."""
    return [line for line in orca.spoken()[mark:] if not orcas_own(line)]


def told_until(orca, mark, wanted, what):
    """Waits for the line `wanted` and returns it with the lines said from mark up to
    it, and the seconds they take to say."""
    line = orca.wait_for(wanted, what=what)
    heard = said_lines(orca, mark)
    told = heard[:heard.index(line) + 1]
    return line, told, sum(map(speech_seconds, told))


# What one key in a dialog may cost: its line, said once.
DIALOG_KEY_SECONDS = 2.5


def one_line_for(s, orca, chord, wanted, what, spent):
    """Presses the keys of `chord` together and waits for the line `wanted`; then,
    after a second in which Orca may go on, checks that the key was told by that
    one line, once, in at most DIALOG_KEY_SECONDS. Adds the seconds to `spent`."""
    mark = orca.heard
    key_chord(s.display, *chord)
    orca.wait_for(wanted, what=what)
    time.sleep(1)
    heard = said_lines(orca, mark)
    seconds = sum(map(speech_seconds, heard))
    name = "+".join(chord)
    print(f"  {name}: {heard} in {seconds:.2f} s", flush=True)
    check(sum(1 for line in heard if wanted.fullmatch(line)) == 1 and seconds <= DIALOG_KEY_SECONDS,
          f"{name} should be told once, in at most {DIALOG_KEY_SECONDS} s: {heard} in {seconds:.2f} s")
    spent.append(seconds)


def started(s, program, extra_env=None):
    s.start_x(window_manager=True)
    start_accessibility_bus(s)
    orca = Orca(s)
    s.start_program(dict(ENGLISH, **(extra_env or {})))
    wid = s.wait_window(TITLE)
    wait_focus(s, wid)
    orca.wait_for(button("Start"), what="Orca to read the focus on Start")
    return orca, wid


@case
def ear_game(program):
    """A whole game by keys: each move's line in 1.5 s (median), the gap on request and
    after a blocked arrow, a stray Space that deals nothing, and the finish with the
    keys that save it in 6 s."""
    with Session(program) as s:
        deal = known_deal(s, program)
        s.start_x(window_manager=True)
        start_accessibility_bus(s)
        cells = solve(deal)
        keys = [ARROW_FOR[cell - gap] for gap, cell in zip([deal.index(0)] + cells[:-1], cells)]
        orca = Orca(s)
        s.start_program(dict(ENGLISH, **frozen_wall_clock()))
        wid = s.wait_window(TITLE)
        wait_focus(s, wid)
        orca.wait_for(button("Start"), what="Orca to read the focus on Start")

        s.key("space")
        dealt = time.monotonic()
        orca.wait_for(sentence("Board canvas."), what="the game to take the focus to the board")
        orca.wait_for("New game. " + spoken_board(deal))
        # Space and Enter on the board say where the gap is, and deal nothing; so does G.
        mark = orca.heard
        for key in ("space", "Return", "g"):
            s.key(key)
            orca.wait_for(spoken_gap(deal), what=f"{key} on the board to say where the gap is")
        s.key("Left")
        orca.wait_for(f"No tile right of the gap. {spoken_gap(deal)}", what="a blocked arrow to say the gap")
        check(not [line for line in said_lines(orca, mark) if line.startswith("New game")],
              f"a key on the board dealt again: {said_lines(orca, mark)}")

        board, gap, seconds = deal, deal.index(0), []
        for n, key in enumerate(keys, start=1):
            after = slide(board, gap + {"Left": 1, "Right": -1, "Up": 4, "Down": -4}[key])
            if after == SOLVED:
                # A game by ear takes minutes: the finish is told past the first
                # one, where the time takes the most words.
                time.sleep(max(0.0, dealt + FINISH_AFTER - time.monotonic()))
                winning_move = spoken_move(board, after)[0]
            s.key(key)
            if after != SOLVED:
                line = orca.wait_for(sentence(spoken_move(board, after)[0]), what=f"Orca to tell move {n} of {len(keys)}")
                seconds.append(speech_seconds(line))
            board, gap = after, after.index(0)
        median = statistics.median(seconds)
        print(f"  moves: {len(seconds)} lines, median {median:.2f} s, max {max(seconds):.2f} s of speech", flush=True)
        figure("move_median", median)
        figure("move_max", max(seconds))
        check(median <= MOVE_SECONDS, f"a move takes {median:.2f} s to say (median), more than {MOVE_SECONDS} s")

        # The finish: from the winning move until the player knows the time, the
        # rank and the keys that save it.
        mark = orca.heard
        finish, told, finish_seconds = told_until(orca, mark, spoken_finish(winning_move),
                                                  "Orca to tell the finish with the Top-10 dialog")
        print(f"  finish: {told} in {finish_seconds:.2f} s", flush=True)
        figure("finish", finish_seconds)
        check(finish_seconds <= FINISH_SECONDS, f"the finish takes {finish_seconds:.2f} s to say: {told}")
        check(sum(1 for line in orca.spoken() if "Rank 1 in" in line) == 1, "the finish was said more than once")

        # The save by OK, the other way than the finish says (which the Orca game
        # takes): a name, Shift+Tab to OK, Space. The empty
        # field is read as it is: the text the dialog's layout had before it was
        # filled is never told.
        orca.wait_for(sentence("Your new record."), what="Orca to read the name field")
        time.sleep(1)
        check(not [line for line in said_lines(orca, mark) if "Nothing" in line],
              f"Orca told the layout's text of the name field: {said_lines(orca, mark)}")
        s.tool("xdotool", "type", "--delay", "50", "Ann")
        orca.wait_for(re.compile("n ?"), what="Orca to echo the name typed")
        key_chord(s.display, "Shift_L", "Tab")
        orca.wait_for(button("OK"), what="Shift+Tab to reach OK")
        s.key("space")
        orca.wait_for("Saved: Ann, rank 1.", what="Orca to tell the save")
        files = s.rank_files()
        check(len(files) == 1, f"OK should have saved one ranking file: {files}")
        check(tenths(read_values(files[0])[1]) == spoken_tenths(re.search(TIME, finish)),
              "the record saved is not the time told")


@case
def ear_dialogs(program):
    """The Top 10 heard whole as it opens, in 15 s, rank 1 once, each entry visited in
    one line that says its rank once, and Esc there saying how to close it; the
    information dialog whole, and Esc, Tab and Shift+Tab there saying how to close
    it; each such key told by one line, once, in 2.5 s; the menu's items in
    English, each in 1.5 s, with nothing said between them."""
    with Session(program) as s:
        write_table(os.path.join(os.path.dirname(s.program), RANK_FILE), table_of(("Ann", "0:01:05:2")))
        orca, wid = started(s, program)

        # The Top 10: Tab twice and Space open it, and it is read in one line.
        s.tool("xdotool", "key", "--delay", "150", "Tab", "Tab")
        orca.wait_for(button("Top 10"), what="Orca to read Top10 by its English name")
        s.key("space")
        mark = orca.heard
        # The table after rank 1 with the dialog, then rank 1's field, which has the focus.
        orca.wait_for(re.compile(r"Top 10 dialog\.? Ranks 2 to 10: free\."), what="Orca to read the table as the view opens")
        entry1 = "Rank 1: Ann, 1 minute 5.2."
        _, told, table_seconds = told_until(orca, mark, re.compile(f".*{re.escape(entry1.removesuffix('.'))}.*"),
                                            "Orca to read rank 1's field, which has the focus")
        print(f"  the Top 10: {told} in {table_seconds:.2f} s, no key after it opened", flush=True)
        figure("top10", table_seconds)
        check(table_seconds <= TABLE_SECONDS, f"the Top 10 takes {table_seconds:.2f} s to hear: {told}")
        check(" ".join(told).count("Rank 1") == 1, f"rank 1 was said more than once as the view opened: {told}")
        # Each entry visited is one line that says its rank once: rank 1 as the view
        # opens, rank 2 by Tab, rank 1 again by Shift+Tab; then OK by Shift+Tab.
        visits = [(("Tab",), "Rank 2: free."), (("Shift_L", "Tab"), entry1)]
        told_at = [orca.heard - 1]
        for keys, entry in visits + [(("Shift_L", "Tab"), None)]:
            if keys:
                key_chord(s.display, *keys)
            wanted = button("OK") if entry is None else re.compile(f".*{re.escape(entry.removesuffix('.'))}.*")
            orca.wait_for(wanted, what=f"Orca to read {entry or 'OK'!r} after {'+'.join(keys) or 'the opening'}")
            told_at.append(orca.heard - 1)
        spoken = orca.spoken()
        visited = []
        for (_, entry), before, at, after in zip(visits, told_at, told_at[1:], told_at[2:]):
            heard = [line for line in spoken[before + 1:after] if not orcas_own(line)]
            check(heard == [spoken[at]] and spoken[at].lower().count("rank") == 1,
                  f"{entry!r} should be one line of Orca's with its rank once: {heard}")
            visited.append(speech_seconds(spoken[at]))
            print(f"  {entry!r} visited: {spoken[at]!r} in {visited[-1]:.2f} s", flush=True)
        figure("top10_entry_max", max(visited))
        # Esc closes nothing in the view: it says how the view closes, on OK and in a
        # field, once a key.
        keys_spent = []
        one_line_for(s, orca, ("Escape",), sentence("Press Space to close."), "Esc on OK to say how to close the view",
                     keys_spent)
        s.key("Tab")
        orca.wait_for(re.compile(f".*{re.escape(entry1.removesuffix('.'))}.*"), what="Tab from OK to rank 1")
        one_line_for(s, orca, ("Escape",), sentence("Tab to OK, then press Space to close."),
                     "Esc in the view to say how to close it", keys_spent)
        key_chord(s.display, "Shift_L", "Tab")
        orca.wait_for(button("OK"), what="Shift+Tab to reach OK in the view")
        s.key("space")
        orca.wait_for(button("Top 10"), what="the focus back on Top10")

        # The information dialog: every line on opening, then the way out.
        s.key("Tab")
        orca.wait_for(button("Information"), what="Orca to read Inf by its English name")
        mark = orca.heard
        s.key("space")
        orca.wait_for(button("Close"), what="Orca to read the way out")
        heard = said_lines(orca, mark)
        text = " ".join(heard)
        for line in ("Information dialog", "Tilvaro. Version 1.00.", "Copyright (C) 2026 Tilvaro developers.",
                     "Email tilvaro@example.org.", "URL https://tilvaro.example.org/."):
            # The period Orca may leave off a line's end.
            check(line.removesuffix(".") in text, f"Orca did not read {line!r} as the information dialog opened: {heard}")
        check(text.count("Copyright") == 1, f"Orca read the copyright line more than once: {heard}")
        print(f"  the information dialog: {heard} in {sum(map(speech_seconds, heard)):.2f} s", flush=True)
        figure("information", sum(map(speech_seconds, heard)))
        for chord in (("Escape",), ("Tab",), ("Shift_L", "Tab")):
            one_line_for(s, orca, chord, sentence("Press Space to close."),
                         f"{'+'.join(chord)} to say how to close the dialog", keys_spent)
        figure("dialog_key_max", max(keys_spent))
        s.key("space")
        orca.wait_for(button("Information"), what="the focus back on Inf")

        # The menu: each item by its English name, nothing said between them. Orca
        # 48 may still be saying the dialog's last lines: they are let end first.
        said_before = -1
        while said_before != len(orca.spoken()):
            said_before = len(orca.spoken())
            time.sleep(1)
        mark = len(orca.spoken())
        orca.heard = max(orca.heard, mark)
        key_chord(s.display, "Shift_L", "F10")
        items = ["Start.", "Show the Top 10.", "Information.", "Exit."]
        for n, item in enumerate(items):
            if n:
                s.key("Down")
            orca.wait_for(sentence(item), what=f"Orca to read the menu's item {item!r}")
        s.key("Escape")
        time.sleep(0.5)
        # From the first item on: a line of the dialog before may still be on its way.
        told = said_lines(orca, mark)
        told = told[next((i for i, line in enumerate(told) if sentence(items[0]).fullmatch(line)), 0):]
        check(len(told) >= len(items) and all(sentence(item).fullmatch(line) for item, line in zip(items, told)),
              f"Orca said more in the menu than its items: {told}")
        longest = max(map(speech_seconds, items))
        print(f"  the menu: {items}, the longest in {longest:.2f} s", flush=True)
        figure("menu_item_max", longest)
        check(longest <= MENU_ITEM_SECONDS, f"a menu item takes {longest:.2f} s to say")


def burst_lag(program, delay_ms, back_and_forth=26):
    """Seconds from the end of a burst of arrow keys, one every delay_ms, that
    solves the known deal, to Orca's telling of the finish, for `program`."""
    with Session(program) as s:
        deal = known_deal(s, program)
        orca, wid = started(s, program, frozen_wall_clock())
        cells = solve(deal)
        keys = ["Right", "Left"] * back_and_forth
        keys += [ARROW_FOR[cell - gap] for gap, cell in zip([deal.index(0)] + cells[:-1], cells)]
        s.key("space")
        orca.wait_for(re.compile("New game\\. .*"), what="Orca to tell the deal")
        s.tool("xdotool", "key", "--delay", str(delay_ms), *keys)
        sent = time.monotonic()
        orca.wait_for(re.compile(".*(Solved|Rank 1) in .*"), timeout=60, what=f"Orca to tell the finish after "
                                                                              f"{len(keys)} keys, one every {delay_ms} ms")
        lag = time.monotonic() - sent
        # Nothing of the game after the finish: only the name field, which has the focus.
        time.sleep(2)
        after = [line for line in said_lines(orca, orca.heard)
                 if not (line.startswith("Name, rank 1") or sentence("Your new record.").fullmatch(line))]
        check(not after, f"Orca told more of the game after the finish: {after}")
        return lag, len(keys)


@case
def ear_burst(program):
    """Orca keeps up with a burst of moves: the finish is heard after the fastest burst
    that xdotool sends, with nothing of the game after it, and after 66 keys a
    second it comes no later than the baseline program's (TILVARO_EAR_BASELINE,
    where given), measured in the same run."""
    lag, count = burst_lag(program, 0)
    print(f"  the finish heard {lag:.2f} s after a burst of {count} keys at once", flush=True)
    figure("burst_finish_lag", lag)
    baseline = os.environ.get("TILVARO_EAR_BASELINE")
    ours, theirs = [], []
    for _ in range(2 if baseline else 1):  # the best of two, in turn: other load on the machine comes and goes
        lag, count = burst_lag(program, 15)
        ours.append(lag)
        print(f"  the finish heard {lag:.2f} s after {count} keys at 66 a second", flush=True)
        if baseline:
            theirs.append(burst_lag(os.path.abspath(baseline), 15)[0])
            print(f"  the baseline {baseline}: {theirs[-1]:.2f} s", flush=True)
    figure("burst66_finish_lag", min(ours))
    if baseline:
        check(min(ours) <= min(theirs) + 0.25,
              f"Orca lags {min(ours):.2f} s after the burst, after the baseline {min(theirs):.2f} s")


# ---- The race: by ear against a mouse -----------------------------------------------
# The blind player's time is, for each key, the longer of what Orca says for it and
# a key press, plus the time from the winning key to the save told (the name
# typed, then Enter with what Orca says for it); the sighted
# player's, Fitts' law on the board's 60-pixel tiles for each click (one click
# slides a whole run of the gap's row or column), 0.2 s to see its result, then
# the name typed and a click on OK.
KEY_SECONDS = 0.25
SEE_SECONDS = 0.2
TILE = 60
# The goal is 1.0, which make bench reports as met or missed; the case holds what
# the keys reach, well under the 1.9 of one arrow a tile with its way said.
RACE_RATIO = 1.55
# Where the sighted player's pointer starts, and where OK lies from the name
# field it types in: Start's centre on the board's grid, and OK's distance and
# height in the Top 10.
START_AT = (181 - 2, 18 - 38)
OK_DISTANCE, OK_SIZE = math.hypot(190 - 100, 272 - 38), 25
# The rim of the board, the gap going round it from the bottom right corner:
# left along the bottom, up, right along the top, down.
RIM = [14, 13, 12, 8, 4, 0, 1, 2, 3, 7, 11, 15]


def fitts(distance, size=TILE):
    return 0.1 + 0.15 * math.log2(distance / size + 1)


def runs(gap, cells):
    """The moves as runs: consecutive cells the gap passes in one direction."""
    found = []
    for cell in cells:
        step = cell - gap
        if found and found[-1][1] == step:
            found[-1][2].append(cell)
        else:
            found.append((gap, step, [cell]))
        gap = cell
    return found


def keys_for(gap, cells):
    """The keys a player presses for the moves: Ctrl with the arrow for a run that
    reaches the edge, one arrow a tile otherwise; with the cells each key moves."""
    keys = []
    for start, step, run in runs(gap, cells):
        to_edge = {1: 3 - start % 4, -1: start % 4, 4: 3 - start // 4, -4: start // 4}[step]
        if len(run) > 1 and len(run) == to_edge:
            keys.append((("Control_L", ARROW_FOR[step]), run))
        else:
            keys.extend(((ARROW_FOR[step],), [cell]) for cell in run)
    return keys


def sighted_seconds(gap, cells):
    """The run-sliding mouse player: a click on the last cell of each run."""
    at, total = START_AT, 0.0
    for _, _, run in runs(gap, cells):
        cell = run[-1]
        target = (cell % 4 * TILE + TILE / 2, cell // 4 * TILE + TILE / 2)
        total += fitts(math.dist(at, target)) + SEE_SECONDS
        at = target
    return total + SEE_SECONDS + 3 * KEY_SECONDS + fitts(OK_DISTANCE, OK_SIZE) + SEE_SECONDS


def race_game(program, lead_laps):
    """Plays the known deal by keys with Orca: `lead_laps` rounds of the gap about
    the rim first, then the solver's moves. Returns the moves, the blind and the
    sighted player's seconds and the lines Orca said with their seconds."""
    with Session(program) as s:
        deal = known_deal(s, program)
        orca, wid = started(s, program, frozen_wall_clock())
        board, cells = deal, []
        for _ in range(lead_laps):
            for cell in RIM:
                board = slide(board, cell)
                cells.append(cell)
        cells += solve(board)
        keys = keys_for(deal.index(0), cells)
        s.key("space")
        orca.wait_for(re.compile("New game\\. .*"), what="Orca to tell the deal")
        board, blind, heard = deal, 0.0, []
        for n, (chord, moved) in enumerate(keys, start=1):
            after = board
            for cell in moved:
                after = slide(after, cell)
            mark = orca.heard
            key_chord(s.display, *chord)
            if after == SOLVED:
                finish, told, seconds = told_until(orca, mark, spoken_finish(spoken_move(board, after)[0]),
                                                   "Orca to tell the finish with the winning move")
            else:
                line, told, seconds = told_until(orca, mark, sentence(spoken_move(board, after)[0]),
                                                 f"Orca to tell key {n} of {len(keys)} ({'+'.join(chord)})")
            heard.append((told, seconds))
            blind += max(seconds, KEY_SECONDS)
            board = after
        # The save as the finish says: the name, then Enter. The name field, read
        # after the finish line, is not waited for: the typing cuts it.
        s.tool("xdotool", "type", "--delay", "50", "Ann")
        blind += 3 * KEY_SECONDS
        mark = orca.heard
        s.key("Return")
        _, told, _ = told_until(orca, mark, "Saved: Ann, rank 1.", "Orca to tell the save")
        told = [line for line in told
                if not (line.startswith("Name, rank 1") or sentence("Your new record.").fullmatch(line))]
        seconds = sum(map(speech_seconds, told))
        heard.append((told, seconds))
        blind += max(seconds, KEY_SECONDS)
        return len(cells), len(keys), blind, sighted_seconds(deal.index(0), cells), heard


@case
def ear_race(program):
    """The race on the known deal, a game of the solver's moves and one with four
    rounds of the rim before them, by keys and Orca against a mouse that slides
    whole runs: the times and their ratio, at most RACE_RATIO."""
    ratios = []
    for laps, name in ((0, "race_short"), (4, "race_long")):
        moves, keys, blind, sighted, heard = race_game(program, laps)
        ratio = blind / sighted
        print(f"  {name}: {moves} moves in {keys} keys; by ear {blind:.2f} s, by mouse {sighted:.2f} s, "
              f"{ratio:.2f} times", flush=True)
        # The whole short game as Orca told it, the long one's finish.
        for told, seconds in heard if not laps else heard[-4:]:
            print(f"    {told} in {seconds:.2f} s", flush=True)
        figure(f"{name}_ear", blind)
        figure(f"{name}_mouse", sighted)
        print(f"  by-ear {name}_ratio: {ratio:.2f} x", flush=True)
        ratios.append(ratio)
    check(max(ratios) <= RACE_RATIO, f"by ear the race takes {max(ratios):.2f} times as long as by mouse")
