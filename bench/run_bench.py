#!/usr/bin/env python3
"""The program's figures beside their goals, as `make bench` prints them.

Runs the release build of giudizio as a user does, under a pseudo-terminal of
80 x 25 (TERM=xterm-256color, LANG=C.UTF-8), and measures:

- start-up, the median of several starts: from the fork that execs the
  program to the first byte it writes, and to the end of the title's first
  frame (the first burst of output after the screen is taken, which a pause
  of the animation ends); the pty answers the program's start-up queries as
  xterm without pixel graphics does. Each beside the same machine's
  `giudizio --version` (exec to exit, under the same pty), the floor of any
  start of the process: loading its libraries; and the start questions'
  longest wait, the pty answering nothing;
- peak resident memory of a whole session: the program's own high-water mark
  (VmHWM in /proc/PID/status, read through the session up to its end), in
  the session with the real clock (the other has libfaketime loaded). Not
  wait4's ru_maxrss, which also counts the forked Python process before its
  exec (about 12 MiB here, whatever the program does); GNU time, whose forked
  child is small, measures nearly the same as VmHWM;
- keys 1, 2 and Esc in the main loop: the time from writing the key's byte to
  the last byte of the output it causes, and the bytes sent against the budget
  of 1.3 x the UTF-8 bytes of the cells that changed plus 10 per run of
  changed cells. The changed cells come from the headless program
  (giudizio_frames --screens) with the same keys; the real program runs under
  faketime with the clock frozen at the same time, so both make the same draws;
- the CPU time used while the program waits 2 s in each of its waits
  (/proc/PID/schedstat, in nanoseconds);
- a flood of 500 "1"s typed at once in the main loop: the time to the end of
  the output it causes, the CPU used in the 2 s after it beside the main
  loop's own, and the next key from its byte to the end of its output;
- the bytes of the whole title (start, credit, a key, the opening up to the
  presentation's wait), in sixel pixels (the pty answering as a VT340 xterm
  with cells of 8 x 14 and of 9 x 19 pixels) and in symbols (the pty
  answering XTVERSION as xterm 379, and as a terminal that gives no name);
- judgments per second of `giudizio --print --count N`, pinned to one core;
- the window (`giudizio --window`, SDL's software renderer, the dummy audio
  driver) on an X server of its own (Xvfb), watched by bench_window through
  the X Damage extension, keys typed through XTest: exec to the title's first
  frame, the title's frames to the credit and their length against the
  core's own (the headless front-end, whose time is only its pauses), key to
  the frame shown for 1, 2, Esc and C, the CPU used in each wait, peak
  resident memory of the whole session;
- a class of 100,000 pupils (`giudizio --print --class`, a generated roster) in
  each output form, pinned to one core: the run's time (and the CPU time it
  took, which a busy machine does not stretch), pupils per second and peak
  resident memory;
- the roster reader (bench/roster_bench.py): hostile rosters of 64 MiB
  refused, their time and peak memory, and an .xlsx of 1,000 pupils;
- the teacher's words file (bench/words_file_bench.py): 21 lists at their
  largest read, and a file of 64 MiB refused, its time and peak memory;
- with --web, the browser page in headless Chromium (bench/web_bench.mjs):
  load to the first frame, key to canvas drawn, the renderer's CPU waiting
  at a key and in the exit dialog, the page's size.

Usage: run_bench.py --build DIR [--rounds N] [--json FILE] [--web PAGE]
Only the Python standard library is used; faketime (libfaketime) must be
installed for the byte counts (scripts/install-deps.sh installs it).
"""

import argparse
import fcntl
import json
import os
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

from roster_bench import measure_rosters, roster_rows
from words_file_bench import measure_words, words_rows

ROWS, COLUMNS = 25, 80
ESC = b"\x1b"
# The key decoder waits this long after a lone Esc for the rest of a sequence.
ESCAPE_WAIT_MS = 25
# Output that pauses this long is complete (the title's frames come every 17-18 ms,
# so the first frame's burst ends at the first pause of 10 ms).
FRAME_GAP_S = 0.010
ALTERNATE_SCREEN = b"\x1b[?1049h"
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
FROZEN_CLOCK = {"FAKETIME": "2026-12-30 12:00:00", "FAKETIME_DONT_FAKE_MONOTONIC": "1", "TZ": "UTC"}

# The session every run goes through: a key for the title, a key after the bell,
# the pupil, the sex and the subject. The headless run gets the same keys.
PUPIL_KEYS = [b"mario", b"\r", b"rossi", b"\r"]
SEX_KEY = b"m"
SUBJECT_KEYS = [b"storia", b"\r"]


def now_ns():
    return time.perf_counter_ns()


class PtyProgram:
    """A program on a pseudo-terminal of its own, its output read as it comes."""

    def __init__(self, argv, extra_env=None):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
        env.update({"TERM": "xterm-256color", "LANG": "C.UTF-8"})
        env.pop("COLORTERM", None)  # the numbered colours, wherever the bench runs
        env.update(extra_env or {})
        self.started_ns = now_ns()
        pid = os.fork()
        if pid == 0:
            try:
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                os.close(master)
                os.close(slave)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(slave)
        self.pid = pid
        self.fd = master
        self.chunks = []  # (time_ns, bytes) since the last take_output()
        self.closed = False
        self._query_tail = b""
        self.peak_rss_kib = 0  # the program's VmHWM, as last read
        self.wrote = False

    def read_peak_rss(self):
        """Reads the program's high-water mark of resident memory (KiB), which
        only grows; gone once the program has ended. Only once the program has
        written: before its exec the process is the forked Python."""
        if not self.wrote:
            return
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.peak_rss_kib = max(self.peak_rss_kib, int(line.split()[1]))
        except OSError:
            pass

    def _read(self, timeout_s):
        """Reads what arrives within timeout_s; False when nothing did."""
        self.read_peak_rss()
        if self.closed:
            return False
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout_s))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return False
        self.chunks.append((now_ns(), data))
        self.wrote = True
        self._answer_queries(data)
        return True

    def _answer_queries(self, data):
        """Answers as xterm without pixel graphics does: the cell size in pixels
        and the device attributes (no sixel). The kitty query goes unanswered."""
        seen = self._query_tail + data
        self._query_tail = seen[-8:]
        if b"\x1b[16t" in seen:
            os.write(self.fd, b"\x1b[6;14;8t")
        if b"\x1b[c" in seen:
            os.write(self.fd, b"\x1b[?62;22c")
            self._query_tail = b""

    def read_until_quiet(self, quiet_s, limit_s=20.0):
        """Reads until no output came for quiet_s (or limit_s passed)."""
        deadline = time.monotonic() + limit_s
        while time.monotonic() < deadline:
            if not self._read(quiet_s):
                return
        raise RuntimeError("the program's output did not settle in %.0f s" % limit_s)

    def read_for(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._read(end - time.monotonic())

    def take_output(self):
        chunks, self.chunks = self.chunks, []
        return chunks

    def send(self, data):
        sent_ns = now_ns()
        os.write(self.fd, data)
        return sent_ns

    def cpu_ns(self):
        """CPU time used so far, user and system, in nanoseconds."""
        with open("/proc/%d/schedstat" % self.pid) as f:
            return int(f.read().split()[0])

    def wait(self, timeout_s=10.0):
        """Reads the rest of the output; returns (exit status, peak RSS in KiB)."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            self.read_peak_rss()
            pid, status, _ = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status), self.peak_rss_kib
            self._read(0.002)
        os.kill(self.pid, signal.SIGKILL)
        raise RuntimeError("the program did not end")


class SixelPtyProgram(PtyProgram):
    """The same, answering as xterm started as a VT340 does: sixel among the
    device attributes, and cells of the size given (pixels)."""

    def __init__(self, argv, extra_env=None, cell=(8, 14)):
        self.cell = cell
        super().__init__(argv, extra_env)

    def _answer_queries(self, data):
        seen = self._query_tail + data
        self._query_tail = seen[-8:]
        if b"\x1b[16t" in seen:
            os.write(self.fd, b"\x1b[6;%d;%dt" % (self.cell[1], self.cell[0]))
        if b"\x1b[c" in seen:
            os.write(self.fd, b"\x1b[?63;4;22c")
            self._query_tail = b""


class NamedXtermPtyProgram(PtyProgram):
    """The same, answering XTVERSION too, as xterm 379 does: a terminal known
    by its name."""

    def _answer_queries(self, data):
        if b"\x1b[>0q" in self._query_tail + data:
            os.write(self.fd, b"\x1bP>|XTerm(379)\x1b\\")
        super()._answer_queries(data)


class SilentPtyProgram(PtyProgram):
    """The same, answering nothing, as a terminal that ignores every
    question (or tmux that passes nothing on)."""

    def _answer_queries(self, data):
        pass


def measure_silent_wait(binary):
    """The longest wait of the start questions: from the question (the first
    byte, which switches to the alternate screen and back) to curses taking
    the screen, the terminal answering nothing; the median of a few starts."""
    waits = []
    for _ in range(5):
        program = SilentPtyProgram([binary])
        while b"".join(data for _, data in program.chunks).count(ALTERNATE_SCREEN) < 2:
            if not program._read(5.0):
                raise RuntimeError("the program never took the screen")
        taken_ns = next(t for t, _ in reversed(program.chunks))
        waits.append((taken_ns - program.chunks[0][0]) / 1e6)
        os.kill(program.pid, signal.SIGTERM)
        program.wait()
    return statistics.median(waits)


# The title's bytes: in sixel pixels with cells of these sizes, and in symbols.
TITLE_SIXEL_CELLS = ((8, 14), (9, 19))
TITLE_SIXEL_GOAL = 300_000
TITLE_SYMBOLS_GOAL = 40_000


def measure_title_bytes(binary, graphics, cell=(8, 14), named=True):
    """The bytes of the whole title, from the start through the credit, a
    key, and the opening up to the presentation's wait, with the title in
    sixel pixels (cells of cell pixels) or in symbols (GIUDIZIO_GRAPHICS), in
    symbols in xterm known by its name or in a terminal that gives none."""
    if graphics == "sixel":
        program = SixelPtyProgram([binary], {"GIUDIZIO_GRAPHICS": graphics}, cell)
    else:
        kind = NamedXtermPtyProgram if named else PtyProgram
        program = kind([binary], {"GIUDIZIO_GRAPHICS": graphics})
    program.read_until_quiet(0.5, 60)
    program.send(b"x")
    program.read_until_quiet(0.5, 60)
    sent = sum(len(data) for _, data in program.take_output())
    program.send(ESC)
    time.sleep(0.06)
    os.kill(program.pid, signal.SIGTERM)
    program.wait()
    return sent


def measure_all_title_bytes(binary):
    """{"sixel 8x14": bytes, "sixel 9x19": bytes, "symbols": bytes in xterm,
    "symbols unnamed": bytes in a terminal that gives no name}."""
    figures = {"sixel %dx%d" % cell: measure_title_bytes(binary, "sixel", cell) for cell in TITLE_SIXEL_CELLS}
    figures["symbols"] = measure_title_bytes(binary, "symbols")
    figures["symbols unnamed"] = measure_title_bytes(binary, "symbols", named=False)
    return figures


def send_and_settle(program, keys, quiet_s=0.15):
    for key in keys:
        program.send(key)
        program.read_until_quiet(quiet_s)


def time_key(program, key):
    """(ms from the key's byte to the last byte it caused, bytes sent)."""
    program.take_output()
    sent_ns = program.send(key)
    # Quiet long enough to be past the Esc wait and any redraw.
    program.read_until_quiet(0.12)
    chunks = program.take_output()
    if not chunks:
        return 0.0, 0
    return (chunks[-1][0] - sent_ns) / 1e6, sum(len(data) for _, data in chunks)


# ---- the cells each key changes, from the headless program ----------------


def headless_screens(tool, script):
    """The text screens the headless program waits on before each key."""
    out = subprocess.run([tool, "--screens", "--script"], input=script, stdout=subprocess.PIPE,
                         check=True).stdout.decode("utf-8")
    screens = []
    lines = out.split("\n")
    i = 0
    while i < len(lines):
        if not lines[i].startswith("screen "):
            i += 1
            continue
        if lines[i + 1] == "graphics":
            screens.append(None)
            i += 2
            continue
        screens.append((lines[i + 1:i + 1 + ROWS], lines[i + 1 + ROWS:i + 1 + 2 * ROWS]))
        i += 1 + 2 * ROWS
    return screens


def changed_cells(before, after):
    """(UTF-8 bytes of the changed cells, runs of changed cells)."""
    utf8_bytes = 0
    runs = 0
    for row in range(ROWS):
        old_text, new_text = before[0][row], after[0][row]
        old_colour, new_colour = before[1][row], after[1][row]
        in_run = False
        for column in range(COLUMNS):
            new_char = new_text[column]
            # A blank's colour cannot be seen: only its character counts.
            changed = old_text[column] != new_char or (new_char != " " and old_colour[column] != new_colour[column])
            if changed:
                utf8_bytes += len(new_char.encode("utf-8"))
                if not in_run:
                    runs += 1
            in_run = changed
    return utf8_bytes, runs


# ---- the measures -----------------------------------------------------------


def session_keys(rounds):
    """The whole key script: set-up, then rounds of 1, 2, Esc, C, then Esc Esc."""
    setup = [b"x", b"x"] + PUPIL_KEYS + [SEX_KEY] + SUBJECT_KEYS
    loop = [b"1", b"2", ESC, b"c"] * rounds
    return setup, loop, [ESC, ESC]


def first_frame(program):
    """(ms to the first byte, ms to the end of the title's first frame)."""
    while not program.chunks:
        if not program._read(5.0):
            raise RuntimeError("the program wrote nothing")
    first_byte_ns = program.chunks[0][0]
    # The first bytes may be the queries about pixel graphics; the frame comes
    # once the screen is taken (the alternate screen switched on).
    while not any(ALTERNATE_SCREEN in data for _, data in program.chunks):
        if not program._read(5.0):
            raise RuntimeError("the program never took the screen")
    while program._read(FRAME_GAP_S):
        pass
    first_frame_ns = program.chunks[-1][0]
    return (first_byte_ns - program.started_ns) / 1e6, (first_frame_ns - program.started_ns) / 1e6


STARTS = 15


def measure_startup(binary):
    """Medians of STARTS starts: exec to the first byte, to the title's first
    frame, and `giudizio --version` from exec to its exit."""
    first_bytes, first_frames, versions = [], [], []
    for _ in range(STARTS):
        program = PtyProgram([binary])
        first_byte_ms, first_frame_ms = first_frame(program)
        first_bytes.append(first_byte_ms)
        first_frames.append(first_frame_ms)
        os.kill(program.pid, signal.SIGTERM)
        program.wait()
        version = PtyProgram([binary, "--version"])
        os.waitpid(version.pid, 0)
        versions.append((now_ns() - version.started_ns) / 1e6)
        os.close(version.fd)
    return {"first_byte_ms": statistics.median(first_bytes), "first_frame_ms": statistics.median(first_frames),
            "version_ms": statistics.median(versions), "silent_wait_ms": measure_silent_wait(binary)}


def measure_first_frame_with_words(binary):
    """The median of STARTS starts to the title's first frame with the
    template, the built-in lists at their full size, as the words file."""
    frames = []
    with tempfile.TemporaryDirectory(prefix="giudizio-words-start-") as folder:
        path = os.path.join(folder, "parole.txt")
        with open(path, "wb") as f:
            f.write(subprocess.run([binary, "--words-template"], capture_output=True, check=True).stdout)
        for _ in range(STARTS):
            program = PtyProgram([binary, "--words", path])
            frames.append(first_frame(program)[1])
            os.kill(program.pid, signal.SIGTERM)
            program.wait()
    return statistics.median(frames)


def measure_session(binary, rounds, frozen_clock):
    """One session from start to FINISCO. Returns the figures it gives."""
    env = {}
    if frozen_clock:
        env = dict(FROZEN_CLOCK, LD_PRELOAD=FAKETIME_LIBRARY)
    program = PtyProgram([binary], env)
    figures = {}

    first_frame(program)

    waits = {}

    def idle(name):
        program.read_until_quiet(0.3)
        before = program.cpu_ns()
        program.read_for(2.0)
        waits[name] = (program.cpu_ns() - before) / 1e6 / 2.0  # ms of CPU per second

    idle("title key wait")
    send_and_settle(program, [b"x"], 0.3)
    idle("wait after the bell")
    send_and_settle(program, [b"x"])
    idle("field editor")
    send_and_settle(program, PUPIL_KEYS)
    idle("sex key")
    send_and_settle(program, [SEX_KEY] + SUBJECT_KEYS)
    idle("main loop")
    send_and_settle(program, [ESC])
    idle("exit dialog")
    send_and_settle(program, [b"c"])
    figures["waits"] = waits

    keys = {"1": [], "2": [], "Esc": [], "C": []}
    for _ in range(rounds):
        for name, key in (("1", b"1"), ("2", b"2"), ("Esc", ESC), ("C", b"c")):
            keys[name].append(time_key(program, key))
    figures["keys"] = keys

    program.send(ESC)
    time.sleep(0.06)
    program.send(ESC)
    status, peak_kib = program.wait()
    figures["status"] = status
    figures["peak_rss_kib"] = peak_kib
    return figures


FLOOD_KEYS = 500


def measure_flood(binary):
    """A flood of FLOOD_KEYS "1"s typed at once in the main loop: the time
    from the flood to the end of its output, the CPU used in the 2 s after it
    (the main loop's own, measured just before, beside it), and the key after
    it, from its byte to the end of its output."""
    program = PtyProgram([binary])
    first_frame(program)
    # Each wait reached and settled before its keys, as in measure_session.
    for keys in ([b"x"], [b"x"], PUPIL_KEYS, [SEX_KEY] + SUBJECT_KEYS):
        program.read_until_quiet(0.3)
        program.read_for(0.5)
        send_and_settle(program, keys, 0.3)
    program.read_until_quiet(0.3)
    before = program.cpu_ns()
    program.read_for(2.0)
    idle_ms = (program.cpu_ns() - before) / 1e6 / 2.0
    program.take_output()
    sent_ns = program.send(b"1" * FLOOD_KEYS)
    program.read_until_quiet(0.3)
    chunks = program.take_output()
    flood_ms = (chunks[-1][0] - sent_ns) / 1e6 if chunks else 0.0
    before = program.cpu_ns()
    program.read_for(2.0)
    after_ms = (program.cpu_ns() - before) / 1e6 / 2.0
    key_ms, _ = time_key(program, b"x")
    program.send(ESC)
    time.sleep(0.06)
    program.send(ESC)
    status, _ = program.wait()
    return {"flood_ms": flood_ms, "idle_cpu_ms_per_s": idle_ms, "cpu_after_ms_per_s": after_ms,
            "key_after_ms": key_ms, "status": status}


def budget_per_key(tool, rounds):
    """For each key name, the byte budgets of its presses, in order."""
    setup, loop, end = session_keys(rounds)
    # The idle() stops of measure_session add an Esc and a C after the subject.
    script = b"".join(setup) + ESC + b"c" + b"".join(loop) + b"".join(end)
    screens = headless_screens(tool, script)
    # screens[i] is the screen before key i of the script, in key order.
    keys = [bytes([b]) for b in script]
    first_loop_key = len(b"".join(setup)) + 2
    budgets = {"1": [], "2": [], "Esc": [], "C": []}
    names = {b"1": "1", b"2": "2", ESC: "Esc", b"c": "C"}
    for i in range(first_loop_key, first_loop_key + len(loop)):
        utf8_bytes, runs = changed_cells(screens[i], screens[i + 1])
        budgets[names[keys[i]]].append((utf8_bytes, runs, 1.3 * utf8_bytes + 10 * runs))
    return budgets


def measure_print(binary, count):
    """Judgments per second of --print on one core (both kinds, each counted)."""
    argv = [binary, "--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject", "storia",
            "--count", str(count)]
    cpu = ["taskset", "-c", "0"] if subprocess.run(["which", "taskset"], capture_output=True).returncode == 0 else []
    best = None
    for _ in range(3):
        started = time.perf_counter()
        subprocess.run(cpu + argv, stdout=subprocess.DEVNULL, check=True)
        seconds = time.perf_counter() - started
        best = seconds if best is None else min(best, seconds)
    return 2 * count / best


CLASS_PUPILS = 100000
CLASS_FORMATS = ("testo", "csv", "json", "html", "xlsx")
# Seconds each form may take; the spreadsheet deflates what the CSV writes as it is.
CLASS_SECONDS = {"xlsx": 2}


def write_roster(path, pupils):
    """A roster as a register exports it: a header, ; between the columns,
    names with apostrophes and hyphens, subjects of every length."""
    first = ["Mario", "Anna-Maria", "Luca", "Giulia", "Francesco", "Sofia", "Giovanni Battista", "Nicolò"]
    surname = ["Rossi", "D'Amico", "DELL'ACQUA", "Bianchi", "Esposito", "De Luca", "Lo Russo", "Fontana"]
    subject = ["storia", "storia dell'arte", "educazione fisica", "lingua e letteratura italiana", "latino"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("nome;cognome;sesso;materia\n")
        for k in range(pupils):
            f.write("%s;%s;%s;%s\n" % (first[k % 8], surname[k // 8 % 8], "mf"[k % 2], subject[k % 5]))


def measure_class(binary):
    """Per form: the best of three runs' seconds, pupils per second and peak
    resident memory (KiB) for a roster of CLASS_PUPILS, output to /dev/null."""
    cpu = ["taskset", "-c", "0"] if subprocess.run(["which", "taskset"], capture_output=True).returncode == 0 else []
    figures = {}
    with tempfile.TemporaryDirectory(prefix="giudizio-bench-") as folder:
        roster = os.path.join(folder, "classe.csv")
        write_roster(roster, CLASS_PUPILS)
        for form in CLASS_FORMATS:
            best, peak = None, 0
            for _ in range(3):
                started = time.perf_counter()
                with open(os.devnull, "wb") as sink:
                    process = subprocess.Popen(cpu + [binary, "--print", "--class", roster, "--format", form],
                                               stdout=sink)
                    _, status, usage = os.wait4(process.pid, 0)
                seconds = time.perf_counter() - started
                if status != 0:
                    sys.exit("run_bench.py: --print --class --format %s failed" % form)
                cpu_seconds = usage.ru_utime + usage.ru_stime
                if best is None or seconds < best:
                    best, best_cpu = seconds, cpu_seconds
                peak = max(peak, usage.ru_maxrss)
            figures[form] = {"seconds": best, "cpu_seconds": best_cpu, "pupils_per_second": CLASS_PUPILS / best,
                             "peak_rss_kib": peak}
    return figures


# ---- the table --------------------------------------------------------------


def measure_window(build, rounds):
    """The window's figures from bench_window under an Xvfb of its own, or
    None (with the reason) where Xvfb or the tool is missing."""
    tool = os.path.join(build, "bench_window")
    if not os.path.exists(tool):
        return None, "bench_window was not built (libxdamage-dev, libxtst-dev)"
    read_end, write_end = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    except FileNotFoundError:
        os.close(read_end)
        os.close(write_end)
        return None, "Xvfb is not installed"
    os.close(write_end)
    try:
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
        env.update({"DISPLAY": ":" + number, "SDL_AUDIODRIVER": "dummy"})
        done = subprocess.run([tool, os.path.join(build, "giudizio"), str(rounds)], env=env, capture_output=True,
                              text=True, timeout=300)
        if done.returncode != 0:
            raise RuntimeError("bench_window: " + done.stderr.strip())
        return json.loads(done.stdout), ""
    finally:
        xvfb.terminate()
        xvfb.wait()


def verdict(ok):
    return "ok" if ok else "MISSED"


def measure_web(page):
    """The browser page's figures, from bench/web_bench.mjs in headless Chromium."""
    out = subprocess.run(["node", os.path.join(os.path.dirname(__file__), "web_bench.mjs"), "--page", page],
                         stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
    return json.loads(out.strip().splitlines()[-1])


def web_rows(row, web):
    row("page: load to the first frame (median of 5)", "%.0f ms" % web["first_frame_ms"], "< 200 ms",
        web["first_frame_ms"] < 200)
    row("page: key to canvas drawn, median of %d" % web["key_to_draw_samples"], "%.1f ms" % web["key_to_draw_ms"],
        "< 5 ms", web["key_to_draw_ms"] < 5)
    row("page: renderer CPU waiting at a key", "%.3f ms/s" % web["key_wait_cpu_ms_per_s"], "< 1 ms/s",
        web["key_wait_cpu_ms_per_s"] < 1)
    row("page: renderer CPU in the exit dialog", "%.3f ms/s" % web["exit_dialog_cpu_ms_per_s"], "< 5 ms/s",
        web["exit_dialog_cpu_ms_per_s"] < 5)
    if "class_30_drop_ms" in web:
        row("page: class of 30 from a dropped .xlsx to the cards", "%.0f ms" % web["class_30_drop_ms"], "< 300 ms",
            web["class_30_drop_ms"] < 300)
        row("page: class of 1,000 from a dropped .xlsx to the cards", "%.0f ms" % web["class_1000_drop_ms"], "< 1 s",
            web["class_1000_drop_ms"] < 1000)
        mb = web["class_1000_renderer_private_bytes"] / 2**20
        row("page: renderer's own memory with 1,000 cards (script %.0f MB, program %.0f MB)" %
            (web["class_1000_js_heap_bytes"] / 2**20, web["class_1000_wasm_bytes"] / 2**20), "%.0f MB" % mb, "< 100 MB",
            mb < 100)
    for what, hostile in web.get("hostile_sheets", {}).items():
        grew = hostile["grew_bytes"] / 2**20
        row("page: hostile .xlsx refused (%s)" % what, "%.0f ms" % hostile["ms"], "< 1 s", hostile["ms"] < 1000)
        row("page: renderer's memory growth refusing it", "%.0f MiB" % grew, "< 96 MiB", grew < 96)
    kb, gz = web["page_bytes"] / 1000, web["page_gzip_bytes"] / 1000
    row("page: size of giudizio.html", "%.0f KB" % kb, "< 250 KB", kb < 250)
    row("page: size gzipped", "%.0f KB" % gz, "< 120 KB", gz < 120)
    row("page: the program (WebAssembly deflated in base64, emscripten's script)",
        "%.0f KB, %.0f KB gzipped" % (web["program_bytes"] / 1000, web["program_gzip_bytes"] / 1000), "", True)
    if web.get("class_layer_wasm_bytes") is not None:
        row("page: of the WebAssembly (%.0f KB), the class layer's code" % (web["wasm_bytes"] / 1000),
            "%.1f KB" % (web["class_layer_wasm_bytes"] / 1000), "", True)
    row("page: the page's HTML, CSS and script", "%.0f KB, %.0f KB gzipped" % (web["script_bytes"] / 1000,
        web["script_gzip_bytes"] / 1000), "", True)


def print_table(startup, real, frozen, flood, budgets, print_rate, class_figures, window, rounds, title_bytes, web=None,
                rosters=None, words=None):
    rows = []

    def row(what, figure, goal, ok):
        rows.append((what, figure, goal, verdict(ok)))

    version_ms = startup["version_ms"]

    def beside_version(ms):
        return "%.1f ms (%.1f x --version)" % (ms, ms / version_ms)

    row("start-up: giudizio --version, exec to exit (median of %d)" % STARTS, "%.1f ms" % version_ms,
        "(the floor)", True)
    row("start-up: exec to first byte (median of %d)" % STARTS, beside_version(startup["first_byte_ms"]), "", True)
    row("start-up: exec to the title's first frame (median of %d)" % STARTS,
        beside_version(startup["first_frame_ms"]), "<= 1.5 x --version",
        startup["first_frame_ms"] <= 1.5 * version_ms)
    if words and "first_frame_ms" in words:
        row("start-up: exec to the title's first frame with a words file (median of %d)" % STARTS,
            "%.1f ms" % words["first_frame_ms"], "within 1 ms of without",
            words["first_frame_ms"] - startup["first_frame_ms"] <= 1)
    row("start-up: the start questions' wait, a terminal that answers nothing", "%.0f ms" % startup["silent_wait_ms"],
        "< 500 ms", startup["silent_wait_ms"] < 500)
    # The session with the real clock: the frozen one has libfaketime loaded too.
    rss_mib = real["peak_rss_kib"] / 1024
    row("peak resident memory (whole session, VmHWM)", "%.1f MiB" % rss_mib, "< 8 MiB", rss_mib < 8)

    for name in ("1", "2", "Esc", "C"):
        times = [t for t, _ in real["keys"][name]]
        median = statistics.median(times)
        label = "key %s: key to end of output, median of %d" % (name, len(times))
        if name == "Esc":
            row(label, "%.1f ms" % median, "(includes the %d ms Esc wait)" % ESCAPE_WAIT_MS, True)
            net = median - ESCAPE_WAIT_MS
            row("key Esc: the same after the Esc wait", "%.2f ms" % net, "< 2 ms", net < 2)
        else:
            row(label, "%.2f ms" % median, "< 2 ms" if name != "C" else "", median < 2 or name == "C")
        sent = [b for _, b in frozen["keys"][name]]
        budget = budgets[name]
        worst = max(s / b[2] if b[2] else (0 if s == 0 else float("inf")) for s, b in zip(sent, budget))
        total_sent = sum(sent)
        total_budget = sum(b[2] for b in budget)
        row("key %s: bytes sent / budget (all %d presses)" % (name, len(sent)),
            "%d / %.0f" % (total_sent, total_budget), "sent <= budget", total_sent <= total_budget)
        row("key %s: worst press, bytes / budget" % name, "%.2f" % worst, "<= 1.0", worst <= 1.0)

    for name, cpu_ms in real["waits"].items():
        row("CPU while waiting: " + name, "%.3f ms/s" % cpu_ms, "< 1 ms/s", cpu_ms < 1)
    row("flood of %d \"1\"s in the main loop: to the end of its output" % FLOOD_KEYS, "%.1f ms" % flood["flood_ms"],
        "< 100 ms", flood["flood_ms"] < 100)
    row("flood: CPU in the 2 s after it (the main loop's own: %.3f ms/s)" % flood["idle_cpu_ms_per_s"],
        "%.3f ms/s" % flood["cpu_after_ms_per_s"], "< 1 ms/s", flood["cpu_after_ms_per_s"] < 1)
    row("flood: the next key to the end of its output", "%.2f ms" % flood["key_after_ms"], "< 2 ms",
        flood["key_after_ms"] < 2)
    for name, sent in title_bytes.items():
        if name.startswith("symbols"):
            goal = TITLE_SYMBOLS_GOAL
            # xterm 379 gets the PC's exact colours and repeats; a terminal
            # that gives no name neither.
            what = "symbols, in xterm 379" if name == "symbols" else "symbols, a terminal that gives no name"
        else:
            goal = TITLE_SIXEL_GOAL
            what = "sixel, cells of %s pixels" % name.split()[1].replace("x", " x ")
        row("the whole title's bytes, %s" % what, "%.1f KB" % (sent / 1000), "< %d KB" % (goal // 1000),
            sent < goal)
    row("--print judgments per second, one core", "%.0f" % print_rate, "> 100000", print_rate > 100000)
    for form, f in class_figures.items():
        row("class of %d, --format %s: time, one core" % (CLASS_PUPILS, form),
            "%.3f s, CPU %.3f s (%.0f pupils/s)" % (f["seconds"], f["cpu_seconds"], f["pupils_per_second"]),
            "< %d s" % CLASS_SECONDS.get(form, 1), f["seconds"] < CLASS_SECONDS.get(form, 1))
        rss = f["peak_rss_kib"] / 1024
        row("class of %d, --format %s: peak memory" % (CLASS_PUPILS, form), "%.1f MiB" % rss, "< 64 MiB", rss < 64)
    if rosters:
        roster_rows(row, rosters)
    if words:
        words_rows(row, words)
    row("exit status after Esc Esc", "%d, %d, %d" % (real["status"], frozen["status"], flood["status"]), "0",
        real["status"] == 0 and frozen["status"] == 0 and flood["status"] == 0)
    if web:
        web_rows(row, web)

    figures, why_not = window
    if figures is None:
        row("window: not measured", why_not, "", False)
    else:
        row("window: exec to the title's first frame", beside_version(figures["first_frame_ms"]), "< 150 ms",
            figures["first_frame_ms"] < 150)
        title = figures["title"]
        row("window: the title's frames up to the credit, shown / the core's",
            "%d / %d" % (title["frames"], title["core_frames"]), "none skipped", title["frames"] >= title["core_frames"])
        row("window: the title's first frame to the credit", "%.0f ms" % title["ms"],
            "the core's %.0f ms +- 2%%" % title["core_ms"], abs(title["ms"] - title["core_ms"]) <= 0.02 * title["core_ms"])
        for name in ("1", "2", "Esc", "C"):
            times = figures["keys"][name]
            median = statistics.median(times)
            row("window: key %s to the frame shown, median of %d" % (name, len(times)), "%.2f ms" % median,
                "< 5 ms", median < 5)
        order = ["title key wait", "wait after the bell", "field editor", "sex key", "main loop", "exit dialog"]
        for name, cpu_ms in sorted(figures["waits"].items(), key=lambda item: order.index(item[0])):
            row("window: CPU while waiting: " + name, "%.3f ms/s" % cpu_ms, "< 1 ms/s", cpu_ms < 1)
        rss_mib = figures["peak_rss_kib"] / 1024
        row("window: peak resident memory (whole session)", "%.1f MiB" % rss_mib, "< 64 MiB", rss_mib < 64)
        row("window: exit status after Esc Esc", "%d" % figures["status"], "0", figures["status"] == 0)

    widths = [max(len(r[i]) for r in rows + [("measure", "figure", "goal", "")]) for i in range(4)]
    line = "  ".join("%-*s" % (widths[i], h) for i, h in enumerate(("measure", "figure", "goal", "")))
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join("%-*s" % (widths[i], r[i]) for i in range(4)))
    return all(r[3] == "ok" for r in rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, help="the release build directory")
    parser.add_argument("--rounds", type=int, default=30, help="presses of each key (default 30)")
    parser.add_argument("--print-count", type=int, default=200000, help="rounds of --print (default 200000)")
    parser.add_argument("--json", help="also write the raw figures to this file")
    parser.add_argument("--web", help="the browser page (giudizio.html) to measure in Chromium")
    args = parser.parse_args()
    binary = os.path.join(args.build, "giudizio")
    tool = os.path.join(args.build, "giudizio_frames")
    if not os.path.exists(FAKETIME_LIBRARY):
        sys.exit("run_bench.py: %s is missing (apt-get install faketime)" % FAKETIME_LIBRARY)

    startup = measure_startup(binary)
    real = measure_session(binary, args.rounds, frozen_clock=False)
    frozen = measure_session(binary, args.rounds, frozen_clock=True)
    flood = measure_flood(binary)
    budgets = budget_per_key(tool, args.rounds)
    print_rate = measure_print(binary, args.print_count)
    class_figures = measure_class(binary)
    rosters = measure_rosters(binary)
    words = measure_words(args.build)
    words["first_frame_ms"] = measure_first_frame_with_words(binary)
    window = measure_window(args.build, args.rounds)
    web = measure_web(args.web) if args.web else None
    title_bytes = measure_all_title_bytes(binary)
    all_met = print_table(startup, real, frozen, flood, budgets, print_rate, class_figures, window, args.rounds, title_bytes,
                          web, rosters, words)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"startup": startup, "real": real, "frozen": frozen, "flood": flood, "budgets": budgets,
                       "print_rate": print_rate, "class": class_figures, "rosters": rosters, "window": window[0],
                       "title_bytes": title_bytes,
                       "words": words, "web": web}, f, indent=1)
    print("\nevery goal met" if all_met else "\nsome goals MISSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())
