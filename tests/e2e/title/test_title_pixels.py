"""The title in real pixels: the program in xterm as a VT340 (sixel) under
Xvfb, its screen photographed and compared pixel by pixel with the frame the
headless console draws, scaled as the terminal's cell area asks
(giudizio_png --scale). Then the text screen must leave no pixel of the
title behind.

Skipped where Xvfb, xterm, xdotool or xwd is missing.
Environment: GIUDIZIO (the binary), GIUDIZIO_PNG (the picture tool).
"""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))
GIUDIZIO_PNG = os.environ.get("GIUDIZIO_PNG", os.path.join(HERE, "../../../build/giudizio_png"))
TOOLS = ("Xvfb", "xterm", "xdotool", "xwd")
GREEN = (0x00, 0xAA, 0x00)


def read_png(path):
    """Width, height and rows of RGB tuples of an 8-bit indexed PNG as
    giudizio_png writes it (filter 0 on every row)."""
    data = open(path, "rb").read()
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
    assert bits_per_pixel == 32, "a 24-bit screen is expected"
    pixels = data[header_size + 12 * ncolors :]
    order = "<I" if byte_order == 0 else ">I"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(red_mask), shift(green_mask), shift(blue_mask)]

    def pixel(x, y):
        (v,) = struct.unpack_from(order, pixels, y * bytes_per_line + 4 * x)
        return ((v & red_mask) >> shifts[0], (v & green_mask) >> shifts[1], (v & blue_mask) >> shifts[2])

    return width, height, pixel


def close(a, b):
    # Sixel colours are percentages: 0xAA comes back as 171 or so.
    return all(abs(p - q) <= 4 for p, q in zip(a, b))


@unittest.skipUnless(all(shutil.which(t) for t in TOOLS), "needs " + ", ".join(TOOLS))
class TitlePixelsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="giudizio-pixels-")
        # Xvfb picks a free display and writes its number to the pipe.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            pass_fds=(write_end,),
        )
        os.close(write_end)
        self.addCleanup(self.stop, self.xvfb)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        self.assertTrue(number.isdigit(), "Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        for name in ("TMUX", "GIUDIZIO_GRAFICA", "TERM"):
            self.env.pop(name, None)
        deadline = time.time() + 10
        while subprocess.run(["xdotool", "getmouselocation"], env=self.env, capture_output=True).returncode != 0:
            self.assertLess(time.time(), deadline, "Xvfb did not start")
            time.sleep(0.1)
        self.xterm = subprocess.Popen(
            [
                "xterm", "-ti", "vt340", "-xrm", "XTerm*decTerminalID: vt340",
                "-xrm", "XTerm*numColorRegisters: 256", "-geometry", "80x25+0+0",
                "-e", GIUDIZIO,
            ],
            env=self.env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        self.addCleanup(self.stop, self.xterm)

    def stop(self, process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()

    def screenshot(self):
        data = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, check=True).stdout
        return read_xwd(data)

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

    def mismatch(self, shot, expected_png, left, top):
        width, height, rows = read_png(expected_png)
        _, _, pixel = shot
        wrong = sum(
            not close(pixel(left + x, top + y), rows[y][x]) for y in range(0, height, 2) for x in range(0, width, 2)
        )
        return wrong / ((width + 1) // 2 * ((height + 1) // 2))

    def expected(self, name, width, height):
        path = os.path.join(self.dir, f"{name}.png")
        subprocess.run([GIUDIZIO_PNG, "--scale", f"{width}x{height}", f"--{name}", path], check=True)
        return path

    def wait_for_match(self, name, timeout=15):
        deadline = time.time() + timeout
        best = 1.0
        while time.time() < deadline:
            shot = self.screenshot()
            box = self.image_box(shot)
            if box:
                left, top, right = box
                # The picture's own width; its height is whole bands of six
                # rows, six short of the cell area (25 rows of 13 pixels).
                width = right - left + 1
                area_height = 25 * 13
                height = (area_height - 6) // 6 * 6
                best = min(best, self.mismatch(shot, self.expected(name, width, height), left, top))
                if best < 0.01:
                    return best
            time.sleep(0.3)
        self.fail(f"the {name} frame never matched: {best:.1%} of the pixels differ at best")

    def key(self, name):
        window = subprocess.run(
            ["xdotool", "search", "--sync", "--class", "xterm"], env=self.env, capture_output=True, text=True
        ).stdout.split()[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.env, capture_output=True)
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)

    def test_title_shows_its_exact_pixels_and_leaves_none_behind(self):
        self.wait_for_match("credit")
        self.key("space")
        self.wait_for_match("title")
        self.key("Return")
        deadline = time.time() + 10
        while True:
            width, height, pixel = self.screenshot()
            green = sum(close(pixel(x, y), GREEN) for y in range(0, 330, 3) for x in range(0, 484, 3))
            if green == 0:
                break
            self.assertLess(time.time(), deadline, f"{green} green pixels of the title are still on the text screen")
            time.sleep(0.3)


if __name__ == "__main__":
    unittest.main()
