"""A frozen clock for a real process (libfaketime, Debian's faketime): the
program then makes the same draws as the headless program at noon, so its
screens can be compared with the golden ones."""

import os
import re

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


def clear_stale_faketime() -> None:
    """libfaketime keeps a semaphore and a shared memory object in /dev/shm for
    each process, named by its process id, and removes them only when the
    process exits normally. A program ended by a signal leaves them behind,
    and a later process given the same id cannot start ("shm_open failed:
    File exists"). Removes those of processes that are gone."""
    try:
        names = os.listdir("/dev/shm")
    except OSError:
        return
    for name in names:
        match = re.fullmatch(r"(?:faketime_shm_|sem\.faketime_sem_)(\d+)", name)
        if match and not os.path.exists(f"/proc/{match.group(1)}"):
            try:
                os.unlink(os.path.join("/dev/shm", name))
            except OSError:
                pass
