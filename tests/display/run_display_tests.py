#!/usr/bin/env python3
"""Plays the built program on a real X server and checks it from outside.

The cases live in the modules cases_*.py beside this file; the session and the
helpers they share in the modules that display.py names.

The @case registry is the one list of cases: the build asks for it with --list
and makes one ctest test of each.

Usage: run_display_tests.py PROGRAM [CASE ...]   (no CASE: all of them)
       run_display_tests.py --list             (the case names, one a line)
"""

import glob
import importlib
import os
import signal
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from checks import CASES, CaseFailure, CaseSkipped  # noqa: E402

# What ctest takes for a test that was skipped (SKIP_RETURN_CODE in tests/CMakeLists.txt).
SKIPPED = 77

for _module in sorted(glob.glob(os.path.join(HERE, "cases_*.py"))):
    importlib.import_module(os.path.splitext(os.path.basename(_module))[0])


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    if len(argv) < 2 or argv[1].startswith("-"):
        print("\n".join(__doc__.strip().splitlines()[-2:]), file=sys.stderr)
        return 2
    program = os.path.abspath(argv[1])
    names = argv[2:] or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        print(f"unknown cases: {', '.join(unknown)}; known: {', '.join(CASES)}", file=sys.stderr)
        return 2
    # ctest's timeout sends SIGTERM first: stop the servers on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    passed = failed = skipped = 0
    for name in names:
        started = time.monotonic()
        try:
            CASES[name](program)
        except CaseFailure as error:
            failed += 1
            print(f"FAIL {name}: {error}", flush=True)
        except CaseSkipped as reason:
            skipped += 1
            print(f"SKIP {name}: {reason}", flush=True)
        except Exception:
            failed += 1
            print(f"FAIL {name}: error in the runner\n{traceback.format_exc()}", flush=True)
        else:
            passed += 1
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
    print(f"{passed} passed, {failed} failed, {skipped} skipped")
    return 1 if failed else SKIPPED if skipped and not passed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
