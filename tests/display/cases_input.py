"""A name typed through a real input method: fcitx5 with Mozc, as a Japanese
player types, on a session bus of the case's own. Mozc refuses to run as root:
run by root, the case runs its whole session (X server, bus, input method and
game) as the user nobody, in a folder made theirs."""

import pwd

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)
from cases_records import DIALOG_NAME_1, play_to_the_end, start_placed, windows_of

FCITX_PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
"""
# The addons a Qt program's typing needs, and no others (no tray, no notifications).
FCITX_ADDONS = "dbus,dbusfrontend,keyboard,mozc,xcb"
# The table's rank 1 as Mozc gives "yamada": unconverted, or converted.
YAMADA = ("やまだ", "山田")


def as_a_user(session):
    """Run by root, every process the session starts runs as nobody, in the
    session's folder and with the X authority handed to them."""
    if os.geteuid() != 0:
        return
    user = pwd.getpwnam("nobody")
    for folder, dirs, files in os.walk(session.dir):
        for name in [folder] + [os.path.join(folder, n) for n in dirs + files]:
            os.lchown(name, user.pw_uid, user.pw_gid)
    authority = authority_file()
    for name in (os.path.dirname(authority), authority):
        os.chown(name, user.pw_uid, user.pw_gid)
    spawn = session._spawn

    def spawn_as_user(argv, **kw):
        return spawn(argv, user=user.pw_uid, group=user.pw_gid, extra_groups=[], **kw)
    session._spawn = spawn_as_user


def start_input_method(session):
    """fcitx5 with Mozc on the session's display and bus, Mozc the input method
    that Ctrl+Space turns on; the Qt programs started after it type through it."""
    check(shutil.which("fcitx5"), "fcitx5 is not installed")
    check(glob.glob("/usr/lib/*/fcitx5/fcitx5-mozc.so"), "fcitx5-mozc is not installed")
    check(glob.glob("/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so"),
          "fcitx5-frontend-qt6 is not installed")
    config = os.path.join(session.dir, ".config", "fcitx5")
    os.makedirs(config)
    with open(os.path.join(config, "profile"), "w") as f:
        f.write(FCITX_PROFILE)
    if os.geteuid() == 0:
        user = pwd.getpwnam("nobody")
        for name in (os.path.dirname(config), config, os.path.join(config, "profile")):
            os.chown(name, user.pw_uid, user.pw_gid)
    start_session_bus(session)
    session.env.update(QT_IM_MODULE="fcitx", XMODIFIERS="@im=fcitx")
    log = open(os.path.join(session.dir, "fcitx5.log"), "wb")
    session.app_files.append(log)
    session._spawn(["fcitx5", "--disable=all", f"--enable={FCITX_ADDONS}"], stdout=log, stderr=log)

    def serving():
        return "boolean true" in bus_call(session, "--print-reply", "--dest=org.freedesktop.DBus",
                                          "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                          "string:org.fcitx.Fcitx5")
    wait_until(serving, 20, "fcitx5 to take its name on the session bus")


def bus_call(session, *argv):
    """dbus-send on the session's bus, as the user who runs the bus."""
    user = {}
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        user = dict(user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[])
    result = subprocess.run(["dbus-send", "--session", *argv], env=session.env, capture_output=True,
                            timeout=20, **user)
    return result.stdout.decode().strip()


def current_input_method(session):
    return bus_call(session, "--print-reply=literal", "--dest=org.fcitx.Fcitx5",
                    "/controller", "org.fcitx.Fcitx.Controller1.CurrentInputMethod")


def saved_names(path):
    """The names of the ranking file's ten entries, read as the game writes them (CP932)."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    check(len(lines) == 21, f"the ranking file should be 20 lines ending in CR LF: {lines!r}")
    return [bytes((b - k) % 256 for k, b in enumerate(lines[2 * r], start=1)).decode("cp932", errors="replace")
            for r in range(10)]


NAME_FIELD_1 = (40, 28, 120, 20)  # Edit1, the name field of rank 1, in dialog coordinates


def underlined(image, dialog_x, dialog_y):
    """Whether the name field of rank 1 shows an underlined text, as a composition
    is drawn: under the letters, a row of dark dashes across the whole text."""
    x0, y0, w, h = NAME_FIELD_1
    x0, y0, w, h = dialog_x + x0 + 3, dialog_y + y0 + 3, w - 6, h - 6  # inside the field's frame
    dark = [[sum(image.rgb(x0 + i, y0 + j)) < 3 * 128 for i in range(w)] for j in range(h)]
    columns = [i for i in range(w) if any(row[i] for row in dark)]
    rows = [j for j in range(h) if any(dark[j])]
    if len(columns) < 10:
        return False
    left, right = columns[0], columns[-1]
    lowest = [i for i in range(w) if dark[rows[-1]][i]]
    return lowest[0] - left <= 3 and right - lowest[-1] <= 3 and len(lowest) >= 0.4 * (right - left + 1)


@case
def composing_name_saved_by_ok(program):
    """A name typed with Mozc and still composing (underlined, not yet confirmed)
    when OK is clicked is the name the table keeps."""
    with Session(program) as s:
        as_a_user(s)
        s.start_x(window_manager=True)
        start_input_method(s)
        deal = known_deal(s, program)
        clicks = solve(deal)
        wid, client = start_placed(s)
        dialog, _ = play_to_the_end(s, s.app, wid, client, deal, clicks)

        x, y, _, _ = s.geometry(dialog)
        s.click(x + DIALOG_NAME_1[0], y + DIALOG_NAME_1[1])
        wait_until(lambda: s.focused() == dialog, 10, "the dialog to have the keyboard focus")
        s.key("ctrl+space")
        wait_until(lambda: current_input_method(s) == "mozc", 10, "Ctrl+Space to turn Mozc on")
        s.tool("xdotool", "type", "--delay", "80", "yamada")
        # Mozc shows the composition in the field, underlined, not yet the field's text.
        wait_screen(s, lambda image: underlined(image, x, y), 10, "the composition to show underlined in the field")
        s.click(x + TOP10_OK[0], y + TOP10_OK[1])
        wait_until(lambda: dialog not in windows_of(s, s.app), 10, "OK to close the dialog")

        path = os.path.join(s.dir, "game", RANK_FILE)
        check(os.path.exists(path), "OK saved no ranking file")
        names = saved_names(path)
        check(names[0] in YAMADA, f"rank 1 holds {names[0]!r}, not the name composed ({' or '.join(YAMADA)})")
