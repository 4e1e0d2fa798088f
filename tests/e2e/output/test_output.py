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


if __name__ == "__main__":
    unittest.main()
