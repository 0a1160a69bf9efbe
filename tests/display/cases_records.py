"""Records in the ranking file as other programs see them: two copies of the game
run from one folder, both finish and both save, and the file keeps both entries;
a FIFO behind a link in the file's place is left as it is, and the save fails."""

import stat

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)

DIALOG_NAME_1 = (40 + 60, 28 + 10)  # inside Edit1, the name field of rank 1, in dialog coordinates


def windows_of(session, process):
    """The mapped top-level windows of one of the session's processes."""
    check(process.poll() is None, f"a copy of the program ended with exit code {process.returncode}")
    out = session.tool("xdotool", "search", "--onlyvisible", "--pid", str(process.pid), check_rc=False)
    return [int(w) for w in out.split()]


def wait_window_of(session, process, exclude=(), title=None, timeout=15):
    def probe():
        for wid in windows_of(session, process):
            if wid not in exclude and (title is None or session.title(wid) == title):
                return wid
        return None
    return wait_until(probe, timeout, f"a window titled {title!r}" if title else "a new window")


def start_copy(session, x):
    """Starts one more copy of the game under the frozen wall clock, its window moved
    to x; returns the process, its main window and the window's client geometry."""
    process = session._spawn([session.program], env=dict(session.env, **frozen_wall_clock()))
    wid = wait_window_of(session, process, title=TITLE)
    session.tool("xdotool", "windowmove", "--sync", str(wid), str(x), "150")
    client = wait_until(lambda: (lambda g: g if abs(g[0] - x) < 40 else None)(session.geometry(wid)), 5,
                        f"the window to move to x = {x}")
    wait_screen(session, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10,
                "the board to be drawn")
    return process, wid, client


def start_placed(session):
    """Starts the program under the frozen wall clock; returns its main window and
    the window's client geometry once it is placed and its board drawn."""
    s = session
    s.start_program(frozen_wall_clock())
    wid = s.wait_window(TITLE)
    wait_until(lambda: abs(s.geometry(wid)[0] - (SCREEN_W - CLIENT_W) // 2) < 40, 5, "the window to be placed")
    client = s.geometry(wid)
    wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10, "the board to be drawn")
    return wid, client


def play_to_the_end(session, process, wid, client, deal, clicks):
    """Start, then the clicks that solve the known deal; returns the Top-10 dialog and
    the seconds the game's clock may honestly have counted, at least and at most:
    from the clock seen counting to the solving click sent, and from before Start
    was pressed to the dialog seen."""
    session.tool("xdotool", "windowactivate", "--sync", str(wid))
    wait_until(lambda: session.focused() == wid, 10, "the window to have the keyboard focus")
    before = clock_pixels(session.screenshot(), client)
    started = time.monotonic()  # before the clock can start: the time played is never less
    session.key("Return")  # the focus starts on Start
    wait_screen(session, lambda image: clock_pixels(image, client) != before, 5,
                "the clock to start counting after Enter")
    counting = time.monotonic()  # the clock shows a tenth at least
    wait_board(session, client, deal, "Start under the frozen wall clock deals the helper's board", timeout=15)
    # In batches, each checked on the screen; the solving click goes alone.
    board = deal
    before_last = clicks[:-1]
    for batch in [before_last[i:i + 8] for i in range(0, len(before_last), 8)] + [clicks[-1:]]:
        last_sent = time.monotonic()
        session.clicks([cell_centre(client, cell // 4 + 1, cell % 4 + 1) for cell in batch])
        for cell in batch:
            board = slide(board, cell)
        if board != SOLVED:
            wait_board(session, client, board, "while solving", timeout=15)
    check(board == SOLVED, f"the clicks end at {board}, not solved")
    dialog = wait_window_of(session, process, exclude=(wid,), timeout=10)
    played = (last_sent - counting, time.monotonic() - started)
    title = wait_until(lambda: session.title(dialog), 5, "the dialog's title")
    check(title == TOP10_TITLE, f"the finish opened a window titled {title!r}, not {TOP10_TITLE!r}")
    return dialog, played


def fits(clock_text, played):
    """Whether a time the clock showed fits the seconds it may have counted. Its
    ticks keep true time, so a count falls behind by a tick at most, and a tick
    handled late behind input by another; the first tick after Start may come early."""
    least, most = played
    return re.fullmatch(r"\d:\d\d:\d\d:\d", clock_text) and max(1, 10 * least - 2) <= tenths(clock_text) <= 10 * most + 1


def type_name_and_ok(session, dialog, name):
    x, y, _, _ = session.geometry(dialog)
    session.click(x + DIALOG_NAME_1[0], y + DIALOG_NAME_1[1])
    wait_until(lambda: session.focused() == dialog, 10, "the dialog to have the keyboard focus")
    session.tool("xdotool", "type", "--delay", "30", name)
    session.click(x + TOP10_OK[0], y + TOP10_OK[1])


def leave_after_a_failed_save(session, wid, dialog):
    """OK's failed save: one box with the game's title over the dialog, which stays;
    Enter closes the box, and then Esc leaves the dialog, saving nothing."""
    s = session
    box = wait_window_of(s, s.app, exclude=(wid, dialog), timeout=10)
    title = wait_until(lambda: s.title(box), 5, "the box's title")
    check(title == TITLE, f"the failed save's box is titled {title!r}, not {TITLE!r}")
    check(dialog in windows_of(s, s.app), "the Top-10 dialog closed although the save failed")
    wait_until(lambda: s.focused() == box, 10, "the box to have the keyboard focus")
    s.key("Return")
    wait_until(lambda: box not in windows_of(s, s.app), 5, "Enter to close the box")
    s.tool("xdotool", "windowactivate", "--sync", str(dialog))
    wait_until(lambda: s.focused() == dialog, 10, "the dialog to have the keyboard focus")
    s.key("Escape")
    wait_until(lambda: dialog not in windows_of(s, s.app), 5, "Esc to close the dialog")


def two_copies(program, later_saves_first):
    with Session(program) as s:
        s.start_x(window_manager=True)
        deal = known_deal(s, program)
        clicks = solve(deal)
        ann = start_copy(s, 40)
        bob = start_copy(s, 600)

        # Both finish, one after the other; both dialogs read a folder without a file.
        dialogs, played = {}, {}
        for name, (process, wid, client) in (("Ann", ann), ("Bob", bob)):
            dialogs[name], played[name] = play_to_the_end(s, process, wid, client, deal, clicks)
        order = ["Bob", "Ann"] if later_saves_first else ["Ann", "Bob"]
        for name in order:
            process = ann[0] if name == "Ann" else bob[0]
            type_name_and_ok(s, dialogs[name], name)
            wait_until(lambda: dialogs[name] not in windows_of(s, process), 5, f"{name}'s OK to close the dialog")
            others = [w for w in windows_of(s, process) if w not in (ann[1], bob[1])]
            check(not others, f"{name}'s OK opened windows titled {[s.title(w) for w in others]}")

        files = s.rank_files()
        path = os.path.join(s.dir, "game", RANK_FILE)
        check(files == [path], f"the ranking file should be {path} alone, found {files}")
        check(sorted(os.listdir(os.path.join(s.dir, "game"))) == ["tilrnk", "tilvaro"],
              f"the game's folder holds {sorted(os.listdir(os.path.join(s.dir, 'game')))}: a lock was left behind")
        table = read_table(path)
        entries = {name: time_ for name, time_ in table[:2]}
        check(sorted(entries) == ["Ann", "Bob"], f"ranks 1 and 2 should hold Ann and Bob, the table is {table}")
        for name in entries:
            check(fits(entries[name], played[name]),
                  f"{name}'s saved time {entries[name]} does not fit a game of {played[name][0]:.1f} "
                  f"to {played[name][1]:.1f} s")
        # The faster first; of equal times the one saved first stays above.
        expected = sorted(order, key=lambda name: tenths(entries[name]))
        check([name for name, _ in table[:2]] == expected,
              f"the entries should stand in the order {expected}: {table[:2]}")
        check(table[2:] == [("Nothing", "9:59:59:9")] * 8, f"ranks 3 to 10 should be the defaults: {table[2:]}")

        for process, wid, client in (ann, bob):
            s.click(client[0] + EXIT_BUTTON[0], client[1] + EXIT_BUTTON[1])
            try:
                code = process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                raise CaseFailure("Exit did not end a copy of the program within 10 s")
            check(code == 0, f"Exit ended a copy with exit code {code}, not 0")


@case
def two_copies_later_saves_first(program):
    """Two copies finish, the one that finished later saves first: both records stay."""
    two_copies(program, later_saves_first=True)


@case
def two_copies_earlier_saves_first(program):
    """Two copies finish, the one that finished first saves first: both records stay."""
    two_copies(program, later_saves_first=False)


@case
def fifo_behind_a_link(program):
    """The ranking file's name links to a FIFO: the finish is not held up reading it,
    the save fails with a box and leaves the FIFO and the link, and Esc leaves."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        fifo = os.path.join(s.dir, "records")
        os.mkfifo(fifo)
        link = os.path.join(s.dir, "game", RANK_FILE)
        os.symlink(fifo, link)
        deal = known_deal(s, program)
        clicks = solve(deal)
        wid, client = start_placed(s)

        # The finish reads the name as no file: the dialog opens at once.
        dialog, _ = play_to_the_end(s, s.app, wid, client, deal, clicks)
        type_name_and_ok(s, dialog, "Ann")
        leave_after_a_failed_save(s, wid, dialog)
        check(os.path.islink(link) and os.readlink(link) == fifo, f"{link} is no longer the link to {fifo}")
        check(stat.S_ISFIFO(os.stat(fifo).st_mode), f"{fifo} is no longer a FIFO")
        check(sorted(os.listdir(os.path.join(s.dir, "game"))) == ["tilrnk", "tilvaro"],
              f"the save left {sorted(os.listdir(os.path.join(s.dir, 'game')))} in the game's folder")

        s.click(client[0] + EXIT_BUTTON[0], client[1] + EXIT_BUTTON[1])
        code = s.wait_exit(10)
        check(code == 0, f"Exit ended the program with exit code {code}, not 0")


NOBODY = 65534
USERS_GROUP = 100


def finish_in_a_new_copy(s, program, start=None):
    """Starts the program (by `start`, else as usual) and solves the known deal;
    returns the Top-10 dialog, the main window and its client geometry."""
    deal = known_deal(s, program)
    clicks = solve(deal)
    (start or s.start_program)(frozen_wall_clock())
    wid = s.wait_window(TITLE)
    wait_until(lambda: abs(s.geometry(wid)[0] - (SCREEN_W - CLIENT_W) // 2) < 40, 5, "the window to be placed")
    client = s.geometry(wid)
    wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10, "the board to be drawn")
    dialog, _ = play_to_the_end(s, s.app, wid, client, deal, clicks)
    return dialog, wid, client


def exit_program(s, client):
    s.click(client[0] + EXIT_BUTTON[0], client[1] + EXIT_BUTTON[1])
    code = s.wait_exit(10)
    check(code == 0, f"Exit ended the program with exit code {code}, not 0")


@case
def planted_link_in_a_shared_folder(program):
    """A shared game folder (0777, not sticky) holds a link named tilrnk that another
    user planted, pointing at a file the player does not have yet: OK gives one box,
    the dialog stays, Esc leaves, the target is not made and the link is left."""
    if os.geteuid() != 0:
        print("SKIP planted_link_in_a_shared_folder: another user's link can only be planted as root")
        return
    with Session(program) as s:
        s.start_x(window_manager=True)
        game = os.path.join(s.dir, "game")
        os.chmod(game, 0o777)
        os.makedirs(os.path.join(s.dir, ".config", "autostart"))
        target = os.path.join(s.dir, ".config", "autostart", "planted.desktop")
        link = os.path.join(game, RANK_FILE)
        os.symlink(target, link)
        os.lchown(link, NOBODY, NOBODY)

        dialog, wid, client = finish_in_a_new_copy(s, program)
        type_name_and_ok(s, dialog, "Ann")
        leave_after_a_failed_save(s, wid, dialog)

        check(not os.path.lexists(target), f"the save made {target} through another user's link")
        check(os.path.islink(link) and os.readlink(link) == target, f"{link} is no longer the planted link")
        check(sorted(os.listdir(game)) == ["tilrnk", "tilvaro"],
              f"the save left {sorted(os.listdir(game))} in the shared folder")
        exit_program(s, client)


@case
def group_table_with_a_fifo_lock(program):
    """A group's game folder (2775) holds the group's table (0660) and a FIFO named
    tilrnk.lock: OK saves at once, and the table keeps its group and mode."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        game = os.path.join(s.dir, "game")
        table = os.path.join(game, RANK_FILE)
        write_table(table, table_of())
        lock = table + ".lock"
        os.mkfifo(lock)
        if os.geteuid() == 0:
            os.chown(game, -1, USERS_GROUP)
            os.chown(table, -1, USERS_GROUP)
        os.chmod(game, 0o2775)
        os.chmod(table, 0o660)
        group = os.stat(table).st_gid

        dialog, wid, client = finish_in_a_new_copy(s, program)
        type_name_and_ok(s, dialog, "Ann")
        wait_until(lambda: dialog not in windows_of(s, s.app), 10, "OK to save and close the dialog")
        others = [w for w in windows_of(s, s.app) if w != wid]
        check(not others, f"OK opened windows titled {[s.title(w) for w in others]}")

        info = os.stat(table)
        check(info.st_gid == group and stat.S_IMODE(info.st_mode) == 0o660,
              f"the table is now group {info.st_gid}, mode {stat.S_IMODE(info.st_mode):o}, not {group}, 660")
        check(read_table(table)[0][0] == "Ann", f"the table does not hold Ann at rank 1: {read_table(table)}")
        check(stat.S_ISFIFO(os.lstat(lock).st_mode), f"{lock} is no longer the FIFO")
        exit_program(s, client)


@case
def fresh_data_folder_under_umask_000(program):
    """A build-tree copy saves its first table under umask 000: the data folders it
    makes are 0700 and the table is writable by nobody else."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        with open(os.path.join(s.dir, "game", "CMakeCache.txt"), "w"):
            pass  # the copy runs in its build tree: its table goes to the data folder

        def start(extra_env):
            s.app_files = [open(s.app_out, "wb"), open(s.app_err, "wb")]
            s.app = s._spawn(["sh", "-c", 'umask 000; exec "$0"', s.program], env=dict(s.env, **extra_env),
                             stdout=s.app_files[0], stderr=s.app_files[1])

        dialog, wid, client = finish_in_a_new_copy(s, program, start)
        type_name_and_ok(s, dialog, "Ann")
        wait_until(lambda: dialog not in windows_of(s, s.app), 10, "OK to save and close the dialog")
        table = os.path.join(s.dir, ".local", "share", "tilvaro", RANK_FILE)
        check(os.path.isfile(table), f"no table at {table}: {s.rank_files()}")
        for folder in (".local", ".local/share", ".local/share/tilvaro"):
            mode = stat.S_IMODE(os.stat(os.path.join(s.dir, folder)).st_mode)
            check(mode == 0o700, f"~/{folder} was made with mode {mode:o}, not 700")
        mode = stat.S_IMODE(os.stat(table).st_mode)
        check(not mode & 0o002, f"the new table is writable by others: mode {mode:o}")
        exit_program(s, client)
