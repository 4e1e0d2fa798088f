"""The terminal front-end in a real terminal: term_probe under tmux.

What only a terminal can show: the characters and colours of the screen, the
keys as the terminal sends them, the bell, the terminal given back on every
way out, and the notice of a terminal too small. The refusal to start where
there is no usable terminal is tested on giudizio itself
(tests/e2e/environments).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness import TerminalSession, signal_name  # noqa: E402

PROBE = os.environ.get("TERM_PROBE", os.path.join(os.path.dirname(__file__), "../../../build/term_probe"))

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"

HIGH = bytes(range(128, 256)).decode("cp437").replace("\xa0", " ")

# The known screen as term_probe draws it: row -> (text from column 1, PC colour).
KNOWN_ROWS = {
    1: ("term_probe: schermo di prova", 7),
    3: ("╔═╤═╗║│╟─╢╚═╧═╝┼", 6),
    4: ("àèéìòù«» →", 2),
    5: ("☺☻♥♦♣♠◘♫☼►◄↕‼¶§▬↨↑↓→←⌂ |", 4),
    6: (HIGH[:80], 3),
    7: (HIGH[80:] + "|", 3),
    10: ("0123456789" * 8, 7),
    11: ("X", 7),
    12: ("Tasti:", 14),
    24: ("abcdefghij" * 8, 5),
}
ROW2 = "0 1 2 3 4 5 6 7 8 9 A B C D E F "


class ProbeSession(TerminalSession):
    """term_probe in tmux, with its key log."""

    def __init__(self, *args, term="tmux-256color", stty=None, within=None, **kwargs):
        """stty: settings the terminal is given before the probe starts;
        within: a command line the probe's runs inside (screen...)."""
        self.log_dir = tempfile.mkdtemp(prefix="giudizio-probe-")
        self.log = os.path.join(self.log_dir, "keys")
        argv = [PROBE, f"--log={self.log}", *args]
        if stty:
            argv = ["sh", "-c", f'stty {stty} && exec "$@"', "sh", *argv]
        if within:
            argv = [*within, *argv]
        super().__init__(argv, term=term, **kwargs)

    def log_lines(self):
        try:
            with open(self.log) as f:
                return f.read().split("\n")[:-1]
        except OSError:
            return []

    def keys_logged(self):
        return [line for line in self.log_lines() if line not in ("ready", "graphics", "pausing")]

    def wait_ready(self):
        self.wait_until(lambda: "ready" in self.log_lines(), 10, "the probe to draw its screen")
        self.wait_for_text("Tasti:")

    def wait_keys(self, count, timeout=5.0):
        self.wait_until(lambda: len(self.keys_logged()) >= count, timeout, f"{count} keys in the log")


def expect_known_screen(test, rows, skip_rows=()):
    for row, (text, _) in KNOWN_ROWS.items():
        if row in skip_rows:
            continue
        test.assertEqual(rows[row - 1].rstrip(), text.rstrip(), f"row {row}")
    test.assertEqual(rows[1], ROW2.ljust(80), "row 2")
    test.assertEqual(rows[24].strip(), "", "row 25 stays blank")


class KnownScreen(unittest.TestCase):
    def check_colours(self, cells):
        for row, (text, colour) in KNOWN_ROWS.items():
            for column, ch in enumerate(text):
                if ch == " ":
                    continue
                self.assertEqual(cells[row - 1][column].pc_foreground(), colour, f"row {row} column {column + 1}")
        for c in range(1, 16):  # colour 0 on black cannot be seen either way
            self.assertEqual(cells[1][2 * c].pc_foreground(), c, f"colour {c}")
        for r in range(25):
            for c in range(80):
                self.assertEqual(cells[r][c].pc_background(), 0, f"background of row {r + 1} column {c + 1}")

    def test_characters_and_colours_with_256_colours(self):
        with ProbeSession(term="tmux-256color") as t:
            t.wait_ready()
            expect_known_screen(self, t.capture())
            self.check_colours(t.capture_cells())
            # Bright colours come from the 16-colour palette, not from bold.
            self.assertFalse(t.capture_cells()[1][2 * 14].bold)

    def test_true_colour_terminals_get_the_pcs_colours_exactly(self):
        # Where the terminal says it has 24-bit colour, in the environment or
        # in its description (a description of our own with the RGB flag),
        # each colour is written as the PC's RGB, which no theme changes.
        rgb = ["0;0;0", "0;0;170", "0;170;0", "0;170;170", "170;0;0", "170;0;170", "170;85;0", "170;170;170",
               "85;85;85", "85;85;255", "85;255;85", "85;255;255", "255;85;85", "255;85;255", "255;255;85",
               "255;255;255"]
        terminfo = tempfile.mkdtemp(prefix="giudizio-terminfo-")
        source = os.path.join(terminfo, "rgb.src")
        with open(source, "w") as f:
            f.write("giudizio-rgb|a terminal with 24-bit colour,\n\tRGB,\n\tuse=tmux-256color,\n")
        subprocess.run(["tic", "-x", "-o", terminfo, source], check=True, capture_output=True)
        cases = [
            ("COLORTERM=truecolor", "tmux-256color", {"COLORTERM": "truecolor"}),
            ("COLORTERM=24bit", "tmux-256color", {"COLORTERM": "24bit"}),
            ("the description's RGB", "giudizio-rgb", {"TERMINFO": terminfo}),
        ]
        for name, term, env in cases:
            with self.subTest(name), ProbeSession(term=term, env=env) as t:
                t.wait_ready()
                expect_known_screen(self, t.capture())
                row = t._tmux("capture-pane", "-p", "-e", "-N", "-t", "main").split("\n")[1]
                for c in range(1, 16):
                    self.assertIn(f"38;2;{rgb[c]}m{c:X}", row.replace("\x1b[", ""), f"colour {c}")
                self.assertNotRegex(row, r"\x1b\[(?:[0-9]+;)*(?:3[0-7]|9[0-7])m", "a numbered colour")

    def test_characters_and_colours_with_8_colours(self):
        with ProbeSession(term="screen") as t:
            t.wait_ready()
            expect_known_screen(self, t.capture())
            cells = t.capture_cells()
            self.check_colours(cells)
            self.assertTrue(cells[1][2 * 14].bold, "yellow is bold brown on 8 colours")
            self.assertFalse(cells[1][2 * 6].bold)

    def test_without_a_locale_glyphs_still_come_as_unicode(self):
        # No LANG at all: the front-end falls back to C.UTF-8.
        with ProbeSession(lang="C") as t:
            t.wait_ready()
            expect_known_screen(self, t.capture())

    def test_ascii_stand_ins(self):
        with ProbeSession("--ascii") as t:
            t.wait_ready()
            rows = t.capture()
            self.assertEqual(rows[3].rstrip(), "aeeiou<> →")  # the arrow is a line piece
            self.assertEqual(rows[2].rstrip(), "┌─┬─┐││├─┤└─┴─┘┼")
            # Pieces where curses has them (♦ → ← ↑ ↓), look-alikes elsewhere.
            self.assertEqual(rows[4].rstrip(), "oov◆**#d*→←|!PS_|↑↓→←^ |")
            self.assertEqual(rows[0].rstrip(), KNOWN_ROWS[1][0])
            self.assertTrue(all(ord(ch) < 128 or ch in "┌─┬┐│├┤└┴┘┼→←↑↓◆▮▒░£π±≥≤°·" for ch in "".join(rows)), rows)

    def test_graphics_screen_as_symbols(self):
        with ProbeSession("--graphics") as t:
            t.wait_until(lambda: "graphics" in t.log_lines(), 10, "the graphics screen")

            def shown(cell):  # the colour a whole-cell area shows, by either way of drawing it
                return cell.pc_background() if cell.char == " " else cell.pc_foreground()

            def drawn(cells):
                return ([shown(c) for c in cells[0][:10]] == [4] * 10 and [shown(c) for c in cells[1][:10]] == [10] * 10
                        and shown(cells[5][40]) == 0)

            # The frame is written before the log line: tmux may not have read it all yet.
            try:
                t.wait_until(lambda: drawn(t.capture_cells()), 10, "the graphics screen in the pane")
            except AssertionError:
                pass  # the checks below tell what differs
            cells = t.capture_cells()
            for column in range(10):
                self.assertEqual(shown(cells[0][column]), 4, f"row 1 column {column + 1}")
                self.assertEqual(shown(cells[1][column]), 10, f"row 2 column {column + 1}")
            self.assertEqual(shown(cells[5][40]), 0)
            t.send_keys("a")
            t.wait_ready()
            expect_known_screen(self, t.capture())


# What tmux sends for each key and what PollKey gives for it (codes).
KEY_CASES = [
    (("a",), "poll 97"),
    (("Z",), "poll 90"),
    (("7",), "poll 55"),
    (("!",), "poll 33"),
    (("Space",), "poll 32"),
    ("è", "poll 138"),
    ("à", "poll 133"),
    ("é", "poll 130"),
    ("ì", "poll 141"),
    ("ò", "poll 149"),
    ("ù", "poll 151"),
    ("«", "poll 174"),
    ("»", "poll 175"),
    ("€", "poll 0 0"),
    (("Enter",), "poll 13"),
    (("C-j",), "poll 13"),
    (("BSpace",), "poll 8"),
    (("C-h",), "poll 8"),
    (("Tab",), "poll 9"),
    (("BTab",), "poll 0 15"),
    (("C-a",), "poll 1"),
    (("C-d",), "poll 4"),
    (("C-q",), "poll 17"),
    (("C-s",), "poll 19"),
    (("Escape",), "poll 27"),
    (("M-a",), "poll 0 30"),
    (("M-x",), "poll 0 45"),
    (("M-1",), "poll 0 120"),
] + [((f"F{n}",), f"poll 0 {58 + n}") for n in range(1, 11)] + [
    (("F11",), "poll 0 133"),
    (("F12",), "poll 0 134"),
    (("Up",), "poll 0 72"),
    (("Down",), "poll 0 80"),
    (("Left",), "poll 0 75"),
    (("Right",), "poll 0 77"),
    (("Home",), "poll 0 71"),
    (("End",), "poll 0 79"),
    (("PPage",), "poll 0 73"),
    (("NPage",), "poll 0 81"),
    (("IC",), "poll 0 82"),
    (("DC",), "poll 0 83"),
    (b"\xff\xfe\xc3(", "poll 40"),  # invalid UTF-8 is dropped, the "(" after it stays
    (b"\x1b[?1;2c" b"q", "poll 113"),  # a terminal's report is no key
]


class Keys(unittest.TestCase):
    def send(self, t, what):
        if isinstance(what, bytes):
            t.send_bytes(what)
        elif isinstance(what, str):
            t.send_text(what)
        else:
            t.send_keys(*what)

    def run_cases(self, term):
        with ProbeSession(term=term) as t:
            t.wait_ready()
            for count, (what, _) in enumerate(KEY_CASES, start=1):
                self.send(t, what)
                t.wait_keys(count)
            self.assertEqual(t.keys_logged(), [expected for _, expected in KEY_CASES])
            # Nothing typed reached the screen but the probe's own report.
            rows = t.capture()
            expect_known_screen(self, rows)
            self.assertEqual(rows[12].rstrip(), "poll 113")

    def test_every_key_class_tmux_256color(self):
        self.run_cases("tmux-256color")

    def test_every_key_class_screen(self):
        self.run_cases("screen")

    def test_lone_escape_then_a_letter(self):
        with ProbeSession() as t:
            t.wait_ready()
            t.send_keys("Escape", "a")
            t.wait_keys(2)
            self.assertEqual(t.keys_logged(), ["poll 27", "poll 97"])

    def test_read_key_and_function_key_texts(self):
        with ProbeSession("--read", "--fkey-text") as t:
            t.wait_ready()
            for count, key in enumerate(["a", "Up", "F1", "F2", "Enter"], start=1):
                t.send_keys(key)
                t.wait_keys(count)
            self.assertEqual(t.keys_logged(), ["read 97", "read 0", "read 49", "read 0", "read 13"])

    def test_keys_typed_during_a_pause_are_kept(self):
        with ProbeSession("--pause=1500") as t:
            t.wait_until(lambda: "pausing" in t.log_lines(), 10, "the pause")
            t.send_keys("a", "Up", "Escape", "b")
            self.assertNotIn("ready", t.log_lines())
            t.wait_keys(4)
            self.assertEqual(t.keys_logged(), ["poll 97", "poll 0 72", "poll 27", "poll 98"])

    def test_a_clock_that_stands_still(self):
        # libfaketime with the monotonic clock frozen too: pauses still end
        # and a lone Esc still comes, because time counts at least as waited.
        if not os.path.exists(FAKETIME):
            self.skipTest("libfaketime is not installed")
        env = {"LD_PRELOAD": FAKETIME, "FAKETIME": "2026-12-30 12:00:00", "FAKETIME_NO_CACHE": "1", "TZ": "UTC",
               # A sanitizer build runs with the preload in front of its runtime.
               "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"}
        with ProbeSession("--pause=300", env=env) as t:
            t.wait_ready()
            t.send_keys("Escape", "x")
            t.wait_keys(2)
            self.assertEqual(t.keys_logged(), ["poll 27", "poll 120"])

    def test_bell(self):
        with ProbeSession("--bell-key=b") as t:
            t.wait_ready()
            self.assertEqual(t.bell_count(), 0)
            t.send_keys("b")
            t.wait_until(lambda: t.bell_count() == 1, 5, "the bell")


class Endings(unittest.TestCase):
    def check_given_back(self, result):
        self.assertTrue(result.cooked, result.stty)
        self.assertTrue(result.cursor_visible, "cursor hidden after the end")
        self.assertFalse(result.alternate_screen, "still in the alternate screen")
        self.assertFalse(result.keypad_mode, "application keypad left on")

    def end_by_key(self, how, status):
        with ProbeSession("--end-key=x", f"--end={how}") as t:
            t.wait_ready()
            t.send_keys("x")
            result = t.wait_exit()
            self.assertEqual(result.status, status, f"{how}: {signal_name(result.status)} {result.stderr}")
            self.check_given_back(result)
            return result

    def test_normal_end(self):
        result = self.end_by_key("normal", 0)
        self.assertEqual(result.stderr, "")

    def test_fatal_error(self):
        result = self.end_by_key("fatal", 1)
        self.assertIn("errore di prova", result.stderr)
        self.assertIn("term_probe.cpp", result.stderr)

    def test_uncaught_exception(self):
        result = self.end_by_key("exception", 70)
        self.assertIn("errore interno imprevisto: eccezione di prova", result.stderr)

    def test_abort(self):
        self.end_by_key("abort", 128 + signal.SIGABRT)

    def test_segmentation_fault(self):
        self.end_by_key("segv", 128 + signal.SIGSEGV)

    def end_by_signal(self, sig, status):
        with ProbeSession() as t:
            t.wait_ready()
            t.signal(sig)
            result = t.wait_exit()
            self.assertEqual(result.status, status, signal_name(result.status))
            self.check_given_back(result)
            return result

    def test_sigterm(self):
        self.end_by_signal(signal.SIGTERM, 143)

    def test_sighup(self):
        self.end_by_signal(signal.SIGHUP, 129)

    def test_sigquit(self):
        self.end_by_signal(signal.SIGQUIT, 128 + signal.SIGQUIT)

    def test_sigint_writes_break(self):
        result = self.end_by_signal(signal.SIGINT, 130)
        self.assertIn("*Break*", "\n".join(result.screen))

    def test_without_an_alternate_screen_the_end_leaves_the_default_colours(self):
        # The linux console's description has no alternate screen, and screen
        # ignores it by default: what the end leaves there stays. It must be
        # blanks in the terminal's own colours, not the program's black.
        directory = tempfile.mkdtemp(prefix="giudizio-screen-")
        self.addCleanup(shutil.rmtree, directory, True)
        rc = os.path.join(directory, "screenrc")
        with open(rc, "w") as f:
            f.write("startup_message off\n")
        # screen stays, detached, when the tmux around it ends: its session
        # is named to be ended.
        session = f"giudizio-screen-{os.getpid()}"
        self.addCleanup(subprocess.run, ["screen", "-S", session, "-X", "quit"], capture_output=True)
        in_screen = ["screen", "-c", rc, "-S", session, "sh", "-c", '"$@"; exec sleep 100000', "sh"]
        cases = [
            ("TERM=linux, the end key", "linux", None, "key"),
            ("TERM=linux, SIGTERM", "linux", None, "signal"),
            ("screen, the end key", "tmux-256color", in_screen, "key"),
        ]
        for name, term, within, end in cases:
            if within and not shutil.which("screen"):
                continue
            with self.subTest(name), ProbeSession("--end-key=x", "--end=normal", term=term, within=within) as t:
                t.wait_ready()
                self.assertEqual(t.capture_cells()[1][0].pc_background(), 0, "the program's black")
                if end == "key":
                    t.send_keys("x")
                else:
                    t.signal(signal.SIGTERM)
                t.wait_until(lambda: "Tasti:" not in t.screen_text(), 10, "the end")
                t.wait_until(lambda: all(cell.bg is None for row in t.capture_cells() for cell in row), 10,
                             "every cell in the default colours")

    def test_signal_keys_turned_off_by_stty_are_keys(self):
        # The terminal's signal keys are its user's: with stty -isig, Ctrl+C,
        # Ctrl+Z and Ctrl+\ arrive as the codes 3, 26 and 28.
        with ProbeSession(stty="-isig") as t:
            t.wait_ready()
            t.send_keys("C-c", "C-z", "C-\\")
            t.wait_keys(3)
            self.assertTrue(t.running())
            self.assertEqual(t.keys_logged(), ["poll 3", "poll 26", "poll 28"])
            t.signal(signal.SIGTERM)
            result = t.wait_exit()
            # Given back as it was: -isig still, canonical input and echo on.
            self.assertTrue({"-isig", "icanon", "echo"} <= set(result.stty.split()), result.stty)
            self.assertFalse(result.alternate_screen)

    def test_stop_and_continue(self):
        with ProbeSession() as t:
            t.wait_ready()
            t.signal(signal.SIGTSTP)
            t.wait_until(lambda: t.display("#{alternate_on}") == "0", 5, "the terminal given back on a stop")
            self.assertEqual(t.display("#{cursor_flag}"), "1")
            t.signal(signal.SIGCONT)
            t.wait_until(lambda: t.display("#{alternate_on}") == "1", 5, "the terminal taken again")
            t.wait_for_text("Tasti:")
            expect_known_screen(self, t.capture())
            self.assertEqual(t.display("#{cursor_flag}"), "0")
            t.send_keys("k")
            t.wait_keys(1)
            self.assertEqual(t.keys_logged(), ["poll 107"])


class Sizes(unittest.TestCase):
    def test_too_small_then_large_enough(self):
        with ProbeSession() as t:
            t.wait_ready()
            before = t.capture()
            t.resize(79, 24)
            t.wait_for_text("troppo piccolo")
            text = " ".join(row.strip() for row in t.capture())
            self.assertIn("Il terminale è troppo piccolo: servono almeno 80 colonne e 25 righe (ora 79 × 24).", text)
            self.assertIn("Ingrandisci la finestra.", text)
            # Keys are dropped: no one can see what they would act on.
            t.send_keys("k")
            t.wait_input_read()
            time.sleep(0.3)
            self.assertEqual(t.keys_logged(), [])
            t.resize(80, 25)
            t.wait_for_text("Tasti:")
            self.assertEqual(t.capture(), before)
            t.send_keys("k")
            t.wait_keys(1)
            self.assertEqual(t.keys_logged(), ["poll 107"])

    def test_too_narrow_only(self):
        with ProbeSession() as t:
            t.wait_ready()
            t.resize(60, 30)
            t.wait_for_text("troppo piccolo")
            self.assertIn("(ora 60 × 30)", " ".join(row.strip() for row in t.capture()))

    def test_larger_terminal_shows_the_screen_centred(self):
        with ProbeSession() as t:
            t.wait_ready()
            for width, height, left, top in [(100, 30, 10, 2), (81, 26, 0, 0), (121, 41, 20, 8)]:
                t.resize(width, height)
                t.wait_until(lambda: t.capture()[top][left:].startswith("term_probe"), 5, f"the screen at {left}, {top}")
                rows = t.capture()
                expect_known_screen(self, [r[left:left + 80] for r in rows[top:top + 25]])
                outside = [r[:left] + r[left + 80:] for r in rows[top:top + 25]] + rows[:top] + rows[top + 25:]
                self.assertTrue(all(r.strip() == "" for r in outside), f"{width} x {height}")
                # The rest is black, as the PC's screen around its text.
                corner = t.capture_cells()[height - 1][width - 2]
                self.assertEqual(corner.pc_background(), 0, f"{width} x {height}")


if __name__ == "__main__":
    unittest.main()
