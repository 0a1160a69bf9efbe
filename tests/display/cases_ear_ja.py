"""The game by ear in Japanese, timed: the game and Orca under ja_JP.UTF-8 (a
locale made with localedef into a folder of the build's), Orca's lines from its
log as in cases_orca, each timed by Open JTalk at its voice's default speed, the
engine behind the common Japanese voices (see jtalk.py). The cases check a
move in 0.8 s (median over a game); the finish with the keys that save it in
5 s and the whole Top 10 with one record in 8 s, the game's words (with Orca's
names of the dialog and of the field's kind they are timed too); a menu item
in 1.5 s; a key in the information dialog in 2 s; and the save heard last,
after Orca's own words for the window it comes back to. The information
dialog as it opens is timed for `make bench`, which holds it against 15 s:
its addresses are spelt out letter by letter, as they are to be written."""

import statistics

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)
from cases_orca import ARROW_FOR, Orca, orcas_own
import jtalk
import rankfile

MOVE_SECONDS = 0.8
FINISH_SECONDS = 5
TABLE_SECONDS = 8
MENU_ITEM_SECONDS = 1.5
INFORMATION_KEY_SECONDS = 2
# The game's winning move comes this many seconds after the deal: 「1分24秒7」.
FINISH_AFTER = 84
# A Japanese time: 「31.1秒」, 「1分24秒7」, 「1時間0分3秒4」.
TIME_JA = r"(?:(?:\d時間)?\d+分\d+秒\d|\d+\.\d秒)"
# Orca's words for the kinds of things, as patterns: Orca 43 says them in Japanese
# (at-spi's translations, プッシュボタン, ダイアログ), Orca 48 in English ("button").
PUSH_BUTTON = "(?:(?:プッシュ)?ボタン|(?:push )?button)"
DIALOG = "(?:ダイアログ|dialog)"


def build_folder(program):
    """The build folder of build/src/tilvaro, which keeps what the cases fetch and make."""
    return os.path.dirname(os.path.dirname(os.path.abspath(program)))


def japanese(program):
    """The environment of a Japanese player, with the locale made once into the
    build folder (no root needed), and Open JTalk with its voice."""
    folder = os.path.join(build_folder(program), "locales")
    if not os.path.isdir(os.path.join(folder, "ja_JP.UTF-8")):
        os.makedirs(folder, exist_ok=True)
        result = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", os.path.join(folder, "ja_JP.UTF-8")],
                                capture_output=True, timeout=180)
        check(os.path.isdir(os.path.join(folder, "ja_JP.UTF-8")),
              f"localedef could not make ja_JP.UTF-8 (the package locales holds its source): "
              f"{result.stderr.decode(errors='replace').strip()[-300:]}")
    try:
        voice = jtalk.OpenJTalk(os.path.join(build_folder(program), "jtalk-voice"))
    except jtalk.Unavailable as why:
        raise CaseFailure(f"Open JTalk cannot time the lines: {why}") from None
    return {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8", "LANGUAGE": "", "LOCPATH": folder}, voice


def spaced(text, before=""):
    """A pattern of the text as told with a window, after the pattern `before`: a
    space may follow each 、 and 。, and zero-width spaces the end."""
    return re.compile(before + re.escape(text).replace("、", "、 ?").replace("。", "。 ?").rstrip(" ?")
                      + "\\.?(?: \u200b)*")


def figure(name, seconds):
    """One figure for `make bench`, which runs these cases: "by-ear-ja NAME: S s"."""
    print(f"  by-ear-ja {name}: {seconds:.2f} s", flush=True)


def button(name):
    return re.compile(re.escape(name) + f" {PUSH_BUTTON}\\.?")


def said_lines(orca, mark):
    return [line for line in orca.spoken()[mark:] if not orcas_own(line)]


def told(voice, lines, what):
    """The seconds that the lines take, each with its reading, printed."""
    seconds = sum(map(voice.seconds, lines))
    print(f"  {what}: {seconds:.2f} s", flush=True)
    for line in lines:
        print(f"    {line!r} {voice.seconds(line):.2f} s: {voice.reading(line)}", flush=True)
    return seconds


def started(s, program, env, extra_env=None):
    s.start_x(window_manager=True)
    s.env.update(env)  # Orca too speaks Japanese
    start_accessibility_bus(s)
    orca = Orca(s)
    s.start_program(dict(env, **(extra_env or {})))
    wid = s.wait_window(TITLE)
    wait_focus(s, wid)
    orca.wait_for(button("Start"), what="Orca to read the focus on Start")
    return orca, wid


@case
def ear_ja_game(program):
    """A whole game by keys in Japanese: each move's line in 0.8 s (median), the
    finish with the keys that save it in 5 s, and the saved line heard after Orca's
    words for the main window."""
    env, voice = japanese(program)
    with Session(program) as s:
        deal = known_deal(s, program)
        cells = solve(deal)
        keys = [ARROW_FOR[cell - gap] for gap, cell in zip([deal.index(0)] + cells[:-1], cells)]
        orca, wid = started(s, program, env, frozen_wall_clock())
        s.key("space")
        dealt = time.monotonic()
        orca.wait_for(re.compile("新しいゲーム。1行目、.*"), what="Orca to tell the deal")

        board, gap, seconds, lines = deal, deal.index(0), [], []
        for n, key in enumerate(keys, start=1):
            after = slide(board, gap + {"Left": 1, "Right": -1, "Up": 4, "Down": -4}[key])
            if after == SOLVED:
                time.sleep(max(0.0, dealt + FINISH_AFTER - time.monotonic()))
            s.key(key)
            if after != SOLVED:
                # A key's move is told by the tiles it slid alone: 「12」, 「3、7、11」.
                lines.append(orca.wait_for(re.compile(r"\d+(?:、\d+)*\.?"), what=f"Orca to tell move {n}"))
                seconds.append(voice.seconds(lines[-1]))
            board, gap = after, after.index(0)
        median = statistics.median(seconds)
        slowest = lines[seconds.index(max(seconds))]
        print(f"  moves: {len(seconds)} lines, median {median:.2f} s, max {max(seconds):.2f} s of speech", flush=True)
        told(voice, [lines[seconds.index(median)] if median in seconds else lines[0], slowest], "a move, the longest")
        figure("move_median", median)
        figure("move_max", max(seconds))
        check(median <= MOVE_SECONDS, f"a move takes {median:.2f} s to say (median), more than {MOVE_SECONDS} s")

        # The finish, as Orca says it with the dialog's name and kind before it.
        mark = orca.heard
        finish = orca.wait_for(re.compile(f"TOP 10 {DIALOG}\\.? \\d+(?:、 ?\\d+)*。 ?{TIME_JA}で1位。 ?名前を入れてエンター。"),
                               what="Orca to tell the finish with the Top-10 dialog")
        heard = said_lines(orca, mark)
        heard = heard[:heard.index(finish) + 1]
        whole = told(voice, heard, "the finish, as Orca says it")
        game = told(voice, heard[:-1] + [re.split(f"{DIALOG}\\.? ", finish, maxsplit=1)[1]],
                    "the finish, the game's words")
        figure("finish", game)
        figure("finish_with_dialog", whole)
        check(game <= FINISH_SECONDS, f"the finish takes {game:.2f} s to say: {heard}")

        # The save: a name, then Enter, as the finish says.
        orca.wait_for(re.compile("新記録です。?"), what="Orca to read that the field is the new record's")
        s.tool("xdotool", "type", "--delay", "50", "Ann")
        orca.wait_for(re.compile("n ?"), what="Orca to echo the name typed")
        mark = len(orca.spoken())
        s.key("Return")
        saved = orca.wait_for("Annを1位で保存しました。", what="Orca to tell the save")
        told(voice, [saved], "the save")
        figure("saved", voice.seconds(saved))
        time.sleep(2)
        after = said_lines(orca, mark)
        # Told before the dialog closes, the saved line comes first on Orca 43; Orca
        # 48 reads the window's focus coming back first, Orca 51 the window's name.
        # Besides it only the window, the board and Start are said.
        check(saved in after, f"the saved line is not heard: {after}")
        others = [line for line in after if line != saved]
        check(all(line.startswith(("ティルバロ", "盤面", "Start")) for line in others),
              f"the saved line is said amid other lines: {after}")
        check(any(line.startswith("ティルバロ") for line in after),
              f"the window is not told by the game's name as a Japanese voice reads it: {after}")


@case
def ear_ja_dialogs(program):
    """The Top 10 heard whole as it opens in 8 s; the information dialog whole on
    opening in 15 s, and a key there; the menu's items, each in 1.5 s."""
    env, voice = japanese(program)
    with Session(program) as s:
        rankfile.write_table(os.path.join(os.path.dirname(s.program), RANK_FILE),
                             rankfile.table_of(("Ann", "0:01:05:2")))
        orca, wid = started(s, program, env)

        s.tool("xdotool", "key", "--delay", "150", "Tab", "Tab")
        orca.wait_for(button("TOP 10"), what="Orca to read Top10 as TOP 10")
        mark = orca.heard
        s.key("space")
        # The table after rank 1 with the dialog, then rank 1's field, which has the focus.
        opening = orca.wait_for(spaced("2位から10位は空きです。", f"TOP 10 {DIALOG}\\.? "),
                                what="Orca to read the table as the view opens")
        entry = orca.wait_for(re.compile("1位はAnn、1分5秒2。 ?(?:read only|読み取り専用).*"),
                              what="Orca to read rank 1's field, which has the focus")
        heard = said_lines(orca, mark)
        heard = heard[:heard.index(entry) + 1]
        whole = told(voice, heard, "the Top 10 on opening, as Orca says it")
        # The game's words: without Orca's name of the dialog and of the field's kind.
        words = [re.split(f"{DIALOG}\\.? ", opening, maxsplit=1)[1],
                 re.sub(" ?(?:read only|読み取り専用).*$", "", entry)]
        seconds = told(voice, words, "the Top 10 on opening, the game's words")
        figure("top10", seconds)
        figure("top10_with_orca", whole)
        check(seconds <= TABLE_SECONDS, f"the Top 10 takes {seconds:.2f} s to hear: {heard}")
        key_chord(s.display, "Shift_L", "Tab")
        orca.wait_for(button("OK"), what="Shift+Tab to reach OK in the view")
        s.key("space")
        orca.wait_for(button("TOP 10"), what="the focus back on Top10")

        # The information dialog: whole as it opens, then a key there.
        s.key("Tab")
        orca.wait_for(button("Information"), what="Orca to read Inf as Information")
        mark = orca.heard
        s.key("space")
        orca.wait_for(button("閉じる"), what="Orca to read the way out")
        heard = said_lines(orca, mark)
        seconds = told(voice, heard, "the information dialog on opening")
        figure("information", seconds)
        check(re.match(f"情報 {DIALOG}", heard[0]), f"the information dialog is not called 情報: {heard}")
        time.sleep(1)
        mark = len(orca.spoken())
        s.key("Tab")
        orca.wait_for("スペースキーで閉じます。", what="Tab to say how to close the dialog")
        time.sleep(1)
        heard = said_lines(orca, mark)
        key = told(voice, heard, "Tab in the information dialog")
        figure("information_key", key)
        check(key <= INFORMATION_KEY_SECONDS, f"Tab in the information dialog takes {key:.2f} s to hear: {heard}")
        s.key("space")
        orca.wait_for(button("Information"), what="the focus back on Inf")

        # The menu: each item by its name alone.
        time.sleep(1)
        mark = len(orca.spoken())
        orca.heard = max(orca.heard, mark)
        key_chord(s.display, "Shift_L", "F10")
        items = ["スタート", "TOP 10表示", "Information", "終了"]
        for n, item in enumerate(items):
            if n:
                s.key("Down")
            orca.wait_for(re.compile(re.escape(item) + r"\.?"), what=f"Orca to read the menu's item {item!r}")
        s.key("Escape")
        time.sleep(0.5)
        heard = said_lines(orca, mark)
        heard = heard[:next((i for i, line in enumerate(heard) if line.startswith(items[-1])), len(heard)) + 1]
        check(len(heard) == len(items), f"Orca said more in the menu than its items: {heard}")
        longest = max(voice.seconds(line) for line in heard)
        told(voice, heard, "the menu's items")
        figure("menu_item_max", longest)
        check(longest <= MENU_ITEM_SECONDS, f"a menu item takes {longest:.2f} s to say: {heard}")
