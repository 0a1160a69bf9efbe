"""What a display case is: a function of the built program's path, registered with
@case, that fails by raising CaseFailure (check), and may wait for what the program
does by polling (wait_until). A case that this system cannot run (one that needs a
namespace where the kernel refuses it) raises CaseSkipped with the reason
(skip_unless): ctest reports it skipped, not failed."""

import subprocess
import time


class CaseFailure(Exception):
    pass


class CaseSkipped(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CaseFailure(message)


def skip_unless(condition, reason):
    if not condition:
        raise CaseSkipped(reason)


def refused(command):
    """Why this system refuses to run command (unshare with namespaces, say), in
    unshare's words; None where it runs."""
    try:
        probe = subprocess.run(command + ["true"], capture_output=True, text=True, timeout=20)
    except FileNotFoundError as error:
        return str(error)
    return None if probe.returncode == 0 else probe.stderr.strip() or f"exit code {probe.returncode}"


def wait_until(probe, timeout, what, interval=0.05):
    """Calls probe() until it returns something true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except CaseFailure as error:
            last = error
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise CaseFailure(f"timed out after {timeout} s waiting for {what} (last: {last!r})")
        time.sleep(interval)


CASES = {}


def case(function):
    # A second case of the same name would hide the first from every run.
    if function.__name__ in CASES:
        raise ValueError(f"two display cases are named {function.__name__}")
    CASES[function.__name__] = function
    return function
