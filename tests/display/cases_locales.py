"""The game looks the same in every locale: the main window, its open menu, the
Top 10 and the information dialog, pixel for pixel, under C, Japanese and German."""

import os
import shutil
import subprocess
import tempfile
import time

from checks import CaseFailure, case, check, wait_until
from images import XwdImage
from main_window import INFO_TIP, TITLE, TOP10_BUTTON, TOP10_OK, TOP10_TITLE, board_colours, wait_focus, wait_screen
from session import Session

LOCALES = ("C.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8")
INF_BUTTON = (120 + 20, 17 + 8)    # the centre of Inf, in client coordinates
INF_TITLE = "Inf..."
MENU_AT = (80, 18)                 # a right click on the clock opens the menu there


def make_locales(folder):
    """The locales beyond C, compiled into folder (for LOCPATH): no root needed."""
    for name in LOCALES[1:]:
        source, charmap = name.split(".")
        result = subprocess.run(["localedef", "-i", source, "-f", charmap, os.path.join(folder, name)],
                                capture_output=True, timeout=120)
        check(os.path.isdir(os.path.join(folder, name)),
              f"localedef could not make {name} (the package locales holds the locales' sources): "
              f"{result.stderr.decode(errors='replace').strip()[-300:]}")


def settled(s, wid, what):
    """A window's size and pixels, read from the window itself (the menu has a
    depth of its own, which a screenshot of the whole screen leaves undefined),
    once two readings in a row agree."""
    def pixels():
        image = XwdImage(s.tool("xwd", "-id", str(wid), "-silent"))
        return (image.width, image.height), image.region(0, 0, image.width, image.height)

    def same_twice():
        first = pixels()
        time.sleep(0.2)
        return first if pixels() == first else None
    return wait_until(same_twice, 10, f"{what} to be drawn")


def looks(program, env):
    """Each window's size and pixels under the environment env."""
    with Session(program) as s:
        s.start_x(window_manager=True)
        s.start_program(env)
        wid = s.wait_window(TITLE)
        wait_focus(s, wid)
        client = s.geometry(wid)
        wait_screen(s, lambda image: board_colours(image, client)[(4, 4)] == INFO_TIP, 10, "the board to be drawn")
        seen = {"main window": settled(s, wid, "the main window")}

        s.tool("xdotool", "mousemove", "--sync", str(client[0] + MENU_AT[0]), str(client[1] + MENU_AT[1]),
               "click", "3")
        menu = s.wait_window(exclude=(wid,), timeout=10)
        seen["open menu"] = settled(s, menu, "the menu")
        s.key("Escape")
        wait_until(lambda: menu not in s.program_windows(), 5, "Esc to close the menu")

        s.click(client[0] + TOP10_BUTTON[0], client[1] + TOP10_BUTTON[1])
        top10 = s.wait_window(TOP10_TITLE, exclude=(wid,), timeout=10)
        rect = s.geometry(top10)
        seen["Top 10"] = settled(s, top10, "the Top 10")
        s.click(rect[0] + TOP10_OK[0], rect[1] + TOP10_OK[1])
        wait_until(lambda: top10 not in s.program_windows(), 5, "OK to close the Top 10")

        s.click(client[0] + INF_BUTTON[0], client[1] + INF_BUTTON[1])
        info = s.wait_window(INF_TITLE, exclude=(wid,), timeout=10)
        seen["information dialog"] = settled(s, info, "the information dialog")
        return seen


@case
def locales_look_alike(program):
    """Under ja_JP.UTF-8 and de_DE.UTF-8 every window is the one drawn under C.UTF-8:
    the fonts are the same whatever language the fonts are listed in."""
    folder = tempfile.mkdtemp(prefix="tilvaro-locales-")
    try:
        make_locales(folder)
        seen = {name: looks(program, {"LC_ALL": name, "LANG": name, "LOCPATH": folder}) for name in LOCALES}
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    reference = seen[LOCALES[0]]
    for window, (_, pixels) in reference.items():
        check(len(set(pixels)) > 1, f"the {window} under {LOCALES[0]} reads as one colour: nothing to compare")
    faults = []
    for name in LOCALES[1:]:
        for window, (size, pixels) in seen[name].items():
            want_size, want = reference[window]
            if size == want_size and pixels == want:
                continue
            # Over the part both windows cover, from their top-left corners.
            w, h = min(size[0], want_size[0]), min(size[1], want_size[1])
            wrong = sum(pixels[y * size[0] + x] != want[y * want_size[0] + x] for y in range(h) for x in range(w))
            fault = f"{window} under {name}: {wrong} of {w * h} pixels differ"
            if size != want_size:
                fault += f", and it is {size[0]} x {size[1]}, not {want_size[0]} x {want_size[1]}"
            faults.append(fault)
    if faults:
        raise CaseFailure(f"the windows differ from those under {LOCALES[0]}: " + "; ".join(faults))
