"""giudizio itself, as a user runs it, in the environments that go wrong:
no terminal, a terminal type without a description, a locale that is not
UTF-8, a terminal too small at start or made too small in each wait, the
signals that end a run in each wait, and a flood of keys.

Each wait is reached as a teacher reaches it: the title's animation, the
title's key wait, the wait after the bell, the field editor, the sex key, the
main loop, the exit dialog.

Environment: GIUDIZIO (the binary).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness import FAKETIME_LIB, FROZEN_CLOCK, ShellSession, TerminalSession, signal_name  # noqa: E402

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))
# The notice of a terminal too small, as the front-end words it.
TOO_SMALL = "troppo piccolo"

# The waits in the order a run reaches them.
WAITS = ["title animation", "title key wait", "wait after the bell", "field editor", "sex key", "main loop",
         "exit dialog"]


def cell(t, row, column):
    return t.capture()[row - 1][column - 1]


def wait_for_cell(t, row, column, char, timeout=10):
    t.wait_until(lambda: cell(t, row, column) == char, timeout, f"{char!r} at row {row}, column {column}")


# The span over which the program's CPU time is read to tell it idle.
IDLE_WINDOW_S = 0.5


def cpu_in(pid, seconds):
    """The CPU time (ns) the process uses over the next given seconds."""
    def used():
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    before = used()
    time.sleep(seconds)
    return used() - before


def reach(t, wait):
    """Brings a fresh session to the given wait, step by step."""
    steps = [
        # In a shell the pane already shows the command line: the first frame
        # is the first thing drawn on the alternate screen the program takes.
        ("title animation", lambda: t.wait_until(
            lambda: t.display("#{alternate_on}") == "1" and t.screen_text().strip() != "", 10, "the first frame")),
        ("title key wait", lambda: t.wait_for_text("presenta:", timeout=10)),
        ("wait after the bell", lambda: (t.send_keys("Space"), t.wait_for_text("imparziali.", timeout=10),
                                         t.wait_until(lambda: t.bell_count() >= 1, 5, "the bell"))),
        ("field editor", lambda: (t.send_text("q"), wait_for_cell(t, 22, 11, "→"))),
        ("sex key", lambda: (t.send_text("mario"), t.send_keys("Enter"), wait_for_cell(t, 23, 11, "→"),
                             t.send_text("rossi"), t.send_keys("Enter"), t.wait_for_text("║M/F║"))),
        ("main loop", lambda: (t.send_text("m"), wait_for_cell(t, 23, 54, "→"), t.send_text("storia"),
                               t.send_keys("Enter"), t.wait_for_text("Ah, Rossi, Rossi!"),
                               t.wait_for_text("Come dice"))),
        ("exit dialog", lambda: (t.send_keys("Escape"), wait_for_cell(t, 17, 55, "→"))),
    ]
    for name, step in steps:
        step()
        if name == wait:
            return
    raise ValueError(wait)


def failures_of_each(run, cases):
    """Runs run(case) for every case at the same time, each in its own tmux
    session; returns the failures, each named by its case."""
    def one(case):
        try:
            run(case)
        except Exception as e:  # noqa: BLE001 - every failure is reported with its case
            return f"{case[0] if isinstance(case, tuple) else case}: {type(e).__name__}: {e}"
        return None

    with ThreadPoolExecutor(max_workers=len(cases)) as pool:
        return [f for f in pool.map(one, cases) if f]


def expect_given_back(test, result, what):
    test.assertTrue(result.cooked, f"{what}: not cooked\n{result.stty}")
    test.assertTrue(result.cursor_visible, f"{what}: cursor hidden after the end")
    test.assertFalse(result.alternate_screen, f"{what}: still in the alternate screen")
    test.assertFalse(result.keypad_mode, f"{what}: application keypad left on")


class NoUsableTerminal(unittest.TestCase):
    """The refusals, on the real program: one line, status 2, nothing drawn."""

    def test_each_refusal(self):
        out = tempfile.NamedTemporaryFile(delete=False)
        out.close()
        self.addCleanup(os.unlink, out.name)
        cases = [
            # With a display the program would open its window instead.
            ("stdin not a terminal", {"stdin_path": "/dev/null", "unset_env": ("DISPLAY", "WAYLAND_DISPLAY")},
             "l'ingresso standard non è un terminale"),
            ("stdout not a terminal", {"stdout_path": out.name}, "l'uscita standard non è un terminale"),
            ("TERM unset", {"term": None}, "la variabile d'ambiente TERM non è impostata"),
            ("TERM dumb", {"term": "dumb"}, 'il terminale "dumb" non sa spostare il cursore'),
            ("TERM unknown", {"term": "vt9000x"}, 'il tipo di terminale "vt9000x" non è conosciuto'),
        ]
        for name, kwargs, message in cases:
            with self.subTest(name), TerminalSession([GIUDIZIO], **kwargs) as t:
                result = t.wait_exit()
                self.assertEqual(result.status, 2, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(len(result.stderr.strip().split("\n")), 1, result.stderr)
                self.assertTrue(result.cooked)
                self.assertFalse(result.alternate_screen)
                self.assertEqual("".join(result.screen).strip(), "", "nothing may be drawn")
        self.assertEqual(os.path.getsize(out.name), 0, "nothing written into the file")

    def test_no_terminal_at_all(self):
        # No terminal and no display: with a display the window would open.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([GIUDIZIO], stdin=subprocess.DEVNULL, capture_output=True, timeout=60, env=env)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, b"")
        self.assertIn("non è un terminale", done.stderr.decode())


class NotUtf8Locale(unittest.TestCase):
    """LANG=C or LC_ALL=C: the title, the presentation and the main screen
    still show their frames, accents and marks, not blanks or question marks."""

    def test_readable_in_the_c_locale(self):
        for name, kwargs in [("LANG=C", {"lang": "C"}), ("LC_ALL=C", {"lang": "C", "env": {"LC_ALL": "C"}})]:
            with self.subTest(name), TerminalSession([GIUDIZIO], **kwargs) as t:
                reach(t, "main loop")
                rows = t.capture()
                text = "\n".join(rows)
                self.assertIn("Giudizio sapientoso", rows[1])
                self.assertIn("Nome:    Mario", text)
                self.assertIn("storia", rows[22])
                # Frames: drawn with box pieces (or readable stand-ins), never blank.
                for row, column in [(1, 1), (1, 50), (3, 1), (20, 80), (21, 1), (24, 80)]:
                    self.assertNotEqual(rows[row - 1][column - 1], " ", f"{name}: frame at {row}, {column}")
                self.assertNotIn("\ufffd", text)
                # The narrative's question is in « and ».
                self.assertTrue("«" in text or "<<" in text or '"' in text, text)
                t.send_keys("Escape")
                t.send_keys("Escape")
                result = t.wait_exit()
                self.assertEqual(result.status, 0)


class TooSmall(unittest.TestCase):
    """79 x 24 at start, and a shrink to 79 x 24 in each wait: the notice
    stands meanwhile, the keys typed then are dropped (no one could see what
    they acted on), and the screen comes back as it was at 80 x 25."""

    def test_too_small_at_start(self):
        with TerminalSession([GIUDIZIO], width=79, height=24) as t:
            t.wait_for_text(TOO_SMALL)
            self.assertIn("(ora 79 × 24)", " ".join(r.strip() for r in t.capture()))
            t.resize(80, 25)
            t.wait_for_text("presenta:", timeout=10)
            t.signal(signal.SIGTERM)
            self.assertEqual(t.wait_exit().status, 143)

    # For each wait: the keys typed while the terminal is too small, and what
    # the screen must show once it is large enough again.
    def shrink_in(self, wait, keys, expect):
        with TerminalSession([GIUDIZIO], env=FROZEN_CLOCK) as t:
            reach(t, wait)
            before = t.capture()
            t.resize(79, 24)
            t.wait_for_text(TOO_SMALL)
            for key in keys:
                t.send_keys(key)
                time.sleep(0.1)
            # Read while the terminal is too small, and dropped.
            t.wait_input_read()
            time.sleep(0.3)
            t.resize(80, 25)
            expect(t, before)
            t.signal(signal.SIGTERM)
            self.assertEqual(t.wait_exit().status, 143)

    def test_shrink_in_each_wait(self):
        def as_it_was(t, before):
            t.wait_until(lambda: t.capture() == before, 5, "the screen as it was")
            time.sleep(0.3)  # and the keys typed meanwhile do nothing now
            self.assertEqual(t.capture(), before)
            self.assertTrue(t.running())

        cases = [
            ("title animation", [], lambda t, before: t.wait_for_text("presenta:", timeout=10)),
            ("title key wait", ["Space"], as_it_was),
            ("wait after the bell", ["q"], as_it_was),
            ("field editor", ["a", "n", "n", "a"], as_it_was),
            ("sex key", ["f"], as_it_was),
            ("main loop", ["Escape", "Escape"], as_it_was),
            ("exit dialog", ["Down"], as_it_was),
        ]
        self.assertEqual([c[0] for c in cases], WAITS)
        failures = failures_of_each(lambda case: self.shrink_in(*case), cases)
        self.assertEqual(failures, [], "\n".join(failures))

    def test_shrink_without_keys_keeps_every_cell(self):
        def shrink(wait):
            with TerminalSession([GIUDIZIO], env=FROZEN_CLOCK) as t:
                reach(t, wait)
                before = t.capture()
                t.resize(79, 24)
                t.wait_for_text(TOO_SMALL)
                t.resize(80, 25)
                t.wait_until(lambda: t.capture() == before, 5, "the same screen")
                t.signal(signal.SIGTERM)
                self.assertEqual(t.wait_exit().status, 143)

        failures = failures_of_each(shrink, ["field editor", "main loop", "exit dialog"])
        self.assertEqual(failures, [], "\n".join(failures))


class Signals(unittest.TestCase):
    """SIGTERM, SIGHUP and SIGINT, each in a wait of its own kind (the title's
    pause, a key wait, the exit dialog's polls), and a signal of each other
    kind that ends a process, in the main loop: the terminal given back, the
    shell's usual statuses, and "*Break*" after SIGINT. Every one of these
    signals in every kind of wait is a unit case of the signal guard over the
    input pump (tests/frontends/terminal/terminal_signals_test.cpp)."""

    def test_each_signal_in_a_wait(self):
        cases = [("title animation", signal.SIGTERM, 143), ("main loop", signal.SIGHUP, 129),
                 ("exit dialog", signal.SIGINT, 130)]

        def end(case):
            wait, sig, status = case
            what = f"{signal.Signals(sig).name} in the {wait}"
            with TerminalSession([GIUDIZIO]) as t:
                reach(t, wait)
                t.signal(sig)
                result = t.wait_exit()
                self.assertEqual(result.status, status, f"{what}: {signal_name(result.status)} {result.stderr}")
                expect_given_back(self, result, what)
                if sig == signal.SIGINT:
                    self.assertIn("*Break*", "\n".join(result.screen), what)

        failures = failures_of_each(end, cases)
        self.assertEqual(failures, [], "\n".join(failures))

    # A signal of each kind whose default action ends a process, sent in the
    # main loop: each ends the program by itself (128 + n) with the terminal
    # given back. A fault, a real-time signal, SIGPIPE from another process, a
    # plain one.
    ENDING_SIGNALS = ["SIGQUIT", "SIGSEGV", "SIGRTMAX", "SIGPIPE"]

    def test_an_ending_signal_of_each_kind_in_the_main_loop(self):
        def run(name):
            sig = getattr(signal, name)
            with TerminalSession([GIUDIZIO]) as t:
                reach(t, "main loop")
                t.signal(sig)
                return t.wait_exit()

        with ThreadPoolExecutor(max_workers=len(self.ENDING_SIGNALS)) as pool:
            results = list(pool.map(run, self.ENDING_SIGNALS))
        for name, result in zip(self.ENDING_SIGNALS, results):
            with self.subTest(name):
                status = 128 + int(getattr(signal, name))
                self.assertEqual(result.status, status, f"{name}: {signal_name(result.status)} {result.stderr}")
                expect_given_back(self, result, name)
                # The shell's own screen is back: nothing of the program's is left.
                self.assertNotIn("Giudizio sapientoso", "\n".join(result.screen), name)

    def test_terminal_closed_under_an_ignored_sighup(self):
        # Started with SIGHUP ignored (nohup): the terminal going away is no
        # signal but input that has closed, a lost terminal (status 1).
        record = tempfile.mkdtemp(prefix="giudizio-lost-")
        self.addCleanup(shutil.rmtree, record, True)
        status, stderr = os.path.join(record, "status"), os.path.join(record, "stderr")
        script = f'trap "" HUP; "$0" 2>{stderr}; echo $? >{status}.tmp; mv {status}.tmp {status}'
        t = TerminalSession(["sh", "-c", script, GIUDIZIO]).start()
        self.addCleanup(t.close)
        reach(t, "main loop")
        t.close()  # the tmux server ends: the pane's terminal is gone
        # A minute, as every wait of these tests: a sanitizer build on a busy
        # machine takes seconds to give the terminal back.
        deadline = time.monotonic() + 60
        while not os.path.exists(status):
            self.assertLess(time.monotonic(), deadline, "the program did not end")
            time.sleep(0.05)
        with open(status) as f:
            self.assertEqual(f.read().strip(), "1")
        with open(stderr, encoding="utf-8") as f:
            self.assertIn("il terminale è stato chiuso", f.read())


class SignalKeys(unittest.TestCase):
    """The terminal's own interrupt, quit and suspend keys, typed in an
    interactive shell as a user types them: the interrupt key is the break
    ("*Break*", 130), the quit key ends like SIGQUIT, the suspend key stops
    the job and `fg` brings it back with the whole screen repainted; keys
    moved elsewhere by stty leave Ctrl+C an ordinary key."""

    def start(self, t, wait, stty=""):
        t.run((stty + "; " if stty else "") + GIUDIZIO)
        # The shell's own text is on the screen: the program has started once
        # it has taken the terminal.
        t.wait_until(lambda: t.display("#{alternate_on}") == "1", 10, "the program to take the terminal")
        reach(t, wait)

    def test_interrupt_key_is_the_break_in_each_wait(self):
        def interrupt(wait):
            with ShellSession() as t:
                self.start(t, wait)
                t.send_keys("C-c")
                t.wait_for_prompt(1)
                self.assertEqual(t.statuses(), [130], wait)
                self.assertIn("*Break*", t.screen_text(), wait)
                self.assertEqual(t.display("#{alternate_on}"), "0", wait)
                self.assertEqual(t.display("#{cursor_flag}"), "1", wait)

        failures = failures_of_each(interrupt, ["title animation", "title key wait", "field editor", "main loop",
                                                "exit dialog"])
        self.assertEqual(failures, [], "\n".join(failures))

    def test_quit_key_ends_like_sigquit(self):
        with ShellSession() as t:
            self.start(t, "field editor")
            t.send_keys("C-\\")
            t.wait_for_prompt(1)
            self.assertEqual(t.statuses(), [128 + signal.SIGQUIT])
            self.assertEqual(t.display("#{alternate_on}"), "0")
            self.assertEqual(t.display("#{cursor_flag}"), "1")

    def test_suspend_key_stops_the_job_and_fg_repaints(self):
        with ShellSession() as t:
            self.start(t, "main loop")
            before = t.capture()
            t.send_keys("C-z")
            t.wait_for_prompt(1)
            self.assertEqual(t.statuses(), [128 + signal.SIGTSTP])
            self.assertIn("Stopped", t.screen_text())
            self.assertEqual(t.display("#{alternate_on}"), "0")
            self.assertEqual(t.display("#{cursor_flag}"), "1")
            # The stopped program's terminal settings are the shell's again.
            t.send_text("fg")
            t.send_keys("Enter")
            t.wait_until(lambda: t.capture() == before, 10, "the whole screen repainted")
            self.assertEqual(t.display("#{alternate_on}"), "1")
            # It still answers its keys, and the suspend key works again.
            t.send_keys("Escape")
            wait_for_cell(t, 17, 55, "→")
            t.send_keys("C-z")
            t.wait_for_prompt(2)
            t.send_text("fg")
            t.send_keys("Enter")
            wait_for_cell(t, 17, 55, "→")
            t.send_keys("Escape")
            t.wait_for_prompt(3)
            self.assertEqual(t.statuses(), [148, 148, 0])

    def test_resumed_job_leaves_the_shell_screen_as_it_was(self):
        # What the shell wrote before the program and while it was stopped
        # stays, in order, and the prompt after the end comes below it all:
        # the resume writes nothing on the shell's screen.
        with ShellSession() as t:
            t.run("echo uno; echo due")
            t.wait_for_prompt(1)
            self.start(t, "main loop")
            before = t.capture()
            t.send_keys("C-z")
            t.wait_for_prompt(2)
            t.run("echo tre; echo quattro")
            t.wait_for_prompt(3)
            shell = [row.rstrip() for row in t.capture() if row.strip()]
            t.send_text("fg")
            t.send_keys("Enter")
            t.wait_until(lambda: t.capture() == before, 10, "the whole screen repainted")
            t.send_keys("Escape")
            wait_for_cell(t, 17, 55, "→")
            t.send_keys("Escape")
            t.wait_for_prompt(4)
            self.assertEqual(t.statuses()[1:], [148, 0, 0])
            rows = [row.rstrip() for row in t.capture()]
            shown = [row for row in rows if row]
            # The shell's last row was its prompt, where fg was typed.
            self.assertEqual(shell[-1], "$")
            self.assertEqual(shown[: len(shell)], shell[:-1] + ["$ fg"], "the shell's screen after the end")
            self.assertEqual(shown[-1], "$", rows)
            self.assertIn("uno", shell)
            self.assertIn("quattro", shell)

    def test_interrupt_moved_by_stty(self):
        # stty intr ^X: Ctrl+X is the break, Ctrl+C a key like any other: code
        # 3, which hides the main loop's menu as Ctrl+A to Ctrl+D do.
        with ShellSession() as t:
            self.start(t, "main loop", stty="stty intr ^X")
            t.send_text("x")
            t.wait_for_text("1 - GIUD. SAPIENTOSO")
            t.send_keys("C-c")
            t.wait_until(lambda: "1 - GIUD. SAPIENTOSO" not in t.screen_text(), 5, "the menu hidden by code 3")
            self.assertEqual(t.statuses(), [])
            t.send_keys("C-x")
            t.wait_for_prompt(1)
            self.assertEqual(t.statuses(), [130])
            self.assertIn("*Break*", t.screen_text())


class DecomposedText(unittest.TestCase):
    """A name pasted in decomposed form (e and a combining grave accent, as
    some keyboards and copied texts give it) is the composed letter in the
    field."""

    def test_decomposed_name_in_the_field(self):
        with TerminalSession([GIUDIZIO]) as t:
            reach(t, "field editor")
            t.send_text("nicolo\u0300 andre\u0300")
            t.wait_until(lambda: "Nicolò Andrè" in t.capture()[21], 5, "the composed letters in the field")
            t.send_keys("Enter")
            wait_for_cell(t, 23, 11, "→")
            self.assertIn("Nicolò Andrè", t.capture()[21])
            t.signal(signal.SIGTERM)
            self.assertEqual(t.wait_exit().status, 143)


@unittest.skipUnless(os.path.exists(FAKETIME_LIB), "faketime is not installed")
class KeyFlood(unittest.TestCase):
    """Hundreds of keys at once in the main loop: the first composes, those
    typed meanwhile are dropped by the next pass's discard, and the program
    answers the next key at once."""

    def narrative(self, t):
        return [row[:50] for row in t.capture()[3:19]]

    def test_flood_of_ones(self):
        # With the clock frozen both runs make the same draws: the panel after
        # the flood is the panel after the first few single presses of 1.
        with TerminalSession([GIUDIZIO], env=FROZEN_CLOCK) as ref:
            reach(ref, "main loop")
            panels = []
            for _ in range(3):
                before = self.narrative(ref)
                ref.send_text("1")
                ref.wait_until(lambda: self.narrative(ref) != before, 5, "a new narrative")
                panels.append(self.narrative(ref))
        with TerminalSession([GIUDIZIO], env=FROZEN_CLOCK) as t:
            reach(t, "main loop")
            pid = t.program_pid()
            idle_ns = min(cpu_in(pid, IDLE_WINDOW_S) for _ in range(2))
            t.send_text("1" * 500)
            # Idle again: the flood leaves no work behind. The program's own
            # idle figure, measured just before on the same machine, is the
            # measure; a tenth of its window is room for a busy machine's
            # noise, far below what a program still at work takes.
            quiet_ns = 4 * idle_ns + int(IDLE_WINDOW_S * 1e9) // 10
            t.wait_until(lambda: cpu_in(pid, IDLE_WINDOW_S) <= quiet_ns, 60, "the program idle after the flood")
            self.assertIn(self.narrative(t), panels, "the flood composed more than a few judgments")
            # The next key is answered (how soon is for make bench): the menu
            # box of a key without a command.
            t.send_text("x")
            t.wait_for_text("1 - GIUD. SAPIENTOSO")
            t.send_keys("Escape")
            t.send_keys("Escape")
            self.assertEqual(t.wait_exit().status, 0)

    def test_flood_in_the_field_editor(self):
        # Keys typed while the pupil dialog opens are dropped by the editor;
        # a flood typed into the open field fills it to its limit and no more.
        with TerminalSession([GIUDIZIO], env=FROZEN_CLOCK) as t:
            reach(t, "field editor")
            t.send_text("a" * 400)
            # The 21st character ends the field: the surname's marker stands.
            wait_for_cell(t, 23, 11, "→")
            row = t.capture()[21]
            self.assertIn("A" + "a" * 20, row)
            self.assertNotIn("a" * 21, row)
            t.signal(signal.SIGTERM)
            self.assertEqual(t.wait_exit().status, 143)


if __name__ == "__main__":
    unittest.main()
