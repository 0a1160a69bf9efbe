"""The one import a display case needs: `from display import *` gives it every name
of the modules below, and the standard modules the cases use.

A case is a function of the built program's path, registered with @case in a
module cases_*.py beside this one; run_display_tests.py runs them.

  checks.py       @case, CaseFailure, check, wait_until
  processes.py    the processes a case starts and how they are stopped
  session.py      Session: a private X server, a window manager, the program, and
                  reading its windows through the X server
  main_window.py  the main window seen from outside: cells, clock, buttons, colours
  images.py       screenshots (xwd), PNG and JPEG pictures, read for their pixels
  clicks.py       clicks in a batch, each once the one before it has arrived
  buses.py        a private session bus, the accessibility bus, AtSpiClient
  puzzle.py       the known deal, its solution, slides
  rankfile.py     the ranking file written and read: its one home in the cases
  weston.py       a Wayland compositor in place of the X server
"""

# The standard modules that cases have always had from here.
import ctypes  # noqa: F401
import glob  # noqa: F401
import heapq  # noqa: F401
import json  # noqa: F401
import os  # noqa: F401
import re  # noqa: F401
import resource  # noqa: F401
import select  # noqa: F401
import shutil  # noqa: F401
import signal  # noqa: F401
import struct  # noqa: F401
import subprocess  # noqa: F401
import sys  # noqa: F401
import tempfile  # noqa: F401
import time  # noqa: F401
import zlib  # noqa: F401

from buses import *  # noqa: F401,F403
from checks import *  # noqa: F401,F403
from clicks import *  # noqa: F401,F403
from images import *  # noqa: F401,F403
from main_window import *  # noqa: F401,F403
from processes import *  # noqa: F401,F403
from puzzle import *  # noqa: F401,F403
from rankfile import *  # noqa: F401,F403
from session import *  # noqa: F401,F403
from weston import *  # noqa: F401,F403
