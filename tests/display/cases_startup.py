"""Start-ups that fail, seen from outside: the program prints one line that says
what is wrong and ends with exit code 1, without a crash. The display is named
only where connecting to it failed."""

from display import *  # noqa: F401,F403 (the shared session, helpers and @case)


def qt_plugin_folder():
    """The toolkit's plugin folder, as the installed Qt reports it."""
    try:
        out = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True,
                             text=True, timeout=20).stdout.strip()
    except FileNotFoundError:
        out = ""
    if not out:
        found = sorted(glob.glob("/usr/lib/*/qt6/plugins"))
        out = found[0] if found else ""
    check(os.path.isdir(os.path.join(out, "platforms")), f"no Qt plugin folder found (qtpaths6 said {out!r})")
    return out


def without_wayland_plugins(session):
    """Points the session's copy of the program at a copy of the toolkit's plugin
    folder without what the qt6-wayland package brings, as on a system where it
    is not installed: a qt.conf beside the program names the folder."""
    system = qt_plugin_folder()
    folder = os.path.join(session.dir, "qt-plugins")
    os.makedirs(os.path.join(folder, "platforms"))
    for name in os.listdir(system):
        if name != "platforms" and not name.startswith("wayland-"):
            os.symlink(os.path.join(system, name), os.path.join(folder, name))
    for name in os.listdir(os.path.join(system, "platforms")):
        if not name.startswith("libqwayland"):
            os.symlink(os.path.join(system, "platforms", name), os.path.join(folder, "platforms", name))
    with open(os.path.join(os.path.dirname(session.program), "qt.conf"), "w") as f:
        f.write(f"[Paths]\nPlugins={folder}\n")


def failures():
    """label, what the case sets up, the environment, texts the line must hold, texts
    it must not hold ("{display}" stands for the session's X display)."""
    stale_x, stale_wayland = unused_display(), "wayland-tilvaro-none"
    return [
        ("without DISPLAY or WAYLAND_DISPLAY", None, {},
         ["WAYLAND_DISPLAY", "set"], ["cannot open", "plugin"]),
        ("without a display, QT_QPA_PLATFORM=xcb", None, {"QT_QPA_PLATFORM": "xcb"},
         ["WAYLAND_DISPLAY", "set"], ["cannot open", "plugin"]),
        ("with a stale DISPLAY", None, {"DISPLAY": stale_x},
         [f"cannot open the display '{stale_x}'"], ["plugin"]),
        ("with a stale WAYLAND_DISPLAY", None, {"WAYLAND_DISPLAY": stale_wayland},
         [f"cannot open the display '{stale_wayland}'"], ["plugin"]),
        ("with QT_QPA_PLATFORM=xcb and a WAYLAND_DISPLAY alone", None,
         {"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": stale_wayland},
         ["cannot open the display: DISPLAY is not set"], [stale_wayland, "plugin"]),
        ("with QT_QPA_PLATFORM=nosuch on a working X server", "x", {"QT_QPA_PLATFORM": "nosuch"},
         ['platform plugin "nosuch"'], ["{display}", "cannot open"]),
        ("on Wayland without the Wayland plugin", "no-wayland-plugin", {"WAYLAND_DISPLAY": stale_wayland},
         ['platform plugin "wayland"', "install the package qt6-wayland"], [stale_wayland, "cannot open"]),
    ]


@case
def startup_failures(program):
    """Each start that cannot show the window: one line naming its cause, exit code 1."""
    failed = []
    for label, setup, env, wanted, unwanted in failures():
        try:
            start_failure(program, label, setup, env, wanted, unwanted)
        except CaseFailure as error:
            failed.append(str(error))
    check(not failed, "\n".join(failed))


def start_failure(program, label, setup, env, wanted, unwanted):
    with Session(program) as s:
        if setup == "x":
            s.start_x()
            s.tool("xwininfo", "-root")  # the display itself works
        elif setup == "no-wayland-plugin":
            without_wayland_plugins(s)
        s.start_program(env)
        code = s.wait_exit(20)
        lines = s.stderr_lines()
        check(code >= 0, f"{label}: the program was killed by signal {-code}; stderr: {lines}")
        check(code == 1, f"{label}: exit code {code}, not 1; stderr: {lines}")
        check(len(lines) == 1 and lines[0].startswith("tilvaro: "),
              f"{label}: stderr should be one line from tilvaro, it is {len(lines)}: {lines}")
        for text in wanted:
            check(text in lines[0], f"{label}: the line does not say {text!r}: {lines[0]!r}")
        for text in unwanted:
            text = text.replace("{display}", s.display or "")
            check(text not in lines[0], f"{label}: the line should not say {text!r}: {lines[0]!r}")
