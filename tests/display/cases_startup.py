"""Start-ups that fail, seen from outside: the program prints one line that says
what is wrong and ends with exit code 1, without a crash. The display is named
only where connecting to it failed."""

import glob
import os
import re
import shutil
import subprocess
import time

from buses import start_accessibility_bus
from checks import CaseFailure, CaseSkipped, case, check, refused, skip_unless, wait_until
from main_window import TITLE
from session import Session, unused_display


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
    """The command that runs the session's program as on a system without what the
    qt6-wayland package brings: in a mount namespace of its own (a user namespace
    lets anyone make one), a copy of the toolkit's platforms folder without the
    Wayland plugins is mounted over the real one."""
    check(shutil.which("unshare") and shutil.which("mount"), "unshare and mount are needed")
    # A user namespace lets anyone make a mount namespace; root needs none, as in a
    # chroot, where the kernel refuses user namespaces.
    namespaces = ["unshare", "--user", "--map-root-user", "--mount", "--"]
    why = refused(namespaces)
    if why and os.geteuid() == 0:
        as_root = refused(["unshare", "--mount", "--"])
        namespaces, why = (["unshare", "--mount", "--"], None) if not as_root else (namespaces, f"{why}; as root: {as_root}")
    skip_unless(not why, f"the start without the Wayland plugin needs a mount namespace, which this system "
                         f"refuses: {why}")
    system = os.path.join(qt_plugin_folder(), "platforms")
    folder = os.path.join(session.dir, "platforms")
    os.makedirs(folder)
    for name in os.listdir(system):
        if not name.startswith("libqwayland"):
            os.symlink(os.path.join(system, name), os.path.join(folder, name))
    return namespaces + ["sh", "-c",
            'mount --bind "$0" "$1" && exec "$2"', folder, system, session.program]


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
    failed, skipped = [], []
    for label, setup, env, wanted, unwanted in failures():
        try:
            start_failure(program, label, setup, env, wanted, unwanted)
        except CaseFailure as error:
            failed.append(str(error))
        except CaseSkipped as reason:
            skipped.append(str(reason))
    check(not failed, "\n".join(failed))
    skip_unless(not skipped, f"{len(failures()) - len(skipped)} starts passed; " + "; ".join(skipped))


def start_failure(program, label, setup, env, wanted, unwanted):
    with Session(program) as s:
        command = None
        if setup == "x":
            s.start_x()
            s.tool("xwininfo", "-root")  # the display itself works
        elif setup == "no-wayland-plugin":
            command = without_wayland_plugins(s)
        s.start_program(env, command)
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


# The folders the toolkit looks in for plugins of each kind, planted beside the
# program with a file in each: were any searched, it would be opened.
PLUGIN_KINDS = ("platforms", "platformthemes", "platforminputcontexts", "xcbglintegrations", "styles",
                "accessiblebridge", "accessible", "imageformats", "iconengines", "generic")

# A file syscall's first path: "openat(AT_FDCWD, "/x", ...)", "access("/x", ...)".
FIRST_PATH = re.compile(r'^(?:\[pid\s+\d+\]\s+)?(?:\d+\s+)?\w+\((?:AT_FDCWD|\d+),?\s*"([^"]*)"|^(?:\d+\s+)?\w+\("([^"]*)"')


@case
def planted_plugins(program):
    """A copy in a folder that others may write: a qt.conf, a qt6.conf and plugin
    folders planted beside it are never read, and the game starts as it does
    anywhere; QT_PLUGIN_PATH, part of the player's own environment, is still searched."""
    check(shutil.which("strace"), "strace is not installed")
    with Session(program) as s:
        game = os.path.dirname(s.program)
        elsewhere = os.path.join(s.dir, "elsewhere")
        os.makedirs(elsewhere)
        for name in ("qt.conf", "qt6.conf"):
            with open(os.path.join(game, name), "w") as f:
                f.write(f"[Paths]\nPrefix={elsewhere}\nPlugins={elsewhere}\n")
        for kind in PLUGIN_KINDS:
            os.makedirs(os.path.join(game, kind))
            with open(os.path.join(game, kind, "libplanted.so"), "wb") as f:
                f.write(b"\x7fELF planted")
        planted = set(PLUGIN_KINDS) | {"qt.conf", "qt6.conf"}
        own = os.path.join(s.dir, "player-plugins")
        os.makedirs(os.path.join(own, "styles"))

        s.start_x(window_manager=True)
        start_accessibility_bus(s)  # the accessibility bridge is loaded too
        trace = os.path.join(s.dir, "strace.log")
        s.start_program({"QT_PLUGIN_PATH": own},
                        ["strace", "-f", "-qq", "-e", "trace=%file", "-o", trace, s.program])
        def window():
            check(s.app.poll() is None, f"the game ended with exit code {s.app.returncode}: {s.stderr_lines()}")
            return s.tool("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$", check_rc=False)
        wait_until(window, 30, "the game's window")
        time.sleep(1)  # plugins that load once the window shows
        with open(trace, errors="replace") as f:
            lines = f.read().splitlines()
        touched, searched = [], False
        for line in lines:
            found = FIRST_PATH.search(line)
            path = found and (found.group(1) or found.group(2))
            if not path:
                continue
            searched |= path.startswith(own + "/")
            if path.startswith(game + "/") and os.path.relpath(path, game).split("/")[0] in planted:
                touched.append(line)
        check(not touched, f"the game looked at files planted beside it: {touched[:10]}")
        check(searched, "the game did not search the plugin folder in QT_PLUGIN_PATH")


@case
def quiet_without_a_utf8_locale(program):
    """Under a locale whose character set is not UTF-8, LANG unset included (a
    container, su -), the game starts and prints nothing: the toolkit would warn
    at every start that it switches to UTF-8 itself."""
    check(shutil.which("localedef"), "localedef is not installed")
    with Session(program) as s:
        locales = os.path.join(s.dir, "locales")
        os.makedirs(locales)
        result = subprocess.run(["localedef", "-i", "de_DE", "-f", "ISO-8859-1",
                                 os.path.join(locales, "de_DE.ISO-8859-1")], capture_output=True, timeout=120)
        check(os.path.isdir(os.path.join(locales, "de_DE.ISO-8859-1")),
              f"localedef could not make de_DE.ISO-8859-1: {result.stderr.decode(errors='replace').strip()[-300:]}")
        s.start_x(window_manager=True)
        for label, settings in (("LANG unset", {}),
                                ("LC_ALL=de_DE.ISO-8859-1", {"LOCPATH": locales, "LC_ALL": "de_DE.ISO-8859-1"})):
            for name in ("LANG", "LC_ALL", "LC_CTYPE", "LANGUAGE"):
                s.env.pop(name, None)
            s.start_program(settings)
            s.wait_window(TITLE)
            check(not s.stderr_lines(), f"{label}: the game printed: {s.stderr_lines()}")
            s.app.kill()
            s.app.wait()
