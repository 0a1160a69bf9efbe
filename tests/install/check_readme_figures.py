#!/usr/bin/env python3
"""The README's figures against their measurements: what each command installs,
from scripts/setup-figures.sh run on a fresh root ($TILVARO_SETUP_FIGURES names
its output; make distro-check gives it), and how long the suite takes, from the
last make test in this build folder that passed (suite-time.txt), against the
README's row for as many cores and jobs. A figure more
than the tolerance off fails; where nothing was measured, that part is skipped,
and with both skipped, the whole (exit code 77).
Usage: check_readme_figures.py <README.md> <build folder>"""

import os
import re
import sys

SKIPPED = 77
COUNT_OFF, SIZE_OFF, TIME_OFF = 0.05, 0.10, 0.25


def table_after(text, heading_pattern):
    """The rows, as lists of cells, of the first table whose head matches."""
    rows, inside = [], False
    for line in text.splitlines():
        if not inside and re.match(heading_pattern, line):
            inside = True
            continue
        if inside:
            if not line.startswith("|"):
                break
            if not line.startswith("|---"):
                rows.append([cell.strip() for cell in line.strip("|").split("|")])
    return rows


def off(measured, given, tolerance):
    return abs(measured - given) > tolerance * max(measured, given) and abs(measured - given) > 1


def setup_figures(readme, failures):
    path = os.environ.get("TILVARO_SETUP_FIGURES", "")
    if not path or not os.path.isfile(path):
        return "no set-up figures measured on a fresh root here (make distro-check measures them)"
    rows = table_after(readme, r"^\| command \| bookworm \| trixie \| sid \|")
    releases = ["bookworm", "trixie", "sid"]
    with open(path) as f:
        measured = [[cell.strip() for cell in line.split("|")] for line in f if line.strip()]
    for release, command, count, download, disk in measured:
        row = next((r for r in rows if re.match(rf"`{re.escape(command)}`", r[0])), None)
        if row is None:
            failures.append(f"the README has no row for {command}")
            continue
        if release not in releases:
            return f"the README gives no figures for {release}"
        cell = row[1 + releases.index(release)]
        given = re.fullmatch(r"(\d+): ([\d.]+) MB, ([\d.]+) MB", cell)
        if not given:
            failures.append(f"{command} on {release}: the README gives {cell!r}, measured {count}: {download} MB, {disk} MB")
            continue
        for what, m, g, tolerance in (("packages", count, given[1], COUNT_OFF), ("download", download, given[2], SIZE_OFF),
                                      ("disk", disk, given[3], SIZE_OFF)):
            if off(float(m), float(g), tolerance):
                failures.append(f"{command} on {release}: the README gives {cell}, measured {count}: {download} MB, {disk} MB")
                break
    return None


def suite_time(readme, build, failures):
    path = os.path.join(build, "suite-time.txt")
    if not os.path.isfile(path):
        return "no make test has passed in this build folder yet"
    with open(path) as f:
        record = f.read().split()
    if len(record) != 3:
        return f"{path} is not a record of seconds, jobs and cores"
    seconds, jobs, cores = (int(x) for x in record)
    rows = table_after(readme, r"^\| the suite, `make test` \| cores \| JOBS \| seconds \|")
    row = next((r for r in rows if r[1] == str(cores) and r[2] == str(jobs)), None)
    if row is None:
        return f"the README gives no suite time for {cores} cores at JOBS={jobs}"
    low, high = (int(x) for x in re.fullmatch(r"(\d+)–(\d+)", row[3]).groups())
    if seconds < low * (1 - TIME_OFF) or seconds > high * (1 + TIME_OFF):
        failures.append(f"the suite took {seconds} s on {cores} cores at JOBS={jobs} in its last run, "
                        f"where the README gives {row[3]} s")
    return None


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        readme = f.read()
    failures = []
    skipped = [why for why in (setup_figures(readme, failures), suite_time(readme, sys.argv[2], failures)) if why]
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    # Lines that begin with SKIP are listed under make test's summary.
    for why in skipped:
        print(f"SKIP readme_figures: {why}" if len(skipped) == 2 else f"not checked: {why}")
    if failures:
        return 1
    return SKIPPED if len(skipped) == 2 else 0


if __name__ == "__main__":
    sys.exit(main())
