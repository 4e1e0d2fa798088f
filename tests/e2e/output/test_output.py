"""What build/giudizio writes to the terminal, as a user sees it: every
terminal type the system describes shows exactly the golden screen, the
notice of a terminal too small leaves nothing stale behind, a larger
terminal shows the screen in its middle.

Environment: GIUDIZIO (the binary), GOLDEN_DIR (tests/golden).
"""

import concurrent.futures
import os
import subprocess
import sys
import textwrap
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness import FAKETIME_LIB, FROZEN_CLOCK, TerminalSession  # noqa: E402
from harness.program import reach_first_judgment, read_golden, screen_differences  # noqa: E402

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))
FAMILIES = ("vt", "wsvt", "linux", "screen", "tmux", "xterm", "rxvt", "putty")


def described_types():
    """Every terminal type of those families that the system's terminfo has."""
    listed = subprocess.run(["toe", "-a"], capture_output=True, text=True).stdout.split("\n")
    names = {line.split()[0] for line in listed if line.strip()}
    # tmux, the terminal of these tests, speaks the VT100's language, not the
    # VT52's older one (ESC Y cursor addressing): that type cannot be shown.
    return sorted(n for n in names if n.startswith(FAMILIES) and n != "vt52")


def first_judgment_on(term):
    """None when the pane shows exactly the golden screen, else what differs."""
    expected, _ = read_golden("flow_01_first_run.txt")
    with TerminalSession([GIUDIZIO], term=term, env=FROZEN_CLOCK) as t:
        try:
            reach_first_judgment(t)
            t.wait_until(lambda: t.capture() == expected, 10, "the golden screen")
        except AssertionError:
            return f"TERM={term}:\n" + screen_differences(expected, t.capture())
    return None


@unittest.skipUnless(os.path.exists(FAKETIME_LIB), "faketime is not installed")
class TerminalTypes(unittest.TestCase):
    def test_every_described_type_shows_the_golden_screen(self):
        types = described_types()
        self.assertIn("vt100", types)
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            failures = [f for f in pool.map(first_judgment_on, types) if f]
        self.assertEqual(failures, [], "\n".join(failures))


def notice_rows(width, height):
    """The too-small notice as the pane must show it, every other cell blank."""
    text = ("Il terminale è troppo piccolo: servono almeno 80 colonne e 25 righe "
            f"(ora {width} × {height}). Ingrandisci la finestra.")
    lines = textwrap.wrap(text, width, break_on_hyphens=False)[:height]
    return [line.ljust(width) for line in lines] + [" " * width] * (height - len(lines))


def notice_after_main_screen(term):
    """What is wrong with the notice on that terminal type, or None."""
    expected, _ = read_golden("flow_01_first_run.txt")
    problems = []
    with TerminalSession([GIUDIZIO], term=term, env=FROZEN_CLOCK) as t:
        reach_first_judgment(t)
        t.wait_until(lambda: t.capture() == expected, 10, "the golden screen")
        # Narrower: the notice and nothing else.
        t.resize(70, 25)
        try:
            t.wait_until(lambda: t.capture() == notice_rows(70, 25), 5, "the notice alone")
        except AssertionError:
            problems.append(f"TERM={term}, 70 x 25:\n" + screen_differences(notice_rows(70, 25), t.capture()))
        # Wider and lower, then back, then larger: nothing is left beyond the screen.
        t.resize(100, 20)
        t.wait_for_text("(ora 100 × 20)")
        t.resize(80, 25)
        t.wait_until(lambda: t.capture() == expected, 5, "the screen back")
        t.resize(200, 60)
        top, left = 17, 60
        try:
            t.wait_until(lambda: [r[left:left + 80] for r in t.capture()[top:top + 25]] == expected, 5, "the screen centred")
            rows = t.capture()
            stale = [(i + 1, r) for i, r in enumerate(rows)
                     if (r[:left] + r[left + 80:] if top <= i < top + 25 else r).strip()]
            if stale:
                problems.append(f"TERM={term}, 200 x 60: stale rows {stale}")
        except AssertionError as e:
            problems.append(f"TERM={term}, 200 x 60: {e}")
    return "\n".join(problems) or None


@unittest.skipUnless(os.path.exists(FAKETIME_LIB), "faketime is not installed")
class TooSmallNotice(unittest.TestCase):
    def test_nothing_stale_around_the_notice_or_the_screen(self):
        types = ["screen", "screen-256color", "tmux-256color", "xterm-256color"]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            failures = [f for f in pool.map(notice_after_main_screen, types) if f]
        self.assertEqual(failures, [], "\n".join(failures))


if __name__ == "__main__":
    unittest.main()
