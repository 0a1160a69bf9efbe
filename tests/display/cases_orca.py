"""The game played by ear: Debian's screen reader, Orca, runs on the session's own
buses with a private preferences folder, and its debug log records every line
it would speak (SPEECH OUTPUT). A game is played by keys from a known deal, and
each step is checked by what Orca says."""

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)

# Loaded by Orca from its preferences folder as it starts: every line it would
# speak goes to the debug log at once, and to no speech synthesizer.
ORCA_CUSTOMIZATIONS = """\
import orca.debug
import orca.settings

orca.settings.speechServerFactory = None
orca.settings.enableSound = False
orca.settings.enableBraille = False
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
"""

# "... - SPEECH OUTPUT: 'the line'{voice}", or [{voice}] after a review command.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?\[?\{.*\}\]?\s*$")

# The arrow that slides the tile at `cell` into the gap beside it.
ARROW_FOR = {1: "Left", -1: "Right", 4: "Up", -4: "Down"}


# The namespaces in which the case's Orca runs apart from the player's own.
APART = ["unshare", "--map-current-user", "--pid", "--mount-proc", "--kill-child", "--"]


class Orca:
    """Orca on a session's buses; spoken() gives the lines it has spoken so far.

    Orca refuses to start while another Orca of the same user runs (it looks for
    one among the processes it can see), and its --replace stops that one. The
    case's Orca runs in process and user namespaces of its own, where it sees no
    other Orca and none sees it: the player's own screen reader goes on, untouched.
    With apart=False it runs as a player's own would, beside the others; by
    default where_orca_runs() decides, or skips the case."""

    def __init__(self, session, apart=None):
        check(shutil.which("orca"), "orca is not installed")
        if apart is None:
            apart = where_orca_runs()
        check(not apart or shutil.which("unshare"), "unshare is not installed")
        prefs = os.path.join(session.dir, "orca-prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(ORCA_CUSTOMIZATIONS)
        self.log = os.path.join(session.dir, "orca-debug.log")
        self.out = open(os.path.join(session.dir, "orca.out"), "wb")
        session.app_files.append(self.out)
        command = ["orca", "--user-prefs", prefs, "--debug-file", self.log]
        if apart:
            command = APART + command
        self.process = session._spawn(command, stdout=self.out, stderr=self.out)
        self.heard = 0
        self._lines, self._read, self._partial, self._open = [], 0, b"", None
        self.wait_for("Screen reader on.", timeout=60)

    def spoken(self):
        """Every line spoken so far; the log is read on from where the last call stopped."""
        if os.path.exists(self.log):
            with open(self.log, "rb") as f:
                f.seek(self._read)
                chunk = f.read()
            self._read += len(chunk)
            *complete, self._partial = (self._partial + chunk).split(b"\n")
            for raw in complete:
                self._entry(raw.decode("utf-8", errors="replace"))
        return list(self._lines)

    def _entry(self, line):
        """Takes one line of the log: an entry SPEECH OUTPUT that the line does not
        end (Orca 51 writes some over several) goes on over the next lines."""
        if self._open:
            text, count = self._open
            line, count = text + " " + line.strip(), count + 1
        elif "SPEECH OUTPUT: '" in line:
            count = 0
        else:
            return
        found = SPEECH.search(line)
        if found:
            self._lines.append(found.group(1))
        self._open = (line, count) if not found and count < 20 else None

    def wait_for(self, wanted, timeout=15, what=None):
        """Waits for a line, after those already heard, that equals wanted (a text)
        or matches it (a compiled pattern); returns it, and the lines up to it
        count as heard."""
        def probe():
            lines = self.spoken()
            for i in range(self.heard, len(lines)):
                line = lines[i]
                if (wanted.fullmatch(line) if isinstance(wanted, re.Pattern) else line == wanted):
                    self.heard = i + 1
                    return line
            check(self.process.poll() is None, f"Orca ended with exit code {self.process.returncode}")
            return None
        try:
            return wait_until(probe, timeout, what or f"Orca to say {getattr(wanted, 'pattern', wanted)!r}")
        except CaseFailure as error:
            raise CaseFailure(f"{error}\n  Orca's last lines: {self.spoken()[-8:]}") from None

    def since(self, mark):
        return self.spoken()[mark:]


# ---- What a player hears of Orca's own words --------------------------------------
# Orca's words for what it reads change between releases: Orca 43 says "Start push
# button.", 48 "Start button.", 51 "Start button"; 43 calls the window "Tilvaro
# frame.", 51 "Tilvaro"; 43 says "statusbar.", 48 "status bar."; 51 adds "blank"
# to an empty field. A check states what
# the player must hear: the name, and the kind where it tells something.

def sentence(text):
    """The text, with or without the period Orca puts at its end."""
    return re.compile(re.escape(text.removesuffix(".")) + r"\.?")


def button(name):
    return re.compile(re.escape(name) + r" (?:push )?button\.?")


def window(title):
    return re.compile(re.escape(title) + r"(?: frame)?\.?")


def field(name, read_only=False):
    """A text field told by its name, as read only where it is, empty or not."""
    return re.compile(re.escape(name) + (" read only" if read_only else "") + r" text\.?(?: blank\.?)?")


def in_status_bar(line):
    """A line of the status bar as Orca reads it there: Orca 48 and later say the
    line's role first ("alert 6 down. …")."""
    return re.compile(r"(?:alert |notification )?" + re.escape(line.removesuffix(".")) + r"\.?")


# The keys the case presses, as Orca echoes them (a modifier pressed as a key of
# its own, as key_chord does, by its side).
KEY_ECHOES = {"space", "insert", "enter", "return", "tab", "escape", "left", "right", "up", "down", "t", "b",
              "shift", "left shift", "f10", "control", "left control", "ctrl", "left ctrl"}


def orcas_own(line):
    """Orca's echo of a key pressed (Orca 43's ends in a blank), or the default
    button that Orca 43 names after the status bar: lines of Orca's, not the game's."""
    return line.endswith(" ") or line.lower() in KEY_ECHOES or line.startswith("Default button is ")


def hears(lines, wanted):
    return any(wanted.fullmatch(line) for line in lines)


# ---- What the game says, written again from the outside ----------------------------

def spoken_board(board):
    return " ".join(f"Row {r + 1}: " + " ".join(str(t) if t else "gap" for t in board[4 * r:4 * r + 4]) + "."
                    for r in range(4))


def spoken_gap(board):
    gap = board.index(0)
    return f"Gap at row {gap // 4 + 1}, column {gap % 4 + 1}."


def spoken_move(before, after):
    """A move by a key, whose way the player chose: the tiles that moved alone, in
    reading order; and the gap's new place."""
    old, new = before.index(0), after.index(0)
    step = 1 if old // 4 == new // 4 else 4
    tiles = [str(after[i]) for i in range(min(old, new), max(old, new) + 1, step) if i != new]
    return " ".join(tiles), f"Gap at row {new // 4 + 1}, column {new % 4 + 1}."


def spoken_finish(winning_move):
    """The finish at rank 1 as the Top 10 opens, with the winning move first."""
    return re.compile(f"Top 10 dialog\\.? {re.escape(winning_move)}, Rank 1 in {TIME}, "
                      "name then Enter\\.")


# A time in words: "42.5 seconds", or past a minute "1 minute 5.2", "1 hour 0 minutes
# 3.4", the seconds without their unit.
TIME = (r"(?:(?:(?P<h>\d) hours? )?(?P<m>\d+) minutes? (?P<s>\d+)\.(?P<t>\d)"
        r"|(?P<s0>\d+)\.(?P<t0>\d) seconds)")


def spoken_tenths(match):
    hours, minutes = int(match.group("h") or 0), int(match.group("m") or 0)
    seconds, tenth = (match.group("s"), match.group("t")) if match.group("m") else (match.group("s0"), match.group("t0"))
    return ((hours * 60 + minutes) * 60 + int(seconds)) * 10 + int(tenth)


def users_orcas():
    """Every Orca process of this user, as Orca itself finds them: also one that has
    ended and is not yet reaped, as a case's Orca stopped at the end of the case
    before may stay for a moment. Orca refuses to start beside any of them."""
    out = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True).stdout
    return [int(pid) for pid in out.split()]


def players_orcas():
    """The Orcas that run for this user, once those that ended are gone."""
    wait_until(lambda: all(map(running, users_orcas())), 10, "an Orca that ended to be reaped")
    return [pid for pid in users_orcas() if running(pid)]


def where_orca_runs():
    """Whether a case's Orca runs apart from the player's own, in namespaces of its
    own (True), or as the user's only Orca (False) where the system refuses those
    namespaces, as a chroot or a container does; there the case is skipped while
    another Orca of the user runs. Every Orca case asks here."""
    why = refused(APART)
    if why:
        theirs = players_orcas()
        skip_unless(not theirs, f"another Orca of this user runs ({theirs}), and the case's Orca would need "
                                f"user and process namespaces to run beside it, which this system refuses: {why}")
    return not why


def running(pid):
    """Whether the process runs: it exists and is no zombie."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False


@case
def orca_game(program):
    """Orca speaks the deal, every move, the time and the board on request, the finish and the Top 10.
    The case runs beside the player's own Orca (one is started, on a display and
    buses of its own, where the player runs none) and leaves it running. Where the
    system refuses the namespaces for that, the case's Orca runs as the user's
    only one, and the case is skipped when another Orca of the user runs."""
    with Session(program) as player, Session(program) as s:
        apart = where_orca_runs()
        theirs = players_orcas()
        if apart and not theirs:
            player.start_x()
            start_session_bus(player)
            theirs = [Orca(player, apart=False).process.pid]

        s.start_x(window_manager=True)
        start_accessibility_bus(s)
        deal = known_deal(s, program)
        cells = solve(deal)
        keys = [ARROW_FOR[cell - gap] for gap, cell in zip([deal.index(0)] + cells[:-1], cells)]
        orca = Orca(s, apart=apart)

        s.start_program(frozen_wall_clock())
        wid = s.wait_window(TITLE)
        wait_focus(s, wid)
        orca.wait_for(button("Start"), what="Orca to read the focus on Start")

        # Space on Start: a new game, the deal row by row.
        pressed = time.monotonic()
        s.key("space")
        first = orca.wait_for("New game. " + spoken_board(deal))
        said = [first]
        # An arrow with no tile beside the gap in its way says so.
        s.key("Left")
        said.append(orca.wait_for(f"No tile right of the gap. {spoken_gap(deal)}"))

        board = deal
        gap = deal.index(0)
        for n, key in enumerate(keys, start=1):
            cell = gap + {"Left": 1, "Right": -1, "Up": 4, "Down": -4}[key]
            after = slide(board, cell)
            s.key(key)
            if after == SOLVED:
                last_move = spoken_move(board, after)[0]
            else:
                said.append(orca.wait_for(sentence(spoken_move(board, after)[0]),
                                          what=f"Orca to tell move {n} of {len(keys)} ({key})"))
            board, gap = after, cell
            if n == 2:
                # Orca's own commands: Insert+KP_Enter says the window's title,
                # pressed twice its status bar, where the game's last line stays.
                last = said[-1]
                s.tool("xdotool", "key", "Insert+KP_Enter", "Insert+KP_Enter")
                said.append(orca.wait_for(TITLE))
                said.append(orca.wait_for(re.compile(r"status ?bar\.?")))
                said.append(orca.wait_for(in_status_bar(last), what="Orca to read the game's last line in the status bar"))
            if n == 3:
                # The time and the board on request.
                asked = time.monotonic()
                s.key("t")
                said.append(orca.wait_for(re.compile(f"Time: {TIME}\\.")))
                told = spoken_tenths(re.fullmatch(f"Time: {TIME}\\.", said[-1]))
                check(10 * (asked - pressed) - 20 <= told <= 10 * (time.monotonic() - pressed) + 1,
                      f"Orca told {said[-1]!r} {asked - pressed:.1f} s after Start was pressed")
                s.key("b")
                said.append(orca.wait_for(spoken_board(board)))

        # The Top 10 opens and is told with the finish, the result first; its name
        # field has the focus, told with its rank and time.
        said.append(orca.wait_for(spoken_finish(last_move), what="Orca to tell the finish with the Top-10 dialog"))
        finish = spoken_tenths(re.search(TIME, said[-1]))
        said.append(orca.wait_for(field("Name, rank 1")))
        said.append(orca.wait_for(sentence("Your new record."), what="Orca to read that the field is the new record's"))

        # Nothing else was said: no clock, no line twice.
        spoken = [line for line in orca.spoken() if not orcas_own(line)]
        start = spoken.index(first)
        check(spoken[start:start + len(said)] == said,
              f"Orca said more, or less, than the game's lines: {spoken[start:]}")

        # A name typed, and Enter in the field saves it as OK does: the save is
        # told first, before the main window that comes back.
        s.tool("xdotool", "type", "--delay", "50", "Ann")
        orca.wait_for(re.compile("n ?"), what="Orca to echo the name typed")
        mark = orca.heard
        s.key("Return")
        orca.wait_for("Saved: Ann, rank 1.", what="Orca to tell the save")
        # Orca 43 says it first; Orca 48 reads the window's focus coming back first.
        # Before it only an echo of the name typed, and the focus back on the window.
        told = [line for line in orca.spoken()[mark:] if not orcas_own(line)]
        before = told[:told.index("Saved: Ann, rank 1.")]
        check(all(line.strip(" .") in ("n", "Ann") or window(TITLE).fullmatch(line) or "Start" in line
                  or line.startswith("Board") for line in before),
              f"Orca said more before the save: {told}")
        files = s.rank_files()
        check(len(files) == 1, f"OK should have saved one ranking file: {files}")
        name, time_text = read_values(files[0])[:2]
        check(name == "Ann" and tenths(time_text) == finish,
              f"the record should be Ann in the time told, {finish / 10:.1f} s: {name!r}, {time_text!r}")
        wait_focus(s, wid)
        # Nothing follows the saved line but the focus back on the window, the board and
        # Start, which Orca reads in its own time (before or after the line).
        time.sleep(1)
        after = [line for line in orca.spoken()[orca.heard:] if not orcas_own(line)]
        check(all(window(TITLE).fullmatch(line) or "Start" in line or line.startswith("Board") for line in after),
              f"Orca said more after the save: {after}")

        # The Top 10 viewed by keys: Tab twice from Start to Top10, Space. The
        # table is told in one line as it opens, then rank 1's field; each name
        # field is heard as its entry, a record with its time; OK closes it.
        s.tool("xdotool", "key", "--delay", "150", "Tab", "Tab")
        orca.wait_for(button("Top 10"), what="Orca to read Top10, reached by Tab")
        s.key("space")
        # Rank 1 is left to its field, which has the focus and is read next.
        orca.wait_for(re.compile(r"Top 10 dialog\.? Ranks 2 to 10: free\."),
                      what="Orca to read the table after rank 1 as the view opens")
        for k in range(1, 11):
            if k > 1:
                s.key("Tab")
            entry = f"Rank 1: Ann, {TIME}" if k == 1 else f"Rank {k}: free"
            told = orca.wait_for(re.compile(f"{entry}\\. read only text\\.?"), what=f"Orca to read rank {k}'s field")
            if k == 1:
                check(spoken_tenths(re.search(TIME, told)) == finish, f"rank 1's time told: {told!r}")
        s.key("Tab")
        orca.wait_for(button("OK"), what="Orca to read OK in the view")
        s.key("space")
        orca.wait_for(button("Top 10"), what="the focus back on Top10 once OK closed the view")
        check(not [line for line in orca.spoken() if "Saved:" in line][1:], "the view's OK told a save")

        # The menu by Shift+F10: its first item, chosen, is heard by its English name.
        key_chord(s.display, "Shift_L", "F10")
        orca.wait_for(sentence("Start."), what="Orca to read the menu's first item")
        s.key("Down")
        orca.wait_for(sentence("Show the Top 10."), what="Orca to read the menu's second item")
        s.key("Escape")
        gone = [pid for pid in theirs if not running(pid)]
        check(not gone, f"the player's own Orca ended during the case: {gone}")
