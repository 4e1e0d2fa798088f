"""The desktop window end to end: the real program in an X server of the
test's own (Xvfb), keys typed through XTEST (xdotool), the window photographed
(xwd) and compared pixel for pixel with the picture the headless console
makes with the same keys and the same frozen clock, scaled into a window of
the same size (giudizio_frames --picture). Then the ways the window ends a run: closed,
Ctrl+Break, SIGINT, a lost display; the bell, measured in the samples of
SDL's disk audio driver; and the window on a HiDPI Wayland display (weston
on the Xvfb), where the display is lost too.

Environment: GIUDIZIO (the binary), GIUDIZIO_FRAMES (the frames tool),
SEND_WM_DELETE (the close request tool).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness import FAKETIME_LIB, FROZEN_CLOCK  # noqa: E402
from harness.xserver import XServer, read_ppm, tools_missing, write_ppm  # noqa: E402

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))
GIUDIZIO_FRAMES = os.environ.get("GIUDIZIO_FRAMES", os.path.join(HERE, "../../../build/giudizio_frames"))

# X key names as giudizio_frames names them (as the browser page gets them).
FRAMES_KEY_NAMES = {"Return": "Enter", "BackSpace": "Backspace", "space": " ", "Up": "ArrowUp", "Down": "ArrowDown",
                    "Left": "ArrowLeft", "Right": "ArrowRight"}
SEND_WM_DELETE = os.environ.get("SEND_WM_DELETE", os.path.join(HERE, "../../../build/send_wm_delete"))
TITLE = "Giudizio Sapientoso"
# In a sanitizer build, no leak check at the end of the window's runs: SDL,
# Xlib, Mesa and D-Bus keep memory to the end and unload their modules before
# LeakSanitizer looks (it then cannot even name them), and its check at exit
# aborts under faketime. The program's own code is leak-checked by the unit
# tests and the headless runs, which share every line but the window's.
NO_LEAK_CHECK = {"ASAN_OPTIONS": "verify_asan_link_order=0:detect_leaks=0"}


class WindowCase(unittest.TestCase):
    """Each test: its own X server, the program in it, its window found."""

    SCREEN = (1280, 800)
    WINDOW_MANAGER = False
    ARGS = ("--window",)
    FRAMES_ARGS = ()  # what giudizio_frames is given besides the keys
    ENV = {}

    def setUp(self):
        missing = tools_missing()
        if missing:
            self.skipTest(f"needs {missing}")
        if not os.path.exists(FAKETIME_LIB):
            self.skipTest("needs faketime")
        if self.WINDOW_MANAGER and shutil.which("openbox") is None:
            self.skipTest("needs openbox")
        self.dir = tempfile.mkdtemp(prefix="giudizio-window-")
        self.keep_dir = False  # a failure leaves its pictures there
        self.addCleanup(lambda: self.keep_dir or shutil.rmtree(self.dir, ignore_errors=True))
        self.x = XServer(*self.SCREEN, window_manager=self.WINDOW_MANAGER).start()
        self.addCleanup(self.x.stop)
        # An Italian keyboard: è, ò, à, ù and ì have keys of their own.
        self.x.keyboard_layout("it")
        self.stderr_path = os.path.join(self.dir, "stderr")
        self.stderr = open(self.stderr_path, "wb")
        self.addCleanup(self.stderr.close)
        # No teacher's words file of the machine: only one a test gives.
        env = self.x.env({**FROZEN_CLOCK, **NO_LEAK_CHECK, "SDL_AUDIODRIVER": "dummy", "GIUDIZIO_WORDS": "",
                          **self.ENV})
        self.program = subprocess.Popen(
            [GIUDIZIO, *self.ARGS], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.stderr
        )
        self.addCleanup(self.end_program)
        self.window = self.x.find_window(TITLE)
        self.x.focus(self.window)
        self.keys = []  # every key sent, in the giudizio_frames form

    def end_program(self):
        if self.program.poll() is None:
            self.program.kill()
        self.program.wait()

    def wait_exit(self, timeout=300):
        status = self.program.wait(timeout)
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return status, f.read()

    # -- keys: sent to the window and kept for the expected pictures ----------

    def type_text(self, text):
        self.x.xdotool("type", "--delay", "30", text)
        self.keys.append("text:" + text)

    def press(self, *names):
        for name in names:
            self.x.xdotool("key", name)
            self.keys.append(FRAMES_KEY_NAMES.get(name, name))

    # -- pictures ---------------------------------------------------------

    def expected(self, width, height, aspect="pc43"):
        path = os.path.join(self.dir, f"expected-{len(self.keys)}-{width}x{height}.ppm")
        subprocess.run([GIUDIZIO_FRAMES, *self.FRAMES_ARGS, "--picture", f"{width}x{height}", aspect, path,
                        *self.keys], check=True, timeout=300, stdout=subprocess.DEVNULL)
        return read_ppm(path)

    def expect_picture(self, what, aspect="pc43", timeout=300):
        """Waits until the window shows exactly the headless picture of the
        keys sent so far, scaled to the window's size."""
        deadline = time.time() + timeout
        wanted = None
        while True:
            width, height, shot = self.screenshot()
            if wanted is None or wanted[:2] != (width, height):
                wanted = self.expected(width, height, aspect)
            if shot == wanted[2]:
                return width, height
            if time.time() > deadline:
                break
            time.sleep(0.1)
        differing = sum(1 for i in range(0, len(shot), 3) if shot[i : i + 3] != wanted[2][i : i + 3])
        self.keep_dir = True
        write_ppm(os.path.join(self.dir, "shown.ppm"), width, height, shot)
        write_ppm(os.path.join(self.dir, "wanted.ppm"), *wanted)
        self.fail(f"{what}: {differing} of {width * height} pixels differ (pictures in {self.dir})")

    def screenshot(self):
        return self.x.screenshot(self.window)

    def wait_for_size(self, width, height, timeout=300):
        deadline = time.time() + timeout
        while self.x.geometry(self.window) != (width, height):
            self.assertLess(time.time(), deadline, f"the window did not become {width} x {height}")
            time.sleep(0.05)


class NewUserRun(WindowCase):
    """A new user's whole run, each step's picture exact, in a window with a
    window manager's frame (which goes fullscreen)."""

    WINDOW_MANAGER = True

    def test_title_to_esc_esc(self):
        # 1280 x 800: twice the 4:3 shape (1280 x 960) does not fit, once does.
        self.assertEqual(self.x.geometry(self.window), (640, 480))
        self.expect_picture("the credit")
        self.press("space")
        self.expect_picture("the presentation")
        self.type_text("q")
        self.expect_picture("the first name's field")
        # Accented letters arrive as text, through the keyboard layout.
        self.type_text("nicolò")
        self.press("Return")
        self.expect_picture("the surname's field")
        # The other accented letters. (Their capitals are not typed here:
        # xdotool types a letter the layout lacks through a spare key, which
        # X reads as its small letter.)
        self.type_text("dè sàntù xìa")
        self.press("Return")
        self.expect_picture("the sex box")
        self.type_text("m")
        self.expect_picture("the subject's field")
        self.type_text("storia")
        self.press("Return")
        self.expect_picture("both judgments")
        self.type_text("1")
        self.expect_picture("a new narrative judgment")
        self.type_text("2")
        self.expect_picture("a new synthetic judgment")
        self.press("F1")
        self.expect_picture("F1")

        # F11: the whole screen, the picture at the largest whole multiple
        # that fits (here once, 640 x 480 in 1280 x 800), black around it.
        self.x.xdotool("key", "F11")
        self.wait_for_size(*self.SCREEN)
        self.expect_picture("fullscreen")
        self.x.xdotool("key", "F11")
        self.wait_for_size(640, 480)
        self.expect_picture("back from fullscreen")
        self.x.xdotool("key", "alt+Return")
        self.wait_for_size(*self.SCREEN)
        self.expect_picture("fullscreen by Alt+Enter")
        self.x.xdotool("key", "alt+Return")
        self.wait_for_size(640, 480)

        # A resize keeps the picture sharp and whole: scaled down where the
        # window is smaller than the picture, black borders where larger.
        for width, height in ((500, 300), (1000, 700)):
            self.x.xdotool("windowsize", str(self.window), str(width), str(height))
            self.wait_for_size(width, height)
            self.expect_picture(f"resized to {width} x {height}")

        self.press("Escape")
        self.expect_picture("the exit dialog")
        self.type_text("c")
        self.expect_picture("CONTINUO")
        self.press("Escape")
        self.expect_picture("the exit dialog again")
        self.press("Escape")
        status, stderr = self.wait_exit()
        self.assertEqual(status, 0, stderr)
        self.assertEqual(stderr, "")


class TeachersWords(WindowCase):
    """A teacher's words file given with --words: the judgments in the window
    are drawn from it, pixel for pixel as the headless program draws them
    with the same file."""

    @classmethod
    def setUpClass(cls):
        folder = tempfile.mkdtemp(prefix="giudizio-window-words-")
        cls.addClassCleanup(shutil.rmtree, folder, True)
        cls.words = os.path.join(folder, "parole.txt")
        with open(cls.words, "w", encoding="utf-8") as f:
            f.write("[Epiteti]\nzuzzurellonissimo\n[Autorità]\nla nonna Pina\n")
        cls.ARGS = ("--window", "--words", cls.words)
        cls.FRAMES_ARGS = ("--words", cls.words)

    def test_both_judgments_from_the_teachers_words(self):
        self.expect_picture("the credit")
        self.press("space")
        self.expect_picture("the presentation")
        self.type_text("q")
        self.expect_picture("the first name's field")
        self.type_text("mario")
        self.press("Return")
        self.expect_picture("the surname's field")
        self.type_text("rossi")
        self.press("Return")
        self.expect_picture("the sex box")
        self.type_text("m")
        self.expect_picture("the subject's field")
        self.type_text("storia")
        self.press("Return")
        self.expect_picture("both judgments")
        # The same screen as text holds the teacher's words.
        text_path = os.path.join(self.dir, "screen.txt")
        subprocess.run([GIUDIZIO_FRAMES, *self.FRAMES_ARGS, "--text", text_path, *self.keys], check=True, timeout=300,
                       stdout=subprocess.DEVNULL)
        with open(text_path, encoding="utf-8") as f:
            screen = f.read()
        self.assertIn("zuzzurellonissimo", screen)
        self.assertIn("la nonna Pina:", screen)


class DeadKeys(WindowCase):
    """A dead key composes its letter (US international layout: ` then e)."""

    def test_dead_grave_then_e(self):
        self.x.keyboard_layout("us", "intl")
        self.expect_picture("the credit")
        self.press("space")
        self.expect_picture("the presentation")
        self.type_text("q")
        self.expect_picture("the first name's field")
        self.x.xdotool("key", "dead_grave", "e", "a")
        self.keys.append("text:èa")
        self.expect_picture("the composed letter")


class SquarePixels(WindowCase):
    """Started with no terminal (standard input /dev/null) and a display, the
    program opens its window by itself; --square-pixels shows 640 x 350, here
    twice (1280 x 700 fits 1280 x 800). Drawn this time through SDL's OpenGL
    renderer, which must be as exact as the software one (no filtering)."""

    ARGS = ("--square-pixels",)
    ENV = {"SDL_RENDER_DRIVER": "opengl", "SDL_FRAMEBUFFER_ACCELERATION": "1"}

    def test_twice_the_picture_with_square_pixels(self):
        self.assertEqual(self.x.geometry(self.window), (1280, 700))
        self.expect_picture("the credit", aspect="square")
        self.press("space")
        self.expect_picture("the presentation", aspect="square")

    def test_icon(self):
        # _NET_WM_ICON: width, height, then a 0xAARRGGBB pixel each.
        out = subprocess.run(["xprop", "-id", str(self.window), "-notype", "32c", "_NET_WM_ICON"],
                             env=self.x.env(), capture_output=True, text=True, check=True, timeout=60).stdout
        self.assertIn("=", out, out)
        values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
        width, height, pixels = values[0], values[1], values[2:]
        self.assertEqual((width, height, len(pixels)), (64, 64, 64 * 64))
        self.assertTrue(all(p >> 24 == 0xFF for p in pixels), "the icon is not opaque")
        # A picture of the title, not one colour: the red field, the trails.
        self.assertGreater(len(set(pixels)), 8)


class Endings(WindowCase):
    """Each way the window ends the run, with its status and message."""

    def close_request(self):
        subprocess.run([SEND_WM_DELETE, str(self.window)], env=self.x.env(), check=True, timeout=60)

    def test_closing_during_the_title(self):
        self.close_request()
        status, stderr = self.wait_exit()
        self.assertEqual((status, stderr), (0, ""))

    def test_closing_at_a_key_wait(self):
        self.expect_picture("the credit")
        self.close_request()
        status, stderr = self.wait_exit()
        self.assertEqual((status, stderr), (0, ""))

    def test_ctrl_break(self):
        self.expect_picture("the credit")
        # Ctrl+C is a key (code 3) in the window; Ctrl+Pause is Break.
        self.x.xdotool("key", "ctrl+c")
        time.sleep(0.3)
        self.assertIsNone(self.program.poll(), "Ctrl+C ended the run")
        self.x.xdotool("key", "ctrl+Pause")
        status, stderr = self.wait_exit()
        self.assertEqual(status, 130)
        self.assertEqual(stderr, "*Break*\n")

    def test_sigint(self):
        self.expect_picture("the credit")
        self.program.send_signal(signal.SIGINT)
        status, stderr = self.wait_exit()
        self.assertEqual(status, 130)
        self.assertEqual(stderr, "*Break*\n")

    def test_lost_display(self):
        self.expect_picture("the credit")
        self.x.stop()
        status, stderr = self.wait_exit()
        self.assertEqual(status, 1)
        self.assertEqual(stderr, "giudizio: il collegamento con lo schermo grafico si è interrotto.\n")


class NoSoundDevice(WindowCase):
    """A sound device that cannot be opened: the bells are silent, nothing is
    said about it, and the run goes on."""

    ENV = {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "giudizio-no-such-device"}

    def test_silent_bells(self):
        self.expect_picture("the credit")
        self.press("space")
        self.expect_picture("the presentation, after its bell")
        self.type_text("q")
        self.expect_picture("the first name's field")
        subprocess.run([SEND_WM_DELETE, str(self.window)], env=self.x.env(), check=True, timeout=60)
        self.assertEqual(self.wait_exit(), (0, ""))


class Bell(WindowCase):
    """The bell through SDL's disk audio driver: the presentation's bell is a
    square wave near 800 Hz lasting about a quarter of a second."""

    RATE = 48000

    def setUp(self):
        samples_dir = tempfile.mkdtemp(prefix="giudizio-bell-")
        self.addCleanup(shutil.rmtree, samples_dir, ignore_errors=True)
        self.samples_path = os.path.join(samples_dir, "samples")
        self.ENV = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.samples_path}
        super().setUp()

    def test_presentation_bell(self):
        self.expect_picture("the credit")
        self.press("space")
        self.expect_picture("the presentation")
        # The bell rang as the presentation stood; its samples reach the file
        # in real time, silence after it.
        deadline = time.time() + 300
        while True:
            try:
                with open(self.samples_path, "rb") as f:
                    data = f.read()
            except FileNotFoundError:
                data = b""  # the sound device not opened yet
            samples = [int.from_bytes(data[i : i + 2], "little", signed=True) for i in range(0, len(data) - 1, 2)]
            sounding = [i for i, s in enumerate(samples) if s != 0]
            if sounding and len(samples) - sounding[-1] > self.RATE // 10:
                break
            self.assertLess(time.time(), deadline, "no sound, or no silence after it, in the samples")
            time.sleep(0.1)
        first, last = sounding[0], sounding[-1]
        length_s = (last - first + 1) / self.RATE
        self.assertGreater(length_s, 0.2)
        self.assertLess(length_s, 0.3)
        tone = samples[first : last + 1]
        # A square wave: two levels only; its pitch from the sign changes.
        self.assertEqual(len({abs(s) for s in tone}), 1, "not a square wave")
        changes = sum(1 for a, b in zip(tone, tone[1:]) if (a < 0) != (b < 0))
        pitch_hz = changes / 2 / length_s
        self.assertGreater(pitch_hz, 700)
        self.assertLess(pitch_hz, 900)


class WaylandHiDpi(WindowCase):
    """On a Wayland display scaled twice (weston, its output a window in the
    test's Xvfb), the picture is drawn at the output's real pixels: 1000 x 750
    points are 2000 x 1500 pixels, where the picture fits three times (1920 x
    1440), not twice as in 1000 x 750 pixels doubled. Then the display goes
    away: status and message of a lost display."""

    SCREEN = (2200, 1700)
    OUTPUT = (2000, 1500)

    def setUp(self):
        if shutil.which("weston") is None:
            self.skipTest("needs weston")
        missing = tools_missing()
        if missing:
            self.skipTest(f"needs {missing}")
        if not os.path.exists(FAKETIME_LIB):
            self.skipTest("needs faketime")
        self.dir = tempfile.mkdtemp(prefix="giudizio-wayland-")
        self.keep_dir = False
        self.addCleanup(lambda: self.keep_dir or shutil.rmtree(self.dir, ignore_errors=True))
        self.x = XServer(*self.SCREEN).start()
        self.addCleanup(self.x.stop)
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        socket = "giudizio-%d" % os.getpid()
        self.compositor = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=%d" % (self.OUTPUT[0] // 2),
             "--height=%d" % (self.OUTPUT[1] // 2), "--scale=2", "--shell=kiosk-shell.so", "--socket=" + socket,
             "--no-config", "--idle-time=0", "--log=" + os.path.join(self.dir, "weston.log")],
            env=self.x.env({"XDG_RUNTIME_DIR": runtime}), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.end_compositor)
        deadline = time.time() + 300
        while True:
            # Its output's window (xdotool does not find it by name).
            tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.x.env(), capture_output=True,
                                  text=True, timeout=60).stdout
            found = re.findall(r"(0x[0-9a-f]+) \"Weston Compositor", tree)
            if found:
                self.window = int(found[0], 16)
                break
            if time.time() > deadline or self.compositor.poll() is not None:
                with open(os.path.join(self.dir, "weston.log"), encoding="utf-8", errors="replace") as log:
                    self.fail("weston did not start: " + log.read()[-2000:])
            time.sleep(0.05)
        deadline = time.time() + 300
        while not os.path.exists(os.path.join(runtime, socket)):
            self.assertLess(time.time(), deadline, "weston made no socket")
            time.sleep(0.05)
        self.park_pointer()
        self.stderr_path = os.path.join(self.dir, "stderr")
        self.stderr = open(self.stderr_path, "wb")
        self.addCleanup(self.stderr.close)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update({**FROZEN_CLOCK, **NO_LEAK_CHECK, "SDL_AUDIODRIVER": "dummy", "XDG_RUNTIME_DIR": runtime,
                    "WAYLAND_DISPLAY": socket})
        self.program = subprocess.Popen([GIUDIZIO, "--window"], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.addCleanup(self.end_program)
        self.x.focus(self.window)
        self.keys = []

    def park_pointer(self):
        # Weston always draws its pointer: into the output's last pixel, in
        # the picture's black border, which screenshot() leaves out. A motion
        # that reaches weston before its output listens leaves the pointer at
        # the top left, over the picture, so it is parked again before every
        # screenshot.
        self.x.xdotool("mousemove", "--sync", str(self.OUTPUT[0] - 1), str(self.OUTPUT[1] - 1))
        self.x.xdotool("mousemove", "--sync", str(self.SCREEN[0] - 10), str(self.SCREEN[1] - 10))

    def screenshot(self):
        self.park_pointer()
        # The border's bottom right corner (the picture ends 30 pixels above
        # and 40 to the left of it) as black, whatever of the pointer is there.
        width, height, shot = self.x.screenshot(self.window)
        pixels = bytearray(shot)
        for y in range(height - 30, height):
            pixels[(y * width + width - 40) * 3 : (y + 1) * width * 3] = bytes(40 * 3)
        return width, height, bytes(pixels)

    def end_compositor(self):
        if self.compositor.poll() is None:
            self.compositor.terminate()
            try:
                self.compositor.wait(5)
            except subprocess.TimeoutExpired:
                self.compositor.kill()
                self.compositor.wait()

    def test_real_pixels_then_a_lost_display(self):
        self.assertEqual(self.x.geometry(self.window), self.OUTPUT)
        # Mesa's software GL draws each of the title's frames here (slowly
        # in a sanitizer build).
        self.expect_picture("the credit at three times", timeout=300)
        self.press("space")
        self.expect_picture("the presentation, by a key through the compositor")
        self.end_compositor()
        status, stderr = self.wait_exit()
        self.assertEqual(status, 1, stderr)
        self.assertEqual(stderr.splitlines()[-1], "giudizio: il collegamento con lo schermo grafico si è interrotto.")
        self.assertEqual(stderr.count("giudizio:"), 1, stderr)


class NoWindowToOpen(unittest.TestCase):
    """Asked for a window where none can open: one line, status 2."""

    def run_without_display(self, args, display):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(NO_LEAK_CHECK)
        if display:
            env["DISPLAY"] = display
        return subprocess.run([GIUDIZIO, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=300)

    def test_refusals(self):
        cases = [
            ("--window without a display", ["--window"], None, "giudizio: non c'è uno schermo grafico"),
            ("no terminal, a display that does not answer", [], ":9999",
             "giudizio: non riesco ad aprire la finestra sullo schermo grafico «:9999»: controlla"),
        ]
        for name, args, display, message in cases:
            with self.subTest(name):
                done = self.run_without_display(args, display)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertTrue(done.stderr.startswith(message), done.stderr)
                self.assertEqual(len(done.stderr.strip().split("\n")), 1, done.stderr)
                self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main()
