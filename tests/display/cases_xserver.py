"""The test X server is the case's alone: a client without the run's cookie, this
user's or another user's, is turned away, and the game's window shows only to
the clients that hold it."""

import os
import pwd
import subprocess

from checks import case, check
from session import Session


@case
def x_server_refuses_others(program):
    with Session(program) as s:
        s.start_x()
        s.tool("xdpyinfo")  # the session's own clients get in
        stranger = {k: v for k, v in s.env.items() if k != "XAUTHORITY"}
        stranger["HOME"] = os.path.join(s.dir, "stranger")
        tries = [("this user without the cookie", [])]
        # Another user needs root to be played: `nobody`, in a group of its own.
        if os.getuid() == 0:
            nobody = pwd.getpwnam("nobody")
            tries.append(("the user nobody", ["setpriv", f"--reuid={nobody.pw_uid}",
                                              f"--regid={nobody.pw_gid}", "--clear-groups"]))
        for who, prefix in tries:
            result = subprocess.run(prefix + ["xdpyinfo", "-display", s.display], env=stranger,
                                    capture_output=True, timeout=20)
            check(result.returncode != 0, f"{who} connected to the test X server")
            check(b"unable to open display" in result.stderr,
                  f"{who}: xdpyinfo failed, but not on connecting: {result.stderr.decode(errors='replace')}")
