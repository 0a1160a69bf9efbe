"""The authority that the X servers of the tests and the benchmarks demand: a
random cookie of the running process's own, as xvfb-run sets one up, so that
another user of the machine can neither connect to those servers nor send them
input."""

import atexit
import os
import shutil
import struct
import tempfile

_FAMILY_WILD = 0xFFFF  # an entry for any address
_path = None


def authority_file():
    """The path of this process's authority file, made on the first call: one
    MIT-MAGIC-COOKIE-1 entry for any address and any display, readable by this
    user alone. A server takes it with -auth, a client through XAUTHORITY, which
    is set for this process's own connections too. It goes when the process ends."""
    global _path
    if _path is None:
        folder = tempfile.mkdtemp(prefix="tilvaro-xauth-")
        atexit.register(shutil.rmtree, folder, True)

        def counted(data):
            return struct.pack(">H", len(data)) + data
        # An empty display number matches every display, so the entry is written
        # before the server has chosen its number.
        entry = (struct.pack(">H", _FAMILY_WILD) + counted(b"") + counted(b"")
                 + counted(b"MIT-MAGIC-COOKIE-1") + counted(os.urandom(16)))
        path = os.path.join(folder, "Xauthority")
        with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as f:
            f.write(entry)
        os.environ["XAUTHORITY"] = path
        _path = path
    return _path
