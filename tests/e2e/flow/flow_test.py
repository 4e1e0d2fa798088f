#!/usr/bin/env python3
"""The whole program in a real terminal (tmux), from a new user's first run
to FINISCO: the title, the pupil and the subject, both judgments, the keys 1,
2, F1, 3 with a female pupil, 4, Esc C, the restart and Esc Esc.

The clock is frozen with faketime, so the judgments are those the headless
console makes with the same keys; tests/app/flow_screens_test.cpp keeps them
in tests/golden/flow_*.txt, and each screen here is compared with its file,
characters and colours.

Usage: flow_test.py BINARY GOLDEN_DIR
Exit status 0 when every step passes, 1 on a failure, 77 when tmux or
faketime is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
SKIP = 77

BINARY = None
GOLDEN_DIR = None

# PC colour numbers and ANSI colour numbers map onto each other by this table
# (it is its own inverse).
PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse_coloured_lines(lines):
    """The lines of `capture-pane -e`: for each, its characters and the PC
    foreground colour of each. An attribute set on one line holds on the
    lines after it until it changes."""
    state = [7, False]
    return [parse_coloured_line(line, state) for line in lines]


def parse_coloured_line(line, state):
    chars, colours = [], []
    fg, bold = state
    pos = 0
    while pos < len(line):
        m = SGR.match(line, pos)
        if m:
            params = [int(p) if p else 0 for p in m.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bold = 7, False
                elif p == 1:
                    bold = True
                elif p == 22:
                    bold = False
                elif 30 <= p <= 37:
                    fg = PC_OF_ANSI[p - 30]
                elif 90 <= p <= 97:
                    fg = PC_OF_ANSI[p - 90 + 8]
                elif p == 39:
                    fg = 7
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38 and params[i + 2] < 16:
                        fg = PC_OF_ANSI[params[i + 2]]
                    i += 2
                i += 1
            pos = m.end()
            continue
        if line[pos] == "\x1b":  # another escape sequence: not a cell
            pos += 1
            continue
        chars.append(line[pos])
        colours.append(fg + 8 if bold and fg < 8 else fg)
        pos += 1
    state[:] = [fg, bold]
    return "".join(chars), colours


def read_golden(name):
    """The 25 text rows and 25 colour rows of a TextScreen::Dump file."""
    with open(os.path.join(GOLDEN_DIR, name), encoding="utf-8") as f:
        lines = f.read().split("\n")
    return lines[:25], lines[25:50]


class Terminal:
    """giudizio in an 80 × 25 tmux pane of a private tmux server."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="giudizio-e2e-")
        self.socket = os.path.join(self.dir, "tmux.sock")
        self.status_file = os.path.join(self.dir, "status")
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write('set -g default-terminal "tmux-256color"\nset -g escape-time 0\n')
        env = (
            f"LD_PRELOAD={FAKETIME_LIB} FAKETIME='2026-12-30 12:00:00' "
            "FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8 "
            # A sanitizer build wants its runtime first among the libraries.
            "ASAN_OPTIONS=verify_asan_link_order=0"
        )
        command = f"env {env} {BINARY}; echo $? > {self.status_file}; sleep 600"
        self.tmux("-f", conf, "new-session", "-d", "-s", "flow", "-x", "80", "-y", "25", command)

    def tmux(self, *args):
        return subprocess.run(
            ["tmux", "-u", "-S", self.socket, *args], check=True, capture_output=True, text=True
        ).stdout

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)

    def keys(self, *keys, literal=False):
        self.tmux("send-keys", "-t", "flow", *(["-l"] if literal else []), *keys)

    def type(self, text):
        self.keys(text, literal=True)

    def rows(self):
        out = self.tmux("capture-pane", "-p", "-N", "-t", "flow")
        rows = out.split("\n")[:25]
        return [r.ljust(80) for r in rows] + [" " * 80] * (25 - len(rows))

    def coloured_rows(self):
        out = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "flow")
        return parse_coloured_lines(out.split("\n")[:25])

    def cell(self, row, column):
        return self.rows()[row - 1][column - 1]

    def wait_for(self, what, predicate, timeout_s=15.0):
        deadline = time.monotonic() + timeout_s
        while True:
            rows = self.rows()
            if predicate(rows):
                return rows
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; the screen:\n" + "\n".join(rows))
            time.sleep(0.05)

    def wait_for_text(self, text, timeout_s=15.0):
        return self.wait_for(repr(text), lambda rows: any(text in r for r in rows), timeout_s)

    def wait_for_cell(self, row, column, char, timeout_s=15.0):
        return self.wait_for(
            f"{char!r} at row {row}, column {column}",
            lambda rows: rows[row - 1][column - 1] == char,
            timeout_s,
        )

    def exit_status(self, timeout_s=10.0):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            if os.path.exists(self.status_file):
                with open(self.status_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.05)
        raise AssertionError("the program did not end")


class FlowTest(unittest.TestCase):
    def setUp(self):
        self.term = Terminal()

    def tearDown(self):
        self.term.close()

    def expect_screen(self, golden):
        """Waits until the screen shows the golden file's characters, then
        compares the colours of every visible cell."""
        text, colours = read_golden(golden)
        expected = [r.ljust(80) for r in text]
        try:
            self.term.wait_for(golden, lambda rows: rows == expected, timeout_s=10.0)
        except AssertionError:
            rows = self.term.rows()
            diff = [
                f"row {i + 1}:\n  want {e!r}\n  got  {g!r}" for i, (e, g) in enumerate(zip(expected, rows)) if e != g
            ]
            self.fail(f"{golden}: the screen differs\n" + "\n".join(diff))
        for row, (chars, shown) in enumerate(self.term.coloured_rows(), start=1):
            want = colours[row - 1]
            for column, digit in enumerate(want, start=1):
                if digit == "." or column > len(shown):
                    continue
                self.assertEqual(
                    shown[column - 1],
                    int(digit, 16),
                    f"{golden}: colour of {chars[column - 1]!r} at row {row}, column {column}",
                )

    def title_then_presentation(self):
        # The title discards keys until its credit stands; the key after the
        # presentation is answered at once.
        self.term.wait_for_text("presenta:")
        self.term.keys("Space")
        self.term.wait_for_text("imparziali.")
        self.term.type("q")

    def enter_pupil(self, first, surname, sex):
        # The field editor drops keys typed before it opens: wait for each marker.
        self.term.wait_for_cell(22, 11, "→")
        self.term.type(first)
        self.term.keys("Enter")
        self.term.wait_for_cell(23, 11, "→")
        self.term.type(surname)
        self.term.keys("Enter")
        self.term.wait_for_text("║M/F║")
        self.term.type(sex)

    def enter_subject(self, subject):
        self.term.wait_for_cell(23, 54, "→")
        self.term.type(subject)
        self.term.keys("Enter")

    def open_exit_dialog(self):
        self.term.keys("Escape")
        self.term.wait_for_cell(17, 55, "→")
        time.sleep(0.1)  # an Esc followed at once by a letter reads as Alt+letter

    def test_first_run_commands_restart_and_end(self):
        self.title_then_presentation()
        self.enter_pupil("mario", "rossi", "m")
        self.enter_subject("storia")
        self.expect_screen("flow_01_first_run.txt")
        self.assertEqual(self.term.cell(25, 1), " ")

        self.term.type("1")
        self.expect_screen("flow_02_key_1.txt")
        self.term.type("2")
        self.expect_screen("flow_03_key_2.txt")
        self.term.keys("F1")
        self.expect_screen("flow_04_key_f1.txt")

        self.term.type("3")
        self.enter_pupil("anna", "bianchi", "f")
        self.expect_screen("flow_05_key_3.txt")
        self.term.type("4")
        self.enter_subject("matematica")
        self.expect_screen("flow_06_key_4.txt")
        self.term.type("1")
        self.expect_screen("flow_07_female_narrative.txt")

        self.open_exit_dialog()
        self.term.type("c")
        self.expect_screen("flow_08_esc_c.txt")

        self.open_exit_dialog()
        self.term.keys("Down")
        self.term.wait_for_cell(18, 55, "→")
        self.term.keys("Enter")
        self.title_then_presentation()
        self.enter_pupil("luca", "verdi", "m")
        self.enter_subject("arte")
        self.expect_screen("flow_09_restart.txt")

        self.open_exit_dialog()
        self.term.keys("Escape")
        self.assertEqual(self.term.exit_status(), 0)
        self.assertEqual(self.term.tmux("display", "-p", "-t", "flow", "#{alternate_on}").strip(), "0")


def main():
    global BINARY, GOLDEN_DIR
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    BINARY, GOLDEN_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if shutil.which("tmux") is None or not os.path.exists(FAKETIME_LIB):
        print("tmux or faketime is missing: skipped", file=sys.stderr)
        return SKIP
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
