"""What the documents name that drifts most from the tree: every `make <target>`
they give is a target of the Makefile, every script they name is in scripts/ and
the README's list of scripts names them all, and a count of the Qt Test programs
is the tree's.

Usage: documents_match_tree.py SOURCE_DIR QT_TEST_COUNT
"""

import glob
import os
import re
import sys

NUMBER_WORDS = {word: n for n, word in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
    "seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four twenty-five".split())}
NUMBER = r"(\d+|" + "|".join(sorted(NUMBER_WORDS, key=len, reverse=True)) + r")"
# "17 Qt Test programs", "twelve tests on the offscreen platform".
QT_TEST_COUNT = re.compile(NUMBER + r"(?:\s+\w+)?\s+(?:Qt Test programs|tests on the offscreen platform)", re.I)


def number(text):
    return int(text) if text.isdigit() else NUMBER_WORDS[text.lower()]


def documents(source):
    found = [os.path.join(source, name) for name in ("README.md", "CONTRIBUTING.md", "debian/README.source")]
    found += glob.glob(os.path.join(source, "*", "**", "*.md"), recursive=True)
    return [path for path in found if os.path.isfile(path) and "/build" not in path[len(source):]]


def make_targets(makefile):
    with open(makefile, encoding="utf-8") as f:
        text = f.read()
    targets = set()
    for line in text.splitlines():
        match = re.match(r"^([a-z][a-z0-9 _-]*):(?!=)", line)
        if match:
            targets.update(match.group(1).split())
    return targets


def main():
    source, qt_tests = sys.argv[1], int(sys.argv[2])
    targets = make_targets(os.path.join(source, "Makefile"))
    scripts = sorted(os.listdir(os.path.join(source, "scripts")))
    faults = []
    for path in documents(source):
        name = os.path.relpath(path, source)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        # Joined lines: a count or a name may be broken over two.
        flat = re.sub(r"\s*\n\s*", " ", text)
        for target in sorted(set(re.findall(r"`make ([a-z][a-z0-9_-]*)(?=[`\s])", text))):
            if target not in targets:
                faults.append(f"{name}: `make {target}` is no target of the Makefile")
        for script in sorted(set(re.findall(r"\bscripts/([A-Za-z0-9_.-]+\.(?:sh|py))", text))):
            if script not in scripts:
                faults.append(f"{name}: scripts/{script} is not in the tree")
        for match in QT_TEST_COUNT.finditer(flat):
            if number(match.group(1)) != qt_tests:
                faults.append(f"{name}: \"{match.group(0)}\", but the tree has {qt_tests} Qt Test programs")

    # The README's item for scripts/ names each of them.
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    item = re.search(r"^- `scripts/`:(.*?)(?=^- |^$)", readme, re.M | re.S)
    if not item:
        faults.append("README.md: no item for scripts/ in the list of folders")
    else:
        for script in scripts:
            if f"`{script}`" not in item.group(1):
                faults.append(f"README.md: the item for scripts/ leaves out {script}")

    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"documents match the tree: {len(targets)} make targets, {len(scripts)} scripts, "
          f"{qt_tests} Qt Test programs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
