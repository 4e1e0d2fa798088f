"""An X server of its own (Xvfb) for a terminal window, and xdotool to type
into that window. Everything is ended by process id when the context ends.

    with XServer() as x:
        window = subprocess.Popen(["kitty", "-e", program], env=x.env)
        x.type_keys("kitty", "Escape", "x", delay_ms=0)
"""

import os
import shutil
import subprocess
import time
from typing import Dict, Optional


class XServer:
    def __init__(self, width: int = 800, height: int = 600, env: Optional[Dict[str, str]] = None):
        self.width, self.height = width, height
        self.extra_env = env or {}
        self.process: Optional[subprocess.Popen] = None
        self.env: Dict[str, str] = {}

    @staticmethod
    def available(*programs: str) -> bool:
        """Whether Xvfb, xdotool and the given programs are installed."""
        return all(shutil.which(p) for p in ("Xvfb", "xdotool", *programs))

    def __enter__(self) -> "XServer":
        # Xvfb picks a free display and writes its number to the pipe. No
        # auto-repeat (-r): on a loaded machine xdotool's release of a key can
        # come later than the repeat delay, and the key would be typed again.
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-noreset", "-r"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,),
        )
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number.isdigit():
            self.__exit__()
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number, **self.extra_env)
        for name in ("TMUX", "GIUDIZIO_GRAFICA", "TERM"):
            self.env.pop(name, None)
        deadline = time.time() + 60
        while subprocess.run(["xdotool", "getmouselocation"], env=self.env, capture_output=True).returncode != 0:
            if time.time() > deadline:
                self.__exit__()
                raise RuntimeError("Xvfb does not answer")
            time.sleep(0.1)
        return self

    def __exit__(self, *exc) -> None:
        if self.process is not None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
            self.process = None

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
