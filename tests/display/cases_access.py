"""The program read over the accessibility bus as a screen reader reads it: a
private session bus, the accessibility bus launcher, and a client on Debian's
pyatspi. No window manager runs, so no window is given the keyboard focus but
the one that takes it."""

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)

ROWS_COLUMNS = [(r, c) for r in range(1, 5) for c in range(1, 5)]


def names_for(board):
    return [str(tile) if tile else "Gap" for tile in board]


def cells(client, nodes=None):
    """The sixteen cells, P11 to P44, found by their places on the board. Without
    nodes, the board alone is read once its place in the tree is known."""
    if nodes is None:
        board = getattr(client, "board_path", None)
        nodes = client.tree(board) if board is not None else client.tree()
    found = []
    for r, c in ROWS_COLUMNS:
        place = f"Row {r}, column {c}"
        matches = [n for n in nodes if n["description"] == place]
        check(len(matches) == 1, f"expected one cell described {place!r} on the bus, found {len(matches)}")
        found.append(matches[0])
    client.board_path = found[0]["path"][:-1]
    return found


def wait_cell_names(client, board, what):
    want = names_for(board)
    def probe():
        found = cells(client)
        return found if [n["name"] for n in found] == want else None
    try:
        return wait_until(probe, 10, what, interval=0.2)
    except CaseFailure:
        seen = [n["name"] for n in cells(client)]
        raise CaseFailure(f"{what}: the cells should be named {want} on the bus, they are {seen}") from None


def start_read(s, program):
    """The X server without a window manager, the buses, a client on them, and the
    program under a frozen wall clock; returns the client, the deal that Start
    will make, and the main window once the program is on the bus."""
    s.start_x()
    start_accessibility_bus(s)
    client = AtSpiClient(s)
    deal = known_deal(s, program)
    s.start_program(frozen_wall_clock())
    wid = s.wait_window(TITLE)
    client.wait_node("push button", "Start", what="the program on the accessibility bus")
    return client, deal, wid


def start_game_by_action(s, client, deal):
    """Presses Start through its Action interface; returns the clock's node once
    the deal shows on the bus."""
    start = client.one("push button", "Start")
    check("Press" in start.get("actions", []), f"Start offers no Press action: {start.get('actions')}")
    client.action(start, "Press")
    wait_cell_names(client, deal, "after Start pressed through the Action interface")
    # Two labels are named Time: the caption, and the clock, which has the time as its text.
    clocks = [n for n in client.find("label", "Time") if "Text" in n["interfaces"]]
    check(len(clocks) == 1, f"expected one label named Time with a Text interface on the bus: "
                            f"{client.find('label', 'Time')}")
    return clocks[0]


@case
def access_main(program):
    """Cells, clock and Start over the bus; a move's two name changes and nothing more; Inf's dialog takes the focus."""
    with Session(program) as s:
        client, deal, wid = start_read(s, program)

        # At start: the tiles in order by number and place, the gap hidden.
        nodes = client.tree()
        board = cells(client, nodes)
        check([n["name"] for n in board] == names_for(SOLVED),
              f"the cells at start are named {[n['name'] for n in board]}")
        check(all(n["role"] == "label" for n in board), f"cells of roles {sorted({n['role'] for n in board})}")
        # The gap's cell, hidden on the screen, is a place on the board for a reader.
        check(all("showing" in n["states"] for n in board),
              f"every cell, the gap's too, should show to a reader: {[(n['name'], n['states']) for n in board]}")
        for name in ("Start", "Exit", "Top 10", "Information"):
            client.one("push button", name, nodes)

        # Start through the Action interface deals the helper's board.
        clock = start_game_by_action(s, client, deal)

        # The clock's time, twice a second apart, over the bus; not one event
        # from it meanwhile.
        client.events()
        before = time.monotonic()
        first = client.node(clock["path"])["text"]
        after_first = time.monotonic()
        time.sleep(1.0)
        before_second = time.monotonic()
        second = client.node(clock["path"])["text"]
        after = time.monotonic()
        for text in (first, second):
            check(re.fullmatch(r"\d:\d\d:\d\d:\d", text or ""), f"the clock reads {text!r} over the bus")
        passed = tenths(second) - tenths(first)
        check(0 < passed <= 10 * (after - before) + 1,
              f"the clock read {first} and then {second}, {before_second - after_first:.2f} s later")
        chatter = [e for e in client.events() if e["path"] == clock["path"]]
        check(not chatter, f"the clock sent events while it counted: {chatter[:5]}")

        # A click slides the tile left of the gap: the two cells tell their new names.
        client_area = s.geometry(wid)
        s.click(*cell_centre(client_area, 4, 3))
        moved = slide(deal, 14)
        wait_cell_names(client, moved, "after the click on row 4, column 3")
        seen = []
        announces = toolkit_announces(program)

        def notifications():
            return [e for e in seen if e["role"] == "notification" and e["type"] == "object:state-changed:showing"
                    and e["detail1"] == 1]

        def announced():
            return [dict(e, name=e["any_data"]) for e in seen if e["type"] == "object:announcement"]

        def shown():
            seen.extend(client.events())
            return announced() if announces else notifications()
        wait_until(shown, 5, "the move's line to reach the bus")
        renamed = [e for e in seen if e["type"] == "object:property-change:accessible-name" and e["role"] == "label"
                   and tuple(e["path"] or ())[:-1] == tuple(client.board_path)]
        paths = {tuple(e["path"] or ()) for e in renamed}
        check(paths == {tuple(board[14]["path"]), tuple(board[15]["path"])},
              f"the move should rename row 4, columns 3 and 4; events came from {renamed}")
        # A move changes the two cells' names and nothing else of the board: no
        # state, and no cell is made or destroyed.
        states = [e for e in seen if e["type"].startswith("object:state-changed")
                  and tuple(e["path"] or ())[:-1] == tuple(client.board_path)]
        check(not states, f"the move should change no cell's state: {states}")
        made = [e for e in seen if e["type"].startswith("object:children-changed")
                and tuple(e["path"] or ()) == tuple(client.board_path)]
        check(not made, f"the board should keep its cells, not make them anew: {made}")
        shown_cell = cells(client)[15]
        check({"showing", "visible"} <= set(shown_cell["states"]), f"row 4, column 4 shows: {shown_cell['states']}")
        # The line a screen reader speaks: a notification of the window's status bar
        # that shows, or where Qt sends announcements, an alert there that announces
        # itself, and no notification.
        line = f"{deal[14]} right."
        lines = shown()
        check([e["name"] for e in lines] == [line], f"the move should tell the line {line!r}: {lines}")
        check(lines[0]["role"] == ("alert" if announces else "notification"), f"the line's role: {lines[0]}")
        bar = client.node(lines[0]["path"][:-1])
        check(bar["role"] == "status bar", f"the line's parent is not a status bar: {bar}")
        check(not announces or not notifications(), f"the line is told twice, also as a notification: {seen}")

        # A burst at 66 keys a second, the tile beside the gap there and back: two
        # events a move, its cells' names, and one line once the burst is over
        # (where Qt announces, told once more as an announcement).
        burst = ["Left", "Right"] * 10
        client.events()
        s.tool("xdotool", "key", "--delay", "15", *burst)
        summed = f"{len(burst)} moves. Gap at row 4, column 3."
        seen = []

        def summed_up():
            seen.extend(client.events())
            return [e for e in seen if summed in (e["name"] or "", str(e["any_data"]))]
        wait_until(summed_up, 5, f"the burst to be summed up, {summed!r}")
        time.sleep(0.5)
        seen.extend(client.events())
        board_names = [e for e in seen if e["type"] == "object:property-change:accessible-name"
                       and tuple(e["path"] or ())[:-1] == tuple(client.board_path)]
        others = [(e["type"], e["role"], e["name"], e["detail1"], e["any_data"]) for e in seen if e not in board_names]
        check(len(seen) <= 2 * len(burst) + 3,
              f"{len(burst)} moves sent {len(seen)} events, {len(board_names)} of them the cells' names; "
              f"the others: {others}")

        # Inf through its action: the dialog takes the keyboard focus by itself,
        # which the bus shows too, and its Close closes it.
        client.action(client.one("push button", "Information"), "Press")
        dialog = s.wait_window(exclude=(wid,), timeout=10)
        wait_until(lambda: s.focused() == dialog, 5, "the information dialog to have the keyboard focus "
                                                     "(no window manager gives it)")
        wait_until(lambda: [e for e in client.events() if e["type"] == "window:activate" and e["role"] == "dialog"],
                   5, "the bus to tell that the information dialog became active")
        close = client.wait_node("push button", "Close")
        client.action(close, "Press")
        wait_until(lambda: dialog not in s.program_windows(), 5, "Close to close the information dialog")
        wait_until(lambda: not client.find("push button", "Close"), 5, "the dialog to leave the bus")


@case
def access_top10(program):
    """A game solved by clicks: the Top-10 dialog over the bus, its field focused without a window manager.
    A read-only name field is named as its whole entry, in which a stored name holding a NUL is read whole;
    the read-only fields refuse edits."""
    with Session(program) as s:
        stored = ["An\0n"] + ["Nothing"] * 9
        write_table(os.path.join(os.path.dirname(s.program), RANK_FILE),
                    [value for name in stored for value in (name, FREE[1])])
        client, deal, wid = start_read(s, program)
        clicks = solve(deal)
        start_game_by_action(s, client, deal)

        # The clicks are checked on the screen by the top10 case; here, once on the bus.
        client_area = s.geometry(wid)
        points = [cell_centre(client_area, cell // 4 + 1, cell % 4 + 1) for cell in clicks]
        s.clicks(points[:-1])
        board = deal
        for cell in clicks[:-1]:
            board = slide(board, cell)
        wait_cell_names(client, board, "before the last click")
        client.events()
        s.clicks(points[-1:])

        dialog = s.wait_window(exclude=(wid,), timeout=10)
        top10 = client.wait_node("dialog", "Top 10")  # its English name; the title stays "TOP 10"
        wait_until(lambda: s.focused() == dialog, 5, "the Top-10 dialog to have the keyboard focus "
                                                     "(no window manager gives it)")
        nodes = client.tree()
        fields = [n for n in nodes if n["role"] == "text" and n["path"][:1] == top10["path"][:1]]
        entry2 = "Rank 2: An\u2400n, 9 hours 59 minutes 59.9."
        names = ["Name, rank 1", entry2] + [f"Rank {k}: free." for k in range(3, 11)]
        times = [f"Time, rank {k}" for k in range(1, 11)]
        check(sorted(f["name"] for f in fields) == sorted(names + times),
              f"the Top-10 fields are named {[f['name'] for f in fields]}")
        writable = [f for f in fields if "read only" not in f["states"]]
        check([f["name"] for f in writable] == ["Name, rank 1"],
              f"one field, Name, rank 1, should be writable; writable: {[f['name'] for f in writable]}")
        check("editable" in writable[0]["states"] and "focused" in writable[0]["states"],
              f"the writable field should be editable and have the focus: {writable[0]['states']}")
        editable = [f["name"] for f in fields if "editable" in f["states"] or "EditableText" in f["interfaces"]]
        check(editable == ["Name, rank 1"], f"only Name, rank 1 should be editable over the bus: {editable}")
        check(not [f for f in fields if "focused" in f["states"] and f is not writable[0]],
              "another field has the focus too")
        by_name = {f["name"]: f for f in fields}
        check("text" not in by_name[entry2] and "Text" not in by_name[entry2]["interfaces"],
              f"rank 2's name field offers a text of its own, which a reader would say after its entry: "
              f"{by_name[entry2]}")
        for name in (entry2, "Time, rank 2"):
            try:
                client.set_text(by_name[name], "0:00:00:1")
            except CaseFailure:
                pass  # no EditableText interface: refused
            text = client.node(by_name[name]["path"]).get("text")
            check(text == by_name[name].get("text"), f"{name} was changed over the bus to {text!r}")
        check(by_name["Time, rank 1"].get("text", "").startswith("0:"),
              f"the finish time beside the new entry reads {by_name['Time, rank 1'].get('text')!r}")
        focus_events = wait_until(lambda: [e for e in client.events() if e["type"] == "object:state-changed:focused"
                                           and e["detail1"] == 1], 5, "a focus event on the bus")
        check(focus_events[-1]["name"] == "Name, rank 1",
              f"the last focus event on the bus went to {focus_events[-1]['name']!r}, not 'Name, rank 1'")

        # What is typed lands in that field; OK, pressed through its action, closes.
        s.tool("xdotool", "type", "--delay", "30", "Ann")
        wait_until(lambda: client.node(writable[0]["path"]).get("text") == "Ann", 5, "'Ann' in the name field")
        ok = client.one("push button", "OK")
        client.action(ok, "Press")
        wait_until(lambda: dialog not in s.program_windows(), 5, "OK to close the Top-10 dialog")
        check(len(s.rank_files()) == 1, f"OK should have saved one ranking file: {s.rank_files()}")
