"""The whole program in a real terminal (tmux), from a new user's first run
to FINISCO: the title, the pupil and the subject, both judgments, the keys 1,
2, F1, 3 with a female pupil, 4, Esc C, the restart and Esc Esc.

The clock is frozen with faketime, so the judgments are those the headless
console makes with the same keys: tests/app/flow_screens_test.cpp keeps them
in tests/golden/flow_*.txt, and each screen here is compared with its file,
characters and colours.

Environment: GIUDIZIO (the binary), GOLDEN_DIR (tests/golden).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness import FAKETIME_LIB, FROZEN_CLOCK, TerminalSession  # noqa: E402

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))
GOLDEN_DIR = os.environ.get("GOLDEN_DIR", os.path.join(HERE, "../../golden"))


def read_golden(name):
    """The 25 text rows and 25 colour rows of a TextScreen::Dump file."""
    with open(os.path.join(GOLDEN_DIR, name), encoding="utf-8") as f:
        lines = f.read().split("\n")
    return lines[:25], lines[25:50]


@unittest.skipUnless(os.path.exists(FAKETIME_LIB), "faketime is not installed")
class FlowTest(unittest.TestCase):
    def setUp(self):
        self.t = TerminalSession([GIUDIZIO], env=FROZEN_CLOCK).start()
        self.addCleanup(self.t.close)

    def cell(self, row, column):
        return self.t.capture()[row - 1][column - 1]

    def wait_for_cell(self, row, column, char):
        self.t.wait_until(lambda: self.cell(row, column) == char, 10, f"{char!r} at row {row}, column {column}")

    def expect_screen(self, golden):
        """Waits until the pane shows the golden file's characters, then
        compares the colour of every cell that is not blank."""
        text, colours = read_golden(golden)
        expected = [row.ljust(80) for row in text]
        try:
            self.t.wait_until(lambda: self.t.capture() == expected, 10, golden)
        except AssertionError:
            diff = [
                f"row {i}:\n  want {want!r}\n  got  {got!r}"
                for i, (want, got) in enumerate(zip(expected, self.t.capture()), start=1)
                if want != got
            ]
            self.fail(f"{golden}: the screen differs\n" + "\n".join(diff))
        for row, cells in enumerate(self.t.capture_cells(), start=1):
            for column, digit in enumerate(colours[row - 1], start=1):
                if digit == ".":
                    continue
                self.assertEqual(
                    cells[column - 1].pc_foreground(),
                    int(digit, 16),
                    f"{golden}: colour of {cells[column - 1].char!r} at row {row}, column {column}",
                )

    def title_then_presentation(self):
        # The title drops the keys typed before its credit stands; the key
        # after the presentation is answered at once.
        self.t.wait_for_text("presenta:", timeout=10)
        self.t.send_keys("Space")
        self.t.wait_for_text("imparziali.", timeout=10)
        self.t.send_text("q")

    def enter_pupil(self, first, surname, sex):
        # The field editor drops the keys typed before it opens: each field is
        # typed once its marker stands.
        self.wait_for_cell(22, 11, "→")
        self.t.send_text(first)
        self.t.send_keys("Enter")
        self.wait_for_cell(23, 11, "→")
        self.t.send_text(surname)
        self.t.send_keys("Enter")
        self.t.wait_for_text("║M/F║")
        self.t.send_text(sex)

    def enter_subject(self, subject):
        self.wait_for_cell(23, 54, "→")
        self.t.send_text(subject)
        self.t.send_keys("Enter")

    def open_exit_dialog(self):
        self.t.send_keys("Escape")
        self.wait_for_cell(17, 55, "→")

    def test_first_run_commands_restart_and_end(self):
        self.title_then_presentation()
        self.enter_pupil("mario", "rossi", "m")
        self.enter_subject("storia")
        self.expect_screen("flow_01_first_run.txt")
        # The set-up rang five bells (counted on the headless console); tmux
        # may take bells that come close together as one.
        self.assertGreaterEqual(self.t.bell_count(), 1)

        self.t.send_text("1")
        self.expect_screen("flow_02_key_1.txt")
        self.t.send_text("2")
        self.expect_screen("flow_03_key_2.txt")
        self.t.send_keys("F1")
        self.expect_screen("flow_04_key_f1.txt")

        self.t.send_text("3")
        self.enter_pupil("anna", "bianchi", "f")
        self.expect_screen("flow_05_key_3.txt")
        self.t.send_text("4")
        self.enter_subject("matematica")
        self.expect_screen("flow_06_key_4.txt")
        self.t.send_text("1")
        self.expect_screen("flow_07_female_narrative.txt")

        self.open_exit_dialog()
        self.t.send_text("c")
        self.expect_screen("flow_08_esc_c.txt")

        self.open_exit_dialog()
        self.t.send_keys("Down")
        self.wait_for_cell(18, 55, "→")
        self.t.send_keys("Enter")
        self.title_then_presentation()
        self.enter_pupil("luca", "verdi", "m")
        self.enter_subject("arte")
        self.expect_screen("flow_09_restart.txt")

        self.open_exit_dialog()
        self.t.send_keys("Escape")
        result = self.t.wait_exit()
        self.assertEqual(result.status, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        self.assertTrue(result.cooked)
        self.assertFalse(result.alternate_screen)
        self.assertTrue(result.cursor_visible)


class CommandLineTest(unittest.TestCase):
    """The options, answered without a terminal."""

    def run_giudizio(self, *args):
        return subprocess.run([GIUDIZIO, *args], capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=300)

    def test_answers(self):
        cases = [
            (["--help"], 0, "Uso: giudizio", ""),
            (["--version"], 0, "giudizio ", ""),
            (["--print", "--help"], 0, "Uso: giudizio --print", ""),
            (["--pippo"], 2, "", "giudizio: opzione sconosciuta: «--pippo»."),
            (["mario"], 2, "", "giudizio: argomento inatteso: «mario»."),
        ]
        for args, status, out, err in cases:
            with self.subTest(args=args):
                done = self.run_giudizio(*args)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertTrue(done.stdout.startswith(out), done.stdout)
                self.assertTrue(done.stderr.startswith(err), done.stderr)
                if status == 2:
                    self.assertIn("giudizio --help", done.stderr)


@unittest.skipUnless(os.path.exists(FAKETIME_LIB), "faketime is not installed")
class WordsTest(unittest.TestCase):
    """A teacher's words file given with --words: its words in the judgments,
    also after the restart; a file with a fault starts nothing."""

    wait_for_cell = FlowTest.wait_for_cell
    cell = FlowTest.cell
    title_then_presentation = FlowTest.title_then_presentation
    enter_pupil = FlowTest.enter_pupil
    enter_subject = FlowTest.enter_subject
    open_exit_dialog = FlowTest.open_exit_dialog

    def words_file(self, text):
        folder = tempfile.mkdtemp(prefix="giudizio-words-")
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "parole.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_the_teachers_words_appear_and_stay_after_the_restart(self):
        path = self.words_file("[Epiteti]\nzuzzurellonissimo\n[Autorità]\nla nonna Pina\n")
        self.t = TerminalSession([GIUDIZIO, "--words", path], env=FROZEN_CLOCK).start()
        self.addCleanup(self.t.close)
        self.title_then_presentation()
        self.enter_pupil("mario", "rossi", "m")
        self.enter_subject("storia")
        self.t.wait_for_text("zuzzurellonissimo", timeout=10)
        self.t.wait_for_text("la nonna Pina:", timeout=10)
        self.open_exit_dialog()
        self.t.send_keys("Down")
        self.wait_for_cell(18, 55, "→")
        self.t.send_keys("Enter")
        self.title_then_presentation()
        self.enter_pupil("luca", "verdi", "m")
        self.enter_subject("arte")
        self.t.wait_for_text("zuzzurellonissimo", timeout=10)

    def test_a_file_with_a_fault_starts_nothing(self):
        path = self.words_file("[Epiteti]\nżółw\n")
        self.t = TerminalSession([GIUDIZIO, "--words", path]).start()
        self.addCleanup(self.t.close)
        result = self.t.wait_exit()
        self.assertEqual(result.status, 2)
        self.assertIn(path + ", riga 2: «ż» non è tra i caratteri dello schermo del PC", result.stderr)


if __name__ == "__main__":
    unittest.main()
