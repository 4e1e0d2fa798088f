"""The title and the presentation text in a real terminal (tmux).

Inside tmux the graphics screen is shown as symbols, and every text of the
title stands in its cells as characters: the credit "Lorvano", "Vask",
"presenta:", the title and the nine lines of the presentation, light green
(PC colour 10) on black for the credit and on red (4) for the rest, colour 0
showing red by then. A key typed before the credit stands does not skip the
credit's wait; the key after it opens the title; after the bell the next key
leaves for the text screen, and nothing of the graphics stays behind.

Environment: GIUDIZIO (the binary).
"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness import TerminalSession  # noqa: E402

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))

PRESENTATION = [
    "      Questo è uno strumento didattico indi-",
    " spensabile per gli insegnanti delle  scuole",
    " di ogni ordine e grado.",
    "      Non perderete più  le vostre  preziose",
    " giornate ad inventare  insulsi  giudizi per",
    " gli alunni:  questo programma vi fornirà un",
    " numero praticamente  illimitato di  giudizi ",
    " del  tutto casuali e quindi  rigorosamenmte ",
    " imparziali.",
]
CREDIT = [(12, 32, "Lorvano"), (14, 33, "Vask "), (13, 43, "presenta:")]
TITLE = [(18, 39, "Il"), (20, 32, "Giudizio Sapientoso")]
PRESENTATION_AT = [(7 + i, 18, line) for i, line in enumerate(PRESENTATION)]


class TitleTest(unittest.TestCase):
    def run_title(self, argv=(), env=None):
        t = TerminalSession([GIUDIZIO, *argv], env=env).start()
        self.addCleanup(t.close)
        return t

    def text_at(self, t, row, column, length):
        return t.capture()[row - 1][column - 1 : column - 1 + length]

    def wait_for_texts(self, t, texts, timeout=10):
        for row, column, text in texts:
            t.wait_until(
                lambda: self.text_at(t, row, column, len(text)) == text,
                timeout,
                f"{text!r} at row {row}, column {column}; the pane:\n" + t.screen_text(),
            )

    def assert_colours(self, t, texts, fg, bg):
        cells = t.capture_cells()
        for row, column, text in texts:
            for i, char in enumerate(text):
                cell = cells[row - 1][column - 1 + i]
                if char == " ":
                    self.assertEqual(cell.pc_background(), bg, f"blank at row {row}, column {column + i}")
                    continue
                self.assertEqual(
                    (cell.char, cell.pc_foreground(), cell.pc_background()),
                    (char, fg, bg),
                    f"{text!r} at row {row}, column {column + i}",
                )

    def test_credit_title_and_presentation_read_as_text(self):
        t = self.run_title()
        self.wait_for_texts(t, CREDIT)
        self.assert_colours(t, CREDIT, 10, 0)
        t.send_keys("Space")
        self.wait_for_texts(t, TITLE + PRESENTATION_AT)
        self.assert_colours(t, TITLE + PRESENTATION_AT, 10, 4)
        # The bell rings once the lists are loaded, before the key wait.
        t.wait_until(lambda: t.bell_count() >= 1, 5, "the bell")
        # The key line stays off: row 25 holds no function-key texts.
        self.assertNotIn("1", t.capture()[24])
        # The next key leaves for the text screen: no symbol of the title is
        # left on rows 1 to 20 while the pupil is asked.
        t.send_keys("Enter")
        t.wait_until(lambda: all(row.strip() == "" for row in t.capture()[:20]), 10, "blank rows 1 to 20")
        cells = t.capture_cells()
        for row in cells[:20]:
            for cell in row:
                self.assertIn(cell.pc_background(), (0, None), "a coloured cell left of the title")

    def test_a_key_typed_during_the_animation_does_not_skip_the_credit(self):
        t = self.run_title()
        t.send_keys("x")  # long before the trails end
        self.wait_for_texts(t, CREDIT)
        time.sleep(0.5)
        self.assertNotEqual(self.text_at(t, 18, 39, 2), "Il")
        self.assertEqual(self.text_at(t, 12, 32, 7), "Lorvano")
        t.send_keys("y")
        self.wait_for_texts(t, TITLE)

    def test_symbols_forced_by_option_and_environment(self):
        for argv, env in ((["--symbols"], None), (["--simboli"], None), ([], {"GIUDIZIO_GRAPHICS": "symbols"}),
                          ([], {"GIUDIZIO_GRAFICA": "simboli"})):
            with self.subTest(argv=argv, env=env):
                t = self.run_title(argv, env)
                self.wait_for_texts(t, CREDIT)
                t.send_keys("Space")
                self.wait_for_texts(t, TITLE + PRESENTATION_AT)
                t.close()

    def test_pixels_asked_for_inside_tmux_are_symbols(self):
        # tmux shows no images: the setting cannot make it. tmux answers the
        # question for the terminal it runs in with nothing (no client, no
        # passthrough), and the title comes all the same.
        for graphics in ("sixel", "kitty"):
            with self.subTest(graphics=graphics):
                t = self.run_title([], {"GIUDIZIO_GRAPHICS": graphics})
                self.wait_for_texts(t, CREDIT)
                t.close()


if __name__ == "__main__":
    unittest.main()
