"""An X server of a test's own (Xvfb, its display number chosen by the server
itself with -displayfd), and pictures read back from it.

Typical use::

    from harness.xserver import XServer

    with XServer(1280, 800) as x:
        program = subprocess.Popen([...], env=x.env())
        window = x.find_window("Giudizio Sapientoso")
        x.focus(window)
        x.xdotool("type", "nicolò")           # through XTEST, as typed
        width, height, rgb = x.screenshot(window)

Everything here uses the Python 3 standard library and the Xvfb, xdotool,
xwininfo, xprop, xwd and setxkbmap commands (Debian's xvfb, xdotool,
x11-utils, x11-apps, x11-xkb-utils).
"""

import os
import re
import shutil
import struct
import subprocess
import time
from typing import Dict, List, Optional, Tuple

TOOLS = ("Xvfb", "xdotool", "xwd", "xwininfo", "xprop", "setxkbmap")


# Asks the terminal its device attributes, reads the answer up to its final
# c, then runs the command.
_ONCE_THE_TERMINAL_ANSWERS = (
    "stty -icanon -echo min 1 time 0; printf '\\033[c'; "
    "while c=$(dd bs=1 count=1 2>/dev/null) && [ \"$c\" != c ]; do :; done; "
    'stty icanon echo; exec "$@"')


def once_the_terminal_answers(command: List[str]) -> List[str]:
    """The command, to be run in a terminal once the terminal has answered a
    question. The program asks its terminal at start and waits a little
    while only: a terminal still starting (kitty drawing in software on a
    busy machine) may answer after that, and the program would rightly go on
    without the answer."""
    return ["sh", "-c", _ONCE_THE_TERMINAL_ANSWERS, "sh", *command]


def tools_missing() -> Optional[str]:
    """The first of TOOLS that is not installed, or None."""
    for tool in TOOLS:
        if shutil.which(tool) is None:
            return tool
    return None


def read_xwd(data: bytes) -> Tuple[int, int, bytes]:
    """Width, height and the RGB bytes (3 a pixel, row by row) of a 24- or
    32-bit true-colour XWD picture as xwd writes it."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, ncolors = (fields[14], fields[15], fields[16]), fields[19]
    step = bits_per_pixel // 8
    assert step in (3, 4) and bytes_per_line >= step * width, "a true-colour screen is expected"
    pixels = data[header_size + 12 * ncolors :]
    # Each colour is one byte of the pixel; which byte follows from its mask
    # and the byte order.
    offsets = []
    for mask in masks:
        shift = (mask & -mask).bit_length() - 1
        assert mask >> shift == 0xFF and shift % 8 == 0, "8 bits a colour are expected"
        offsets.append(shift // 8 if byte_order == 0 else step - 1 - shift // 8)
    rgb = bytearray(width * height * 3)
    for y in range(height):
        line = pixels[y * bytes_per_line : y * bytes_per_line + step * width]
        out = y * width * 3
        for k, offset in enumerate(offsets):
            rgb[out + k : out + width * 3 : 3] = line[offset::step]
    return width, height, bytes(rgb)


def read_ppm(path: str) -> Tuple[int, int, bytes]:
    """Width, height and RGB bytes of a binary PPM (P6, maxval 255)."""
    with open(path, "rb") as f:
        data = f.read()
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    assert match, f"{path}: not a binary PPM"
    width, height = int(match.group(1)), int(match.group(2))
    return width, height, data[match.end() : match.end() + width * height * 3]


def write_ppm(path: str, width: int, height: int, rgb: bytes) -> None:
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + rgb)


class XServer:
    """Xvfb on a display of its own, with one screen of width x height at 24
    bits, and with window_manager a window manager on it (openbox), for what
    only a window manager does: fullscreen, frames."""

    def __init__(self, width: int = 1280, height: int = 800, window_manager: bool = False):
        self.width = width
        self.height = height
        self.window_manager = window_manager
        self.process: Optional[subprocess.Popen] = None
        self.manager: Optional[subprocess.Popen] = None
        self.display = ""

    def __enter__(self) -> "XServer":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.stop()

    def start(self) -> "XServer":
        # No auto-repeat (-r): on a loaded machine xdotool's release of a key
        # can come later than the repeat delay, and the key would repeat.
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-noreset", "-r"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            pass_fds=(write_end,),
        )
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number.isdigit():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        deadline = time.time() + 60
        while subprocess.run(["xdotool", "getmouselocation"], env=self.env(), capture_output=True).returncode != 0:
            if time.time() > deadline:
                self.stop()
                raise RuntimeError("Xvfb does not answer")
            time.sleep(0.05)
        if self.window_manager:
            self.start_window_manager()
        return self

    def start_window_manager(self) -> None:
        self.manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        # A window manager that runs says so on the root window.
        deadline = time.time() + 60
        while "window id" not in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(), capture_output=True, text=True
        ).stdout:
            if time.time() > deadline or self.manager.poll() is not None:
                self.stop()
                raise RuntimeError("openbox did not start")
            time.sleep(0.05)

    def stop(self) -> None:
        """Ends the window manager and the server (by their process ids), if
        they still run."""
        if self.manager is not None:
            if self.manager.poll() is None:
                self.manager.terminate()
                try:
                    self.manager.wait(5)
                except subprocess.TimeoutExpired:
                    self.manager.kill()
                    self.manager.wait()
            self.manager = None
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def env(self, extra: Optional[Dict[str, str]] = None) -> Dict[str, str]:
        """The test's environment with DISPLAY set to this server and no
        Wayland display, no terminal multiplexer."""
        environment = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "TMUX")}
        environment["DISPLAY"] = self.display
        environment.update(extra or {})
        return environment

    def xdotool(self, *args: str, timeout: float = 60) -> str:
        done = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True, timeout=timeout)
        if done.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def find_window(self, name: str, timeout: float = 60) -> int:
        """The id of the first mapped window whose name is name, once there is one."""
        deadline = time.time() + timeout
        while True:
            done = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(name) + "$"],
                env=self.env(), capture_output=True, text=True,
            )
            ids = done.stdout.split()
            if ids:
                return int(ids[0])
            if time.time() > deadline:
                raise AssertionError(f"no window named {name!r} appeared")
            time.sleep(0.05)

    def keyboard_layout(self, layout: str, variant: str = "") -> None:
        """Sets the keyboard's layout (setxkbmap). Characters of the layout
        are typed with their own keys; xdotool types any other character by
        binding a spare key to it for a moment, which a busy program may read
        after the binding is gone."""
        subprocess.run(["setxkbmap", layout, *(["-variant", variant] if variant else [])], env=self.env(),
                       check=True, timeout=60)

    def focus(self, window: int) -> None:
        self.xdotool("windowfocus", "--sync", str(window))

    def geometry(self, window: int) -> Tuple[int, int]:
        """The window's inside size in pixels."""
        out = subprocess.run(["xwininfo", "-id", str(window)], env=self.env(), capture_output=True, text=True,
                             check=True).stdout
        width = int(re.search(r"Width:\s+(\d+)", out).group(1))
        height = int(re.search(r"Height:\s+(\d+)", out).group(1))
        return width, height

    def screenshot(self, window: int) -> Tuple[int, int, bytes]:
        """Width, height and RGB bytes of what the window shows."""
        data = subprocess.run(["xwd", "-id", str(window), "-silent"], env=self.env(), capture_output=True,
                              check=True, timeout=60).stdout
        return read_xwd(data)
