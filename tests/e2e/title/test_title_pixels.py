"""The title in real pixels, in real terminals under Xvfb, photographed:

- xterm as a VT340 (sixel): the screen is compared pixel by pixel with the
  frame the headless console draws, scaled as the terminal's cell area asks
  (giudizio_png --scale);
- kitty (its graphics protocol, software rendering): kitty scales the image
  itself, so points well inside the title's areas are compared.

Then the text screen must leave no pixel of the title behind. Each terminal
is skipped where it, Xvfb, xdotool or xwd is missing.
Environment: GIUDIZIO (the binary), GIUDIZIO_PNG (the picture tool).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from harness.xserver import XServer, once_the_terminal_answers  # noqa: E402

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))
GIUDIZIO_PNG = os.environ.get("GIUDIZIO_PNG", os.path.join(HERE, "../../../build/giudizio_png"))
TOOLS = ("Xvfb", "xdotool", "xwd")
GREEN = (0x00, 0xAA, 0x00)
RED = (0xAA, 0x00, 0x00)
BLACK = (0, 0, 0)
# How long a frame may take to show: the terminal draws the whole animation
# before it, slowly on a loaded machine. Only a failing test waits that long.
FRAME_TIMEOUT_S = 300


def read_png(path):
    """Width, height and rows of RGB tuples of an 8-bit indexed PNG as
    giudizio_png writes it (filter 0 on every row)."""
    with open(path, "rb") as f:
        data = f.read()
    at, chunks = 8, {}
    idat = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        at += 12 + length
    width, height = struct.unpack(">II", chunks[b"IHDR"][:8])
    plte = chunks[b"PLTE"]
    palette = [tuple(plte[i : i + 3]) for i in range(0, len(plte), 3)]
    raw = zlib.decompress(idat)
    rows = []
    for y in range(height):
        line = raw[y * (width + 1) : (y + 1) * (width + 1)]
        assert line[0] == 0, "only filter 0 is read here"
        rows.append([palette[i] for i in line[1:]])
    return width, height, rows


def read_xwd(data):
    """Width, height and a function (x, y) -> RGB of a 24-bit XWD picture."""
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    # Pixels of 3 or 4 bytes; lines may be padded past them.
    step = bits_per_pixel // 8
    assert step in (3, 4) and bytes_per_line >= step * width, "a true-colour screen is expected"
    pixels = data[header_size + 12 * ncolors :]
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(red_mask), shift(green_mask), shift(blue_mask)]

    def pixel(x, y):
        at = y * bytes_per_line + step * x
        v = int.from_bytes(pixels[at : at + step], order)
        return ((v & red_mask) >> shifts[0], (v & green_mask) >> shifts[1], (v & blue_mask) >> shifts[2])

    return width, height, pixel


def close(a, b):
    # Sixel colours are percentages: 0xAA comes back as 171 or so.
    return all(abs(p - q) <= 4 for p, q in zip(a, b))


class XTerminalCase(unittest.TestCase):
    """The program in a terminal window of its own X server."""

    TERMINAL = ()  # the terminal's command line, before "-e program"
    DRAWN_ROWS = None  # the picture's rows the terminal can show, None: all
    WINDOW_CLASS = ""
    TERMINAL_ENV = {}

    def setUp(self):
        if not all(shutil.which(t) for t in TOOLS + self.TERMINAL[:1]):
            self.skipTest("needs " + ", ".join(TOOLS + self.TERMINAL[:1]))
        self.dir = tempfile.mkdtemp(prefix="giudizio-pixels-")
        self.xvfb = XServer(800, 600).start()
        self.addCleanup(self.xvfb.stop)
        self.display = self.xvfb.display
        self.env = self.xvfb.env(self.TERMINAL_ENV)
        for name in ("TMUX", "GIUDIZIO_GRAPHICS", "GIUDIZIO_GRAFICA", "TERM"):
            self.env.pop(name, None)
        self.terminal_log = open(os.path.join(self.dir, "terminal.log"), "wb")
        self.addCleanup(self.terminal_log.close)
        # The text screen's colours as numbered ones, shown in the
        # terminal's own shades, so that a green of the title is told from
        # a green of the text: xterm and kitty draw 24-bit colour, where the
        # program writes the PC's exact green, but not with a description of
        # eight colours.
        self.terminal = subprocess.Popen(
            [*self.TERMINAL, "-e", *once_the_terminal_answers(["env", "-u", "COLORTERM", "TERM=xterm", GIUDIZIO])],
            env=self.env,
            stdout=self.terminal_log,
            stderr=subprocess.STDOUT,
        )
        self.addCleanup(self.stop, self.terminal)

    def stop(self, process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()

    def screenshot(self):
        # A loaded machine once saw xwd fail once against a live server; a
        # second try tells a passing hitch from a server that has gone, and a
        # failure says what xwd and the server said.
        for attempt in range(3):
            run = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, timeout=60)
            if run.returncode == 0:
                return read_xwd(run.stdout)
            if self.xvfb.process.poll() is not None:
                break
            time.sleep(0.5)
        self.fail(f"xwd failed with {run.returncode}: {run.stderr.decode(errors='replace').strip()!r}; "
                  f"Xvfb {'ended with ' + str(self.xvfb.process.returncode) if self.xvfb.process.poll() is not None else 'still runs'}")

    def image_box(self, shot):
        """Left, top and right of the title on the screen: its green
        background spans the picture's whole width near its bottom and runs
        from its top edge down the middle."""
        width, height, pixel = shot
        row = 290  # below the boxes, above the last text row
        xs = [x for x in range(min(width, 700)) if close(pixel(x, row), GREEN)]
        if not xs:
            return None
        middle = (xs[0] + xs[-1]) // 2
        ys = [y for y in range(min(height, 500)) if close(pixel(middle, y), GREEN)]
        if not ys:
            return None
        return xs[0], ys[0], xs[-1]

    def mismatch(self, shot, expected_png, left, top, first_row=0, last_row=None):
        """The share of pixels (every second one, from first_row down to
        last_row) that differ from the expected picture placed at left, top."""
        width, height, rows = read_png(expected_png)
        height = min(height, last_row or height)
        _, _, pixel = shot
        wrong = sum(
            not close(pixel(left + x, top + y), rows[y][x])
            for y in range(first_row, height, 2)
            for x in range(0, width, 2)
        )
        return wrong / ((width + 1) // 2 * ((height - first_row + 1) // 2))

    def expected(self, name, width, height):
        path = os.path.join(self.dir, f"{name}.png")
        subprocess.run([GIUDIZIO_PNG, "--scale", f"{width}x{height}", f"--{name}", path], check=True)
        return path

    def wait_for_match(self, name, timeout=FRAME_TIMEOUT_S):
        deadline = time.time() + timeout
        best = 1.0
        while time.time() < deadline:
            shot = self.screenshot()
            box = self.image_box(shot)
            if box:
                left, top, right = box
                # The picture covers the whole cell area (25 rows of 13
                # pixels), its last rows as well as the rest.
                width = right - left + 1
                height = 25 * 13
                expected = self.expected(name, width, height)
                drawn = self.DRAWN_ROWS or height
                whole = self.mismatch(shot, expected, left, top, last_row=drawn)
                bottom = self.mismatch(shot, expected, left, top, first_row=drawn - 14, last_row=drawn)
                best = min(best, max(whole, bottom))
                if best < 0.01:
                    return box
            time.sleep(0.3)
        self.fail(f"the {name} frame never matched: {best:.1%} of the pixels differ at best")

    def window(self):
        """The terminal's window, shown, and its size: a window the terminal
        has made is not yet its window while it starts (kitty can make
        another, and the first is gone when asked its size)."""
        deadline = time.time() + 300
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", self.WINDOW_CLASS], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                geometry = subprocess.run(["xdotool", "getwindowgeometry", found[-1]], env=self.env,
                                          capture_output=True, text=True).stdout
                if "Geometry:" in geometry:
                    width, height = geometry.split("Geometry:")[1].split()[0].split("x")
                    return found[-1], (int(width), int(height))
            self.assertLess(time.time(), deadline, f"no {self.WINDOW_CLASS} window")
            time.sleep(0.1)

    def key(self, name):
        window, _ = self.window()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.env, capture_output=True)
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)

    def wait_for_no_title(self):
        deadline = time.time() + FRAME_TIMEOUT_S
        while True:
            width, height, pixel = self.screenshot()
            green = sum(close(pixel(x, y), GREEN) for y in range(0, min(height, 500), 3) for x in range(0, min(width, 760), 3))
            if green == 0:
                return
            self.assertLess(time.time(), deadline, f"{green} green pixels of the title are still on the text screen")
            time.sleep(0.3)


XTERM_VT340 = (
    "xterm", "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340", "-xrm", "XTerm*numColorRegisters: 256",
)
# xterm's inner border: the first cell's top-left pixel.
XTERM_BORDER = 3


class XtermSixelTest(XTerminalCase):
    # One row more than the screen: xterm drops a sixel band that reaches its
    # last pixel rows (in a window of exactly 25 rows the picture's last
    # seven rows cannot be shown), and the picture must cover the whole cell
    # area, its bottom rows included.
    TERMINAL = XTERM_VT340 + ("-geometry", "80x26+0+0")
    WINDOW_CLASS = "xterm"

    def test_title_shows_its_exact_pixels_and_leaves_none_behind(self):
        self.wait_for_match("credit")
        self.key("space")
        left, top, right = self.wait_for_match("title")
        # Below the cells, in the window's spare row, nothing of the image:
        # its last band's rows beyond the picture are not drawn (colour 0,
        # which shows red by now, would paint them).
        _, _, pixel = self.screenshot()
        below = [(x, y) for y in range(top + 25 * 13, top + 25 * 13 + 6) for x in range(left, right + 1, 3)
                 if close(pixel(x, y), RED)]
        self.assertEqual(below, [], "the image's padding rows are drawn below the cells")
        self.key("Return")
        self.wait_for_no_title()


class XtermSixelExactSizeTest(XTerminalCase):
    # Exactly 25 rows: the picture stands at the top-left corner in sixel
    # display mode, which lets xterm draw down to its last band that starts
    # a cell's height above the window's bottom: 318 of the 325 rows (with
    # sixel scrolling, only the 312 above the last text row).
    TERMINAL = XTERM_VT340 + ("-geometry", "80x25+0+0")
    WINDOW_CLASS = "xterm"
    DRAWN_ROWS = (25 * 13 - 13) // 6 * 6 + 6

    def test_title_shows_down_to_the_last_band_xterm_draws(self):
        self.wait_for_match("credit")
        self.key("space")
        self.wait_for_match("title")
        self.key("Return")
        self.wait_for_no_title()


class XtermSixelCentredTest(XTerminalCase):
    # A larger window: the picture stands over the centred cells, 10 columns
    # of 6 pixels and 2 rows of 13 pixels in.
    TERMINAL = XTERM_VT340 + ("-geometry", "100x30+0+0")
    WINDOW_CLASS = "xterm"

    def test_title_shows_over_the_centred_cells(self):
        left, top, _ = self.wait_for_match("credit")
        self.assertEqual((left, top), (XTERM_BORDER + 10 * 6, XTERM_BORDER + 2 * 13))
        self.key("space")
        self.wait_for_match("title")
        self.key("Return")
        self.wait_for_no_title()


class KittyGraphicsTest(XTerminalCase):
    TERMINAL = (
        "kitty", "-o", "remember_window_size=no", "-o", "initial_window_width=80c",
        "-o", "initial_window_height=25c", "-o", "window_padding_width=0", "-o", "placement_strategy=top-left",
        "-o", "window_margin_width=0", "-o", "window_border_width=0",
    )
    WINDOW_CLASS = "kitty"
    TERMINAL_ENV = {"LIBGL_ALWAYS_SOFTWARE": "1"}

    def window_size(self):
        return self.window()[1]

    def wait_for_points(self, points, what, timeout=FRAME_TIMEOUT_S):
        """points: (x, y, colour) in the 640 x 350 title, checked where kitty
        shows them: the picture stretched over the window's 80 x 25 cells."""
        window_width, window_height = self.window_size()
        scale_x, scale_y = window_width / 640, window_height / 350
        deadline = time.time() + timeout
        while True:
            _, _, pixel = self.screenshot()
            shown = [(x, y, colour, pixel(int((x + 0.5) * scale_x), int((y + 0.5) * scale_y))) for x, y, colour in points]
            wrong = [point for point in shown if not close(point[2], point[3])]
            if not wrong:
                return
            self.assertLess(time.time(), deadline, f"{what}: (x, y, wanted, shown) {wrong}")
            time.sleep(0.3)

    def test_title_shows_in_kitty_pixels_and_leaves_none_behind(self):
        # Inside the boxes, then inside the panel and the title box, and the
        # green around them: colour 0 shows black, then red.
        self.wait_for_points([(270, 200, BLACK), (370, 140, BLACK), (320, 300, GREEN), (20, 300, GREEN)], "credit")
        # Pixels, not symbols: across the left trail each one-pixel edge has a
        # colour of its own, where a symbol cell holds two at most.
        window_width, window_height = self.window_size()
        _, _, pixel = self.screenshot()
        y = int(200.5 * window_height / 350)
        row = {pixel(int(x * window_width / 640), y) for x in range(180, 216)}
        self.assertGreaterEqual(len(row), 12, f"colours across the trail: {sorted(row)}")
        self.key("space")
        self.wait_for_points(
            [(120, 70, RED), (520, 215, RED), (300, 290, RED), (320, 330, GREEN), (20, 300, GREEN)], "title"
        )
        self.key("Return")
        self.wait_for_no_title()


if __name__ == "__main__":
    unittest.main()
