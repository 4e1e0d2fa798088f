"""An X server of its own (Xvfb) for a terminal window, and xdotool to type
into that window. Everything is ended by process id when the context ends.

    with XServer() as x:
        window = subprocess.Popen(["kitty", "-e", program], env=x.env)
        x.type_keys("kitty", "Escape", "x", delay_ms=0)
"""

import shutil
import subprocess
import time
from typing import Dict, Optional

from . import xserver


class XServer:
    """The harness's Xvfb (xserver.XServer) with the environment as a dict to
    hand to a terminal, and keys typed into a window of a class."""

    def __init__(self, width: int = 800, height: int = 600, env: Optional[Dict[str, str]] = None):
        self.server = xserver.XServer(width, height)
        self.extra_env = env or {}
        self.env: Dict[str, str] = {}

    @staticmethod
    def available(*programs: str) -> bool:
        """Whether Xvfb, xdotool and the given programs are installed."""
        return all(shutil.which(p) for p in ("Xvfb", "xdotool", *programs))

    def __enter__(self) -> "XServer":
        self.server.start()
        self.env = self.server.env(self.extra_env)
        for name in ("GIUDIZIO_GRAFICA", "TERM"):
            self.env.pop(name, None)
        return self

    def __exit__(self, *exc) -> None:
        self.server.stop()

    def focus(self, window_class: str) -> None:
        """Waits for a shown window of that class and gives it the keyboard
        (again while the window found first goes away: a terminal starting
        can make another)."""
        deadline = time.time() + 60
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", window_class], env=self.env,
                                   capture_output=True, text=True, timeout=30).stdout.split()
            if found and subprocess.run(["xdotool", "windowfocus", "--sync", found[-1]], env=self.env,
                                        capture_output=True, timeout=30).returncode == 0:
                return
            if time.time() > deadline:
                raise RuntimeError(f"no {window_class} window to type into")
            time.sleep(0.1)

    def type_keys(self, window_class: str, *keys: str, delay_ms: int = 12) -> None:
        """Presses X key names (Escape, ctrl+c, x...) in that window, delay_ms apart."""
        self.focus(window_class)
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *keys], env=self.env, check=True, timeout=30)
