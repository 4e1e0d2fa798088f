"""The end-to-end harness: programs in a real terminal (tmux), read back as
text and colours. See tmux.py for the API."""

from harness.clock import FAKETIME_LIB, FROZEN_CLOCK, faketime_installed  # noqa: F401
from harness.tmux import (  # noqa: F401
    ANSI_TO_PC,
    ESCAPE_GAP_S,
    PC_TO_ANSI,
    ShellSession,
    Cell,
    ExitResult,
    TerminalSession,
    parse_sgr_line,
    signal_name,
)
