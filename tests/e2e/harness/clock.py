"""A frozen clock for a real process (libfaketime, Debian's faketime): the
program then makes the same draws as the headless program at noon, so its
screens can be compared with the golden ones."""

import os

FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"

FROZEN_CLOCK = {
    "LD_PRELOAD": FAKETIME_LIB,
    "FAKETIME": "2026-12-30 12:00:00",
    "FAKETIME_DONT_FAKE_MONOTONIC": "1",
    "TZ": "UTC",
    # A sanitizer build wants its runtime first among the libraries.
    "ASAN_OPTIONS": "verify_asan_link_order=0",
}


def faketime_installed() -> bool:
    return os.path.exists(FAKETIME_LIB)
