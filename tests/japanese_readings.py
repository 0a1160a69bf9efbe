#!/usr/bin/env python3
"""Every Japanese line of the translations as Open JTalk reads it: each entry of
the Japanese .ts file, filled with sample values the way the program fills it
(a time in each of its forms, a rank, a name, a board row), is read by Open
JTalk, and no word of it may be read with one of the known misreadings below.
The voice that open_jtalk needs is fetched into CACHE (see display/jtalk.py).

Usage: japanese_readings.py TS_FILE CACHE
Exit 77 (skipped) where Open JTalk or its voice cannot be had."""

import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "display"))
import jtalk  # noqa: E402

SKIPPED = 77

# (the word as written, its wrong pronunciation, the right one): the readings a
# space between a number and its counter, an English key name or a spelt-out
# caption bring. The word "" stands for any word.
MISREADINGS = [
    ("位", "クライ", "a rank after its number: 1位 イチイ"),
    ("行", "クダリ|コー|ユキ", "a row after its number: 4行目 ヨンギョーメ"),
    ("分", "ワケ|ブン|ブ", "minutes after their number: 1分 イップン"),
    ("秒", "(?!ビョー).*", "seconds: ビョー"),
    ("+", "タス|プラス", "a key chord is said as one word: シフトタブ"),
    ("", "ティーエービー", "the key Tab is タブ"),
    ("", "ティーオーピー.*", "TOP is トップ"),
    ("", "アイエヌエフ", "an abbreviation spelt out letter by letter"),
    ("Tilvaro", "ティーアイエルブイエーアールオー", "the game's name spelt out, where no address needs its letters"),
    ("", "シーエーピーティーアイオーエヌエス|ディーイーブイイーエルオーピーイーアールエス|イーエムエーアイエル",
     "an English word spelt out letter by letter"),
]


def translations(path):
    """{(context, source, comment): translation} of a .ts file."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found[(name, message.findtext("source"), message.findtext("comment"))] = message.findtext("translation")
    return found


def filled(template, *values):
    return re.sub(r"%(\d)", lambda m: values[int(m.group(1)) - 1], template)


def sample_lines(ts):
    """Every translation filled with samples: [(what, line)]."""
    def said(source, *values, comment=None):
        return filled(ts[("Spoken", source, comment)], *values)

    after = lambda s, t: said("%1.%2", s, t, comment="the seconds after the minutes")  # noqa: E731
    times = [said("%1.%2 seconds", "31", "1"), said("1 minute %1", after("5", "2")),
             said("%1 minutes %2", "12", after("24", "7")),
             said("1 hour %1", said("%1 minutes %2", "0", after("3", "4"))),
             said("%1 hours %2", "9", said("%1 minutes %2", "59", after("59", "9")))]
    gap = said("Gap at row %1, column %2.", "4", "4")
    row = said("Row %1: %2.", "4", " ".join(["8", "13", "2", said("gap")]))
    # The values of the entries that take other than numbers; a time is each of its forms.
    samples = {
        "New game. %1": [[row]],
        "Time: %1.": [[t] for t in times],
        "Rank %1: %2, %3.": [["1", "Ann", t] for t in times] + [["10", said("no name"), said("no time")]],
        "Solved in %1. No rank in the Top 10.": [[t] for t in times],
        "Rank 1 in %1, name then Enter.": [[t] for t in times],
        "Rank %1 in %2, Tab to it, name then Enter.": [["3", t] for t in times],
        "%1, %2": [["15", said("Rank 1 in %1, name then Enter.", t)] for t in times],
        "%1 moves. %2": [["12", gap]],
        "Saved: %1, rank %2.": [["Ann", "1"], ["山田", "10"]],
        "%1.": [[filled(ts[("ReaderName", "Version %1", None)], "1.00")]],
        "Copyright (C) %1 %2 developers": [["2026", filled(ts[("ReaderName", "Tilvaro", "the game's name, as a voice says it")])]],
        "Email %1": [["tilvaro@example.org"]],
        "URL %1": [["https://tilvaro.example.org/"]],
    }
    for source in ("No tile right of the gap. %1", "No tile left of the gap. %1",
                   "No tile below the gap. %1", "No tile above the gap. %1"):
        samples[source] = [[gap]]
    lines = []
    for (context, source, comment), template in ts.items():
        count = len(set(re.findall(r"%\d", template)))
        for values in samples.get(source, [[str(n) for n in (3, 12, 15)[:count]], ["1", "10", "4"][:count]]):
            line = (f"{context}: {source!r}", filled(template, *values))
            if line not in lines:
                lines.append(line)
    return lines


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    try:
        voice = jtalk.OpenJTalk(argv[2])
    except jtalk.Unavailable as why:
        print(f"SKIP: {why}")
        return SKIPPED
    faults = []
    lines = sample_lines(translations(argv[1]))
    for what, line in lines:
        faults += [f"{what}: {fault}" for fault in jtalk.misread(voice, line, MISREADINGS)]
    print(f"{len(lines)} lines read by Open JTalk, {len(faults)} misread")
    for fault in faults:
        print(f"  {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
