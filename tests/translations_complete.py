#!/usr/bin/env python3
"""The translations hold every text of the program, each one translated, and none
that the program no longer has: lupdate reads the sources (the code's folder and
the layouts) into a copy of each .ts
file, as `update_translations` would, and the copy must have no entry unfinished
(a text new in the sources or changed there, or not translated yet) and none
vanished (a text the sources lost). A translation must also keep its source's
place markers (%1, %2, ...), which arg() fills in.

Usage: translations_complete.py LUPDATE SOURCE... TS_FILE...
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def faults_of(ts_file):
    faults = []
    root = ElementTree.parse(ts_file).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            text = (translation.text or "") if translation is not None else ""
            where = f"{name}: {source!r}"
            if kind in ("unfinished", "vanished", "obsolete", "missing"):
                faults.append(f"{where} is {kind}")
            elif not text:
                faults.append(f"{where} has an empty translation")
            elif sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
                faults.append(f"{where}: the translation {text!r} has other place markers")
    return faults


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    lupdate = argv[1]
    sources = [a for a in argv[2:] if not a.endswith(".ts")]
    ts_files = [a for a in argv[2:] if a.endswith(".ts")]
    failed = False
    with tempfile.TemporaryDirectory(prefix="tilvaro-ts-") as folder:
        for ts_file in ts_files:
            copy = os.path.join(folder, os.path.basename(ts_file))
            shutil.copyfile(ts_file, copy)
            result = subprocess.run([lupdate, "-silent", "-locations", "none", *sources, "-ts", copy],
                                    capture_output=True, text=True, timeout=120)
            if result.returncode != 0:
                print(f"lupdate failed on {ts_file}: {result.stderr.strip()}")
                return 1
            faults = faults_of(copy)
            for fault in faults:
                print(f"{os.path.basename(ts_file)}: {fault}")
            failed = failed or bool(faults)
            if not faults:
                print(f"{os.path.basename(ts_file)}: complete")
    if failed:
        print("run `cmake --build build --target update_translations`, translate the entries and "
              "mark them finished (CONTRIBUTING.md)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
