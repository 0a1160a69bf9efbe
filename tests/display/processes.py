"""The processes a case starts: each dies with the runner and leaves no core file,
and is stopped with everything it started, by its process group."""

import ctypes
import os
import resource
import select
import signal
import subprocess
import time

from checks import check

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def child_setup():
    # Die with the runner, however it ends, and leave no core file behind.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def reported_line(argv, spawn, what):
    """Starts a server that writes one line (its display, its address) to a descriptor
    given on its command line as {fd}, and returns that line, within 15 s."""
    read_end, write_end = os.pipe()
    process = spawn([arg.format(fd=write_end) for arg in argv], pass_fds=(write_end,))
    os.close(write_end)
    line = b""
    deadline = time.monotonic() + 15
    try:
        while not line.endswith(b"\n"):
            readable, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            check(readable, f"{what} was not reported within 15 s")
            chunk = os.read(read_end, 256)
            check(chunk, f"the server ended before it reported {what} (exit code {process.poll()})")
            line += chunk
    finally:
        os.close(read_end)
    return line.decode().strip()


def stop_group(process, grace=2.0):
    """Stops a process started in a session of its own, with everything it started."""
    if process.poll() is None:
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                break
            try:
                process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                pass
    # Anything left in the group after its leader ended.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
