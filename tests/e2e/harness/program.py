"""Bringing build/giudizio to its screens as a teacher does, and the golden
screens to compare them with."""

import os
from typing import List, Tuple

GOLDEN_DIR = os.environ.get("GOLDEN_DIR", os.path.join(os.path.dirname(__file__), "../../golden"))


def read_golden(name: str) -> Tuple[List[str], List[str]]:
    """The 25 text rows and 25 colour rows of a TextScreen::Dump file."""
    with open(os.path.join(GOLDEN_DIR, name), encoding="utf-8") as f:
        lines = f.read().split("\n")
    return [row.ljust(80) for row in lines[:25]], lines[25:50]


def cell(t, row: int, column: int) -> str:
    return t.capture()[row - 1][column - 1]


def wait_for_cell(t, row: int, column: int, char: str, timeout: float = 10, left: int = 0, top: int = 0) -> None:
    """Waits for char at the screen's row and column (1-based), the screen
    being shown from column left + 1 and row top + 1 of the pane."""
    t.wait_until(lambda: cell(t, top + row, left + column) == char, timeout,
                 f"{char!r} at row {row}, column {column}")


def reach_first_judgment(t, left: int = 0, top: int = 0) -> None:
    """From the start to the main screen with the first judgments of Mario
    Rossi in storia (tests/golden/flow_01_first_run.txt under a frozen clock)."""
    t.wait_for_text("presenta:", timeout=15)
    t.send_keys("Space")
    t.wait_for_text("imparziali.", timeout=10)
    t.send_text("q")
    wait_for_cell(t, 22, 11, "→", left=left, top=top)
    t.send_text("mario")
    t.send_keys("Enter")
    wait_for_cell(t, 23, 11, "→", left=left, top=top)
    t.send_text("rossi")
    t.send_keys("Enter")
    t.wait_for_text("║M/F║")
    t.send_text("m")
    wait_for_cell(t, 23, 54, "→", left=left, top=top)
    t.send_text("storia")
    t.send_keys("Enter")


def screen_differences(expected: List[str], got: List[str]) -> str:
    return "\n".join(
        f"row {i}:\n  want {want!r}\n  got  {row!r}"
        for i, (want, row) in enumerate(zip(expected, got), start=1)
        if want != row
    )
