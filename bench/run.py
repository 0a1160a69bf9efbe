#!/usr/bin/env python3
"""The game's speed and memory, measured side by side with a peer, Debian's
sgt-puzzles "fifteen" (/usr/games/sgt-fifteen), a GTK 3 sliding puzzle, and
with the toolkit's floor, a bare Qt Widgets window of the game's size that
holds one label (bench/bare_window).

Prints a table for people, the targets met or missed, then one line per
figure, "name: value unit":

  startup_ratio, startup_ratio_bare, startup_ms, peer_startup_ms, bare_startup_ms
      exec -> main window mapped on an X server (Xvfb unless DISPLAY is set);
      ours, the peer and the bare window run in turn (which of them goes
      first turns too), ROUNDS rounds after a discarded warm-up; a ratio is
      the median of the rounds' ours/peer (ours/bare) ratios, the times are
      each one's median.
  startup_cpu_ratio, startup_cpu_ratio_bare
      The same rounds' ratios of the CPU time that each program's threads
      had used when its window was mapped (/proc/PID/task/*/schedstat): on a
      busy machine the times above mostly measure the wait for a processor,
      these hardly change.
  rss_ratio, rss_ratio_bare, peak_rss_mb, private_dirty_mb, peer_peak_rss_mb,
  bare_peak_rss_mb
      VmHWM of each 2 s after its window appears, the median of MEMORY_RUNS
      runs taken in turn; our private dirty memory from
      /proc/PID/smaps_rollup at the same moment.
  running_wakeups_per_s, running_cpu_pct, idle_wakeups_per_30s
      Over 30 s each, a copy of ours with no game, then one with a game's
      clock running (Start clicked by XTest). A wake-up is a context
      switch of any of the process's threads: voluntary + nonvoluntary from
      /proc/PID/task/*/status, so the figure also holds the switches forced
      by other load. CPU is utime + stime of all threads from /proc/PID/stat.
  click_us
      One click on a tile, in-process: bench/click.
  ear_move_median_s, ear_move_max_s, ear_finish_s, ear_top10_s,
  ear_top10_entry_max_s, ear_menu_item_max_s, ear_information_s
      By ear: the seconds of speech, by espeak-ng at 175 words a minute, of
      the lines that Orca says for a move (median and longest over a whole
      game), from the winning move, past the game's first minute, to the keys
      that save, for the whole Top 10 as it opens (one record), for the
      longest of its entries visited by Tab (one line each), for the longest
      menu item and for the information dialog as it opens. The display suite's by-ear cases
      (tests/display/cases_ear.py) play them with the real Orca and time them.
  ear_dialog_key_max_s
      The longest that Tab, Shift+Tab or Esc in a dialog is heard for.
  ear_race_short_ear_s, ear_race_short_mouse_s, ear_race_short_x, and the same for long
      The race on the known deal, the solver's game (short) and one with four
      rounds of the gap about the rim first (long), played by keys with Orca:
      by ear, for each key the longer of what Orca says and a 0.25 s key press,
      and from the winning key to the save told (the name typed, then Enter);
      by mouse, Fitts' law on the 60-pixel tiles (0.1 + 0.15 log2(D/60 + 1) s)
      and 0.2 s to see each result, one click for each run of the gap's row or
      column, then the name typed and a click on OK; and the one over the other.
  ear_burst_finish_lag_s, ear_burst66_finish_lag_s
      The wait, after a burst of 120 arrow keys that ends in the finish, sent
      at once or at 66 a second, until Orca says the finish.
  clock_error_ms, clock_error_after_stall_ms
      bench/clock_accuracy, plain and with the UI thread held up once.

The runner itself stays connected to the X server the whole time, so that the
server never resets between two programs (a reset would slow the next one's
start). Where the peer is not installed, its ratios are left out.

Usage: run.py --build BUILD_DIR [--rounds N] [--memory-runs N] [--seconds S] [--clock-seconds S]
       run.py --build BUILD_DIR --callgrind
The second counts the instructions of a start-up, ours, the bare window's and
the peer's, with callgrind (slow, but repeatable where times are not): until
the window is painted, and for ours and the bare window also until the map
request, where the start-up times end, with the ratio of the two.
"""

import argparse
import ctypes
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "display"))
from xauthority import authority_file  # noqa: E402 (the X servers' cookie, shared with the tests)

PEER = "/usr/games/sgt-fifteen"
START_BUTTON = (181, 18)  # the centre of Start, in the main window's coordinates

# The game against the toolkit's floor and against the peer: figure, bound.
# Peak memory is not held against the peer: the bare window alone needs more
# than it does.
TARGETS = [
    ("startup_ratio_bare", 1.05, "start-up at most 1.05 x the bare window's"),
    ("startup_ratio", 0.95, "start-up at most 0.95 x the peer's"),
    ("rss_ratio_bare", 1.08, "peak memory at most 1.08 x the bare window's"),
    ("ear_move_median_s", 1.5, "a move heard in at most 1.5 s (median over a game)"),
    ("ear_finish_s", 6, "the finish, time, rank and how to save, heard in at most 6 s"),
    ("ear_top10_s", 15, "the whole Top 10 heard in at most 15 s"),
    ("ear_menu_item_max_s", 1.5, "a menu item heard in at most 1.5 s"),
    ("ear_dialog_key_max_s", 2.5, "Tab, Shift+Tab or Esc in a dialog heard in at most 2.5 s"),
    ("ear_race_short_x", 1.0, "the race by ear at most 1.0 x the run-sliding mouse's (the solver's game)"),
    ("ear_race_long_x", 1.0, "the race by ear at most 1.0 x the run-sliding mouse's (four rounds of the rim first)"),
]

# The by-ear cases and what each figure they print is called here.
EAR_CASES = ["ear_game", "ear_dialogs", "ear_burst", "ear_race"]
EAR_FIGURES = {"move_median": "ear_move_median_s", "move_max": "ear_move_max_s", "finish": "ear_finish_s",
               "top10": "ear_top10_s", "top10_entry_max": "ear_top10_entry_max_s",
               "menu_item_max": "ear_menu_item_max_s", "information": "ear_information_s",
               "dialog_key_max": "ear_dialog_key_max_s",
               "burst_finish_lag": "ear_burst_finish_lag_s", "burst66_finish_lag": "ear_burst66_finish_lag_s",
               "race_short_ear": "ear_race_short_ear_s", "race_short_mouse": "ear_race_short_mouse_s",
               "race_short_ratio": "ear_race_short_x",
               "race_long_ear": "ear_race_long_ear_s", "race_long_mouse": "ear_race_long_mouse_s",
               "race_long_ratio": "ear_race_long_x"}


def ear_figures(build):
    """The by-ear figures, as the display suite's by-ear cases print them; none
    where they cannot run (no Orca, no espeak-ng)."""
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "display",
                          "run_display_tests.py")
    env = dict(os.environ, TILVARO_DEALT=os.path.join(build, "tests", "display_dealt"))
    result = subprocess.run([sys.executable, runner, os.path.join(build, "src", "tilvaro")] + EAR_CASES,
                            capture_output=True, text=True, env=env, timeout=1200)
    found = {}
    for line in result.stdout.splitlines():
        words = line.split()
        if len(words) == 4 and words[0] == "by-ear" and words[1].rstrip(":") in EAR_FIGURES:
            found[EAR_FIGURES[words[1].rstrip(":")]] = float(words[2])
    failed = [line for line in result.stdout.splitlines() if line.startswith("FAIL")]
    return found, failed

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XWatcher:
    """A connection to the X server that reports each top-level window mapped."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        for name in ("XConnectionNumber", "XPending", "XFlush"):
            getattr(self.x, name).argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit(f"bench: cannot open the display {display}")
        self.x.XSelectInput(self.dpy, self.x.XDefaultRootWindow(self.dpy), SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XFlush(self.dpy)
        self.fd = self.x.XConnectionNumber(self.dpy)
        self.event = (ctypes.c_long * 24)()

    def _maps(self):
        """The windows mapped since the last call, override-redirect ones left out."""
        mapped = []
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, self.event)
            raw = bytes(self.event)
            kind = int.from_bytes(raw[0:4], "little")
            if kind == MAP_NOTIFY and int.from_bytes(raw[48:52], "little") == 0:
                mapped.append(int.from_bytes(raw[40:48], "little"))
        return mapped

    def drain(self):
        self._maps()

    def wait_map(self, process, timeout=30.0):
        """Monotonic time of the first top-level map, or an error when none comes."""
        deadline = time.monotonic() + timeout
        while True:
            if self._maps():
                return time.monotonic()
            if process.poll() is not None:
                raise RuntimeError(f"{process.args[0]} ended with {process.returncode} before its window appeared")
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"{process.args[0]}: no window within {timeout} s")
            select.select([self.fd], [], [], min(left, 0.02))


class Bench:
    def __init__(self, args):
        self.args = args
        self.tmp = tempfile.mkdtemp(prefix="tilvaro-bench-")
        self.xvfb = None
        display = os.environ.get("DISPLAY", "")
        if not display:
            display = self._start_xvfb()
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        # Both programs see the same plain session: this display, an empty home.
        self.env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        self.env.update(DISPLAY=display, HOME=self.tmp, XDG_RUNTIME_DIR=runtime)
        self.display = display
        self.watcher = XWatcher(display)
        # Our copy runs from the temporary folder, so that its ranking file lands
        # there; the bare window's beside it, so that both load from one place.
        self.ours = os.path.join(self.tmp, "tilvaro")
        shutil.copy2(os.path.join(args.build, "src", "tilvaro"), self.ours)
        self.bare = os.path.join(self.tmp, "bare_window")
        shutil.copy2(os.path.join(args.build, "bench", "bare_window"), self.bare)
        self.peer = PEER if os.access(PEER, os.X_OK) else None

    def _start_xvfb(self):
        """Starts Xvfb for this run's clients alone (XAUTHORITY names its cookie)."""
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-auth", authority_file()],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise SystemExit("bench: Xvfb did not start")
            number += chunk
        os.close(read)
        return ":" + number.decode().strip()

    def close(self):
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # ---- Processes ------------------------------------------------------------

    def launch(self, program, wrapper=(), stderr=subprocess.DEVNULL, timeout=30.0):
        """Starts program; returns it and the milliseconds until its window was mapped."""
        self.watcher.drain()
        start = time.monotonic()
        process = subprocess.Popen(list(wrapper) + [program], env=self.env, cwd=self.tmp,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
        try:
            mapped = self.watcher.wait_map(process, timeout)
        except Exception:
            stop(process)
            raise
        return process, (mapped - start) * 1000.0

    def startup(self, program):
        """Milliseconds until the window was mapped, and the CPU time used by then."""
        process, ms = self.launch(program)
        cpu = thread_cpu_ms(process.pid)
        stop(process)
        return ms, cpu

    def click_start(self, process):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               env=self.env, capture_output=True, text=True)
        windows = found.stdout.split()
        if not windows:
            raise RuntimeError("cannot find our window to click Start")
        x, y = START_BUTTON
        subprocess.run(["xdotool", "mousemove", "--window", windows[0], str(x), str(y), "click", "1",
                        "mousemove", "0", "0"], env=self.env, check=True)


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def status_field(pid, field, path="status"):
    with open(f"/proc/{pid}/{path}") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} in /proc/{pid}/{path}")


def switches(pid):
    """Context switches of all the process's threads (all, and the voluntary ones
    alone), and its CPU seconds."""
    total = voluntary = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            own = status_field(f"{pid}/task/{task}", "voluntary_ctxt_switches")
            total += own + status_field(f"{pid}/task/{task}", "nonvoluntary_ctxt_switches")
            voluntary += own
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    return total, cpu, voluntary


def thread_cpu_ms(pid):
    """CPU time of the process's threads so far, in ms, to the nanosecond: unlike
    the time until a window appears, it hardly changes with the machine's load."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total / 1e6


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def callgrind_total(path):
    with open(path) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise RuntimeError(f"callgrind counted nothing in {path}")


def startup_instructions(bench, program):
    """Instructions from exec until the window is mapped and painted, counted by
    callgrind: the program is ended once it has used no CPU for a second. Also
    those until its first map request, the moment the start-up times end at, for
    a program that maps through xcb_map_window as Qt does (else None)."""
    out = os.path.join(bench.tmp, "callgrind.out")
    keep = os.environ.get("CALLGRIND_OUT")  # where to keep the profile, for callgrind_annotate
    if keep:
        out = f"{keep}.{os.path.basename(program)}"
    for old in (out, out + ".1"):
        if os.path.exists(old):
            os.remove(old)
    process, _ = bench.launch(program, ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                                        "--dump-after=xcb_map_window"], timeout=300)
    last = -1.0
    while (now := cpu_seconds(process.pid)) != last:
        last = now
        time.sleep(1)
    stop(process)
    # The part up to the first map request is dumped to out.1, the rest to out.
    if not os.path.exists(out + ".1"):
        return callgrind_total(out), None
    to_map = callgrind_total(out + ".1")
    return to_map + callgrind_total(out), to_map


def paired_ratio(ours, other):
    """The median of the rounds' ratios, each of one round's two times."""
    return statistics.median(a / b for a, b in zip(ours, other))


def run_and_pick(command, prefix):
    out = subprocess.run(command, capture_output=True, text=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    lines = [line for line in out.stdout.splitlines() if line.startswith(prefix)]
    if out.returncode != 0 or not lines:
        raise RuntimeError(f"{' '.join(command)} failed: {out.stderr.strip() or out.stdout.strip()}")
    return lines[-1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--memory-runs", type=int, default=3)
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--clock-seconds", type=int, default=60)
    parser.add_argument("--callgrind", action="store_true",
                        help="only count the start-up's instructions, ours and the peer's")
    args = parser.parse_args()
    bench = Bench(args)
    if args.callgrind:
        try:
            counts = {}
            for name, program in (("startup", bench.ours), ("bare_startup", bench.bare),
                                  ("peer_startup", bench.peer)):
                if program:
                    counts[name] = startup_instructions(bench, program)
                    print(f"{name}_instructions: {counts[name][0]}")
                    if counts[name][1] is not None:
                        print(f"{name}_instructions_to_map: {counts[name][1]}")
            if counts["startup"][1] and counts["bare_startup"][1]:
                print(f"startup_instructions_to_map_ratio_bare: "
                      f"{counts['startup'][1] / counts['bare_startup'][1]:.3f}")
        finally:
            bench.close()
        return 0
    figures = []  # (name, value, unit, format)
    table = []

    try:
        peer = bench.peer
        where = "Xvfb " + bench.display if bench.xvfb else "display " + bench.display
        table.append(("X server", where))
        if not peer:
            table.append(("peer", f"{PEER} not installed: no figures against it"))

        # Start-up, each program in turn, after a warm-up of each.
        programs = {"ours": bench.ours, "bare": bench.bare}
        if peer:
            programs["peer"] = peer
        names = list(programs)
        for program in programs.values():
            bench.startup(program)
        times = {name: [] for name in names}
        cpu = {name: [] for name in names}
        for round_ in range(args.rounds):
            for name in names[round_ % len(names):] + names[:round_ % len(names)]:
                ms, cpu_ms = bench.startup(programs[name])
                times[name].append(ms)
                cpu[name].append(cpu_ms)
        startup = {name: statistics.median(times[name]) for name in names}
        for name, label in (("ours", "ours"), ("bare", "bare window"), ("peer", "peer")):
            if name in times:
                table.append((f"start-up, {label}", f"{startup[name]:.1f} ms median "
                              f"(min {min(times[name]):.1f}, max {max(times[name]):.1f}), "
                              f"CPU {statistics.median(cpu[name]):.1f} ms"))
        if peer:
            figures.append(("startup_ratio", paired_ratio(times["ours"], times["peer"]), "", "{:.3f}"))
        figures.append(("startup_ratio_bare", paired_ratio(times["ours"], times["bare"]), "", "{:.3f}"))
        figures.append(("startup_ms", startup["ours"], "ms", "{:.1f}"))
        if peer:
            figures.append(("peer_startup_ms", startup["peer"], "ms", "{:.1f}"))
        figures.append(("bare_startup_ms", startup["bare"], "ms", "{:.1f}"))
        if peer:
            figures.append(("startup_cpu_ratio", paired_ratio(cpu["ours"], cpu["peer"]), "", "{:.3f}"))
        figures.append(("startup_cpu_ratio_bare", paired_ratio(cpu["ours"], cpu["bare"]), "", "{:.3f}"))

        # Memory, 2 s after each window appears, each program in turn.
        def memory(program):
            process, _ = bench.launch(program)
            try:
                time.sleep(2)
                hwm = status_field(process.pid, "VmHWM") / 1024
                dirty = status_field(process.pid, "Private_Dirty", "smaps_rollup") / 1024
            finally:
                stop(process)
            return hwm, dirty

        samples = {name: [] for name in names}
        for _ in range(args.memory_runs):
            for name in names:
                samples[name].append(memory(programs[name]))
        hwm = {name: statistics.median(h for h, _ in samples[name]) for name in names}
        dirty = {name: statistics.median(d for _, d in samples[name]) for name in names}
        for name, label in (("ours", "ours"), ("bare", "bare window"), ("peer", "peer")):
            if name in hwm:
                table.append((f"peak RSS, {label}", f"{hwm[name]:.1f} MB, private dirty {dirty[name]:.1f} MB"))
        if peer:
            figures.append(("rss_ratio", hwm["ours"] / hwm["peer"], "", "{:.3f}"))
        figures.append(("rss_ratio_bare", hwm["ours"] / hwm["bare"], "", "{:.3f}"))
        figures.append(("peak_rss_mb", hwm["ours"], "MB", "{:.1f}"))
        figures.append(("private_dirty_mb", dirty["ours"], "MB", "{:.1f}"))
        if peer:
            figures.append(("peer_peak_rss_mb", hwm["peer"], "MB", "{:.1f}"))
        figures.append(("bare_peak_rss_mb", hwm["bare"], "MB", "{:.1f}"))

        # Wake-ups: a copy with no game, alone, then a copy with the clock running.
        def measure(process):
            before = switches(process.pid)
            time.sleep(args.seconds)
            after = switches(process.pid)
            return [b - a for a, b in zip(before, after)]

        idle, _ = bench.launch(bench.ours)
        try:
            time.sleep(2)
            idle_delta = measure(idle)
        finally:
            stop(idle)
        running, _ = bench.launch(bench.ours)
        try:
            time.sleep(1)
            bench.click_start(running)
            time.sleep(1)
            run_delta = measure(running)
        finally:
            stop(running)
        run_wakeups = run_delta[0] / args.seconds
        run_cpu = run_delta[1] / args.seconds * 100
        run_voluntary = run_delta[2] / args.seconds
        idle_wakeups = idle_delta[0] * 30 / args.seconds
        table.append(("clock running", f"{run_wakeups:.1f} wake-ups/s ({run_voluntary:.1f} voluntary), "
                                       f"CPU {run_cpu:.2f} % over {args.seconds} s"))
        table.append(("no game", f"{idle_wakeups:.0f} wake-ups in 30 s"))
        figures.append(("running_wakeups_per_s", run_wakeups, "/s", "{:.1f}"))
        figures.append(("running_cpu_pct", run_cpu, "%", "{:.2f}"))
        figures.append(("idle_wakeups_per_30s", idle_wakeups, "", "{:.0f}"))
        if run_wakeups < 5:
            table.append(("warning", "the clock did not seem to run: was Start clicked?"))

        # One click, in-process.
        line = run_and_pick([os.path.join(args.build, "bench", "click")], "click_us:")
        click = float(line.split()[1])
        table.append(("one click", f"{click:.2f} us"))
        figures.append(("click_us", click, "us", "{:.2f}"))

        # The clock against real time.
        clock = os.path.join(args.build, "bench", "clock_accuracy")
        for name, extra in (("clock_error_ms", []), ("clock_error_after_stall_ms", ["--stall-ms", "2000"])):
            line = run_and_pick([clock, "--seconds", str(args.clock_seconds)] + extra, "clock error:")
            table.append(("clock", line.split(":", 1)[1].strip()))
            figures.append((name, int(line.split()[2]), "ms", "{:+d}"))

        # By ear, with the real screen reader.
        heard, failed = ear_figures(args.build)
        for line in failed:
            table.append(("by ear", line))
        for name in EAR_FIGURES.values():
            if name in heard:
                ratio = name.endswith("_x")
                table.append((f"by ear, {name[4:-2].replace('_', ' ')}",
                              f"{heard[name]:.2f} times the mouse's" if ratio else f"{heard[name]:.2f} s"))
                figures.append((name, heard[name], "x" if ratio else "s", "{:.2f}"))
    finally:
        bench.close()

    width = max(len(k) for k, _ in table)
    for key, value in table:
        print(f"  {key:<{width}}  {value}")
    print()
    values = {name: value for name, value, _, _ in figures}
    for name, bound, what in TARGETS:
        if name not in values:
            print(f"  target: {what}: not measured")
        else:
            print(f"  target: {what}: {values[name]:.3f}, {'met' if values[name] <= bound else 'MISSED'}")
    print()
    for name, value, unit, fmt in figures:
        print(f"{name}: {fmt.format(value)}{(' ' + unit) if unit else ''}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
