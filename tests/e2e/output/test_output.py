"""What build/giudizio writes to the terminal, as a user sees it: every
whole terminal type the system describes (tmux's language) shows exactly the
golden screen and every building block is refused at once, the
notice of a terminal too small leaves nothing stale behind, a larger
terminal shows the screen in its middle.

Environment: GIUDIZIO (the binary), GOLDEN_DIR (tests/golden).
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness import FAKETIME_LIB, FROZEN_CLOCK, TerminalSession  # noqa: E402
from harness.x11 import XServer  # noqa: E402
from harness.xserver import once_the_terminal_answers  # noqa: E402
from harness.program import reach_first_judgment, read_golden, screen_differences  # noqa: E402

HERE = os.path.dirname(__file__)
GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(HERE, "../../../build/giudizio"))
FAMILIES = ("vt", "wsvt", "linux", "screen", "tmux", "xterm", "rxvt", "putty")


def described_types():
    """Every terminal type of those families that the system's terminfo has."""
    listed = subprocess.run(["toe", "-a"], capture_output=True, text=True).stdout.split("\n")
    names = {line.split()[0] for line in listed if line.strip()}
    return sorted(n for n in names if n.startswith(FAMILIES))


def description(term, env=None):
    """term's capabilities as infocmp lists them, one per line: name=value,
    name#number or name."""
    listed = subprocess.run(["infocmp", "-1", term], capture_output=True, text=True, check=True,
                            env=dict(os.environ, **(env or {}))).stdout
    return [line.strip().rstrip(",") for line in listed.split("\n") if line.startswith("\t")]


def capability_names(lines):
    return {re.split("[=#]", line, maxsplit=1)[0] for line in lines}


def describes_a_whole_terminal(term, env=None):
    """Whether term's description is of a terminal the program can use: one
    that addresses the cursor (cup) and is neither generic (gn) nor hard copy
    (hc). The others are building blocks that other descriptions use, such as
    linux+decid or vt100+enq."""
    names = capability_names(description(term, env))
    return "cup" in names and not {"gn", "hc"} & names


# A description of a VT132, whose insert mode is the other way round from the
# VT100's (smir \E[4l): tmux is no VT132.
NOT_TMUX = {"vt132"}
# What cannot change the screen of these tests: the keys a terminal sends (the
# tests type none that differ), its printer and its status line.
UNSEEN = re.compile(r"k|mc\d|mc5i$|hs$|ts$|fs$|tsl$|fsl$|dsl$|ws$")


def shown_by_tmux(term):
    """Whether tmux speaks the language of the whole terminal term: it moves
    the cursor as tmux does (not the VT52's ESC Y, not an 8-bit CSI, not one
    row lower below a status line of its own)."""
    moved = subprocess.run(["tput", "-T", term, "cup", "4", "9"], capture_output=True).stdout
    return term not in NOT_TMUX and moved == b"\x1b[5;10H"


def one_of_each_screen(terms):
    """One type for each set of the capabilities that can change what is shown:
    types that differ only in their keys show the same screen."""
    seen = {}
    for term in terms:
        shown = tuple(line for line in description(term) if not UNSEEN.match(line))
        seen.setdefault(shown, term)
    return sorted(seen.values())


def first_judgment_on(term):
    """None when the pane shows exactly the golden screen, else what differs."""
    expected, _ = read_golden("flow_01_first_run.txt")
    with TerminalSession([GIUDIZIO], term=term, env=FROZEN_CLOCK) as t:
        try:
            reach_first_judgment(t)
            t.wait_until(lambda: t.capture() == expected, 10, "the golden screen")
        except AssertionError as e:
            return f"TERM={term}: {e}\n{how_it_stands(t)}\n" + screen_differences(expected, t.capture())
    return None


def refused_on(term, env=None):
    """None when the program refuses the terminal at once with status 2 and
    its message, else what it did."""
    with TerminalSession([GIUDIZIO], term=term, env=env) as t:
        result = t.wait_exit()
        if result.status == 2 and f'il terminale "{term}" non sa spostare il cursore' in result.stderr:
            return None
        return f"TERM={term}: status {result.status}, {result.stderr.strip()!r}"


def how_it_stands(t):
    """Whether the program still runs, or how it ended, for a failure's report."""
    if t.running():
        return "the program is still running"
    result = t.wait_exit()
    return f"the program ended with status {result.status}: {result.stderr.strip()!r}"


@unittest.skipUnless(os.path.exists(FAKETIME_LIB), "faketime is not installed")
class TerminalTypes(unittest.TestCase):
    def test_every_described_type_shows_the_golden_screen_or_is_refused(self):
        types = described_types()
        whole = [term for term in types if describes_a_whole_terminal(term)]
        parts = [term for term in types if term not in whole]
        shown = one_of_each_screen(term for term in whole if shown_by_tmux(term))
        self.assertIn("vt100", shown)
        # The sessions mostly wait for the title's animation.
        with concurrent.futures.ThreadPoolExecutor(max_workers=16) as pool:
            failures = [f for f in pool.map(first_judgment_on, shown) if f]
            failures += [f for f in pool.map(refused_on, parts) if f]
        self.assertEqual(failures, [], "\n".join(failures))

    def test_a_building_block_is_told_from_a_whole_terminal(self):
        # A part of the kind ncurses-term has (keys, no cursor addressing),
        # compiled here so that the case is there on every machine.
        folder = tempfile.mkdtemp(prefix="giudizio-terminfo-")
        self.addCleanup(shutil.rmtree, folder, True)
        source = os.path.join(folder, "part.src")
        with open(source, "w") as f:
            f.write("giudizio+keys|keys alone,\n\tkcuu1=\\EOA, kcud1=\\EOB,\n")
        subprocess.run(["tic", "-o", folder, source], check=True, capture_output=True)
        env = {"TERMINFO": folder}
        self.assertTrue(describes_a_whole_terminal("vt100", env))
        self.assertFalse(describes_a_whole_terminal("giudizio+keys", env))
        self.assertIsNone(refused_on("giudizio+keys", env))


def notice_rows(width, height):
    """The too-small notice as the pane must show it, every other cell blank."""
    text = ("Il terminale è troppo piccolo: servono almeno 80 colonne e 25 righe "
            f"(ora {width} × {height}). Ingrandisci la finestra.")
    lines = textwrap.wrap(text, width, break_on_hyphens=False)[:height]
    return [line.ljust(width) for line in lines] + [" " * width] * (height - len(lines))


def notice_after_main_screen(term):
    """What is wrong with the notice on that terminal type, or None."""
    expected, _ = read_golden("flow_01_first_run.txt")
    problems = []
    with TerminalSession([GIUDIZIO], term=term, env=FROZEN_CLOCK) as t:
        reach_first_judgment(t)
        t.wait_until(lambda: t.capture() == expected, 10, "the golden screen")
        # Narrower: the notice and nothing else.
        t.resize(70, 25)
        try:
            t.wait_until(lambda: t.capture() == notice_rows(70, 25), 5, "the notice alone")
        except AssertionError:
            problems.append(f"TERM={term}, 70 x 25:\n" + screen_differences(notice_rows(70, 25), t.capture()))
        # Wider and lower, then back, then larger: nothing is left beyond the screen.
        t.resize(100, 20)
        t.wait_for_text("(ora 100 × 20)")
        t.resize(80, 25)
        t.wait_until(lambda: t.capture() == expected, 5, "the screen back")
        t.resize(200, 60)
        top, left = 17, 60
        try:
            t.wait_until(lambda: [r[left:left + 80] for r in t.capture()[top:top + 25]] == expected, 5, "the screen centred")
            rows = t.capture()
            stale = [(i + 1, r) for i, r in enumerate(rows)
                     if (r[:left] + r[left + 80:] if top <= i < top + 25 else r).strip()]
            if stale:
                problems.append(f"TERM={term}, 200 x 60: stale rows {stale}")
        except AssertionError as e:
            problems.append(f"TERM={term}, 200 x 60: {e}")
    return "\n".join(problems) or None


@unittest.skipUnless(os.path.exists(FAKETIME_LIB), "faketime is not installed")
class TooSmallNotice(unittest.TestCase):
    def test_nothing_stale_around_the_notice_or_the_screen(self):
        types = ["screen", "screen-256color", "tmux-256color", "xterm-256color"]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            failures = [f for f in pool.map(notice_after_main_screen, types) if f]
        self.assertEqual(failures, [], "\n".join(failures))


XTERM_ACSC = set("`afgijklmnopqrstuvwxyz{|}~ ")  # xterm's line-drawing characters (its acsc)


def shown_outside_escapes(data):
    """The characters written, each with whether it was in the alternate
    (line-drawing) set: escape sequences skipped, ESC ( 0 and ESC ( B followed."""
    out, acs, i = [], False, 0
    while i < len(data):
        b = data[i]
        if b == 0x1B and i + 2 < len(data) and data[i + 1] == ord("("):
            acs = data[i + 2] == ord("0")
            i += 3
        elif b == 0x1B and i + 1 < len(data) and data[i + 1] == ord("["):
            i += 2
            while i < len(data) and not 0x40 <= data[i] <= 0x7E:
                i += 1
            i += 1
        elif b == 0x1B and i + 1 < len(data) and data[i + 1] in b"P]_":
            end = data.find(b"\x1b\\", i)
            i = len(data) if end < 0 else end + 2
        elif b == 0x1B:
            i += 2
        else:
            if b >= 0x20:
                out.append((b, acs))
            i += 1
    return out


class XtermCharsets(unittest.TestCase):
    """xterm under Xvfb, in a locale that is not UTF-8: the program asks the
    terminal and writes what it shows. xterm's own log (-l) holds every byte
    the program wrote."""

    def setUp(self):
        if not all(shutil.which(p) for p in ("Xvfb", "xterm")):
            self.skipTest("needs Xvfb and xterm")
        self.dir = tempfile.mkdtemp(prefix="giudizio-charsets-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.xvfb = XServer()
        self.xvfb.__enter__()
        self.addCleanup(self.xvfb.__exit__)
        self.display = self.xvfb.env["DISPLAY"]

    def stop(self, process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()

    def written(self, xterm_options, env, until=b"presenta:", then_space=False, then_type=None):
        """What the program wrote in that xterm until the credit stood (and,
        then_space, until the presentation after a Space; then_type, with
        then_space, what it wrote for those keys (X key names) typed into the
        first field, which the key after the presentation opens)."""
        # A log of its own for each xterm: the last one's would already hold the credit.
        self.runs = getattr(self, "runs", 0) + 1
        log = os.path.join(self.dir, f"xterm-{self.runs}.log")
        environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("TMUX", "GIUDIZIO_GRAPHICS", "GIUDIZIO_GRAFICA", "GIUDIZIO_CHARSET")}
        environment.update(DISPLAY=self.display, **env)
        xterm = subprocess.Popen(["xterm", *xterm_options, "-geometry", "80x25", "-l", "-lf", log, "-e", GIUDIZIO],
                                 env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 300
            data = b""
            while until not in data:
                self.assertLess(time.time(), deadline, f"the program did not get to {until!r}: {data[-300:]!r}")
                time.sleep(0.3)
                if os.path.exists(log):
                    with open(log, "rb") as f:
                        data = f.read()
            if then_space:
                window = subprocess.run(["xdotool", "search", "--sync", "--class", "xterm"], env=environment,
                                        capture_output=True, text=True).stdout.split()[-1]
                subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment, capture_output=True)
                subprocess.run(["xdotool", "key", "space"], env=environment, check=True)
                while b"imparziali." not in data:
                    self.assertLess(time.time(), deadline, "the presentation did not come")
                    time.sleep(0.3)
                    with open(log, "rb") as f:
                        data = f.read()
            if then_type is not None:
                subprocess.run(["xdotool", "key", "q"], env=environment, check=True)
                # The field drops the keys typed before it opens: its marker
                # (> in ASCII) stands after the form's "Nome:".
                while b">" not in bytes(b for b, _ in shown_outside_escapes(data)).rpartition(b"Nome:")[2]:
                    self.assertLess(time.time(), deadline, "the first field did not open")
                    time.sleep(0.2)
                    with open(log, "rb") as f:
                        data = f.read()
                opened = self.quiet(log)
                # The keys come from the Italian layout's own keys: a key
                # xdotool binds for a moment may be read by a busy xterm once
                # the binding is gone.
                self.xvfb.server.keyboard_layout("it")
                subprocess.run(["xdotool", "key", "--delay", "100", *then_type], env=environment, check=True)
                # Something of each key has come before the rest is awaited.
                while len(shown_outside_escapes(data[len(opened):])) < len(then_type):
                    self.assertLess(time.time(), deadline, "the keys typed were not shown")
                    time.sleep(0.2)
                    with open(log, "rb") as f:
                        data = f.read()
                return self.quiet(log)[len(opened):]
            data = self.quiet(log)  # the last frame, whole
            # The question whether the terminal shows UTF-8 is erased at once.
            return data.replace(b"\r\xc3\xa9\x1b[6n", b"")
        finally:
            self.stop(xterm)

    def quiet(self, log, for_s=1.0):
        """The log once it has stopped growing for for_s seconds: the program
        waits for a key with its frame written whole."""
        deadline = time.time() + 300
        data, since = b"", time.time()
        while True:
            with open(log, "rb") as f:
                now = f.read()
            if now != data:
                data, since = now, time.time()
            elif time.time() - since >= for_s:
                return data
            self.assertLess(time.time(), deadline, "the program kept writing")
            time.sleep(0.1)

    def expect_line_drawing_only_from_acsc(self, data):
        shown = shown_outside_escapes(data)
        in_acs = {chr(b) for b, acs in shown if acs}
        self.assertTrue(in_acs, "no line-drawing characters")
        self.assertLessEqual(in_acs, XTERM_ACSC, "characters the line-drawing set lacks")
        # The title's texts hold no digit: a "0" is a line-drawing block
        # written without the set switched on, shown as the digit.
        self.assertNotIn(ord("0"), [b for b, acs in shown if not acs], "a block shown as the digit 0")

    def test_c_locale_in_an_8_bit_xterm_writes_latin1_and_line_pieces(self):
        # xterm +u8 in the C locale shows Latin-1: what is not ASCII comes as
        # Latin-1's printable bytes, never as UTF-8 or a C1 control.
        data = self.written(["+u8"], {"LANG": "C"})
        self.assertEqual([b for b in data if 0x80 <= b < 0xA0], [], "bytes a Latin-1 terminal cannot show")
        self.expect_line_drawing_only_from_acsc(data)

    def test_c_locale_in_an_8_bit_xterm_shows_letters_as_typed_in_latin1(self):
        if not shutil.which("xdotool"):
            self.skipTest("needs xdotool")
        # The presentation's accented letters as themselves, not as the line
        # pieces nearest their shapes.
        shown = bytes(b for b, acs in shown_outside_escapes(self.written(["+u8"], {"LANG": "C"}, then_space=True))
                      if not acs)
        for words in ("Questo è uno", "fornirà un"):
            self.assertIn(words.encode("latin-1"), shown)
        # Typed, an accented letter comes as its Latin-1 byte, which is read
        # so and shown as typed.
        typed = bytes(b for b, acs in shown_outside_escapes(self.written(["+u8"], {"LANG": "C"}, then_space=True,
                                                                  then_type=["N", "i", "c", "o", "l", "ograve"])))
        self.assertIn("Nicolò".encode("latin-1"), typed)

    def test_c_locale_in_a_utf8_xterm_writes_utf8(self):
        # xterm in UTF-8 although its locale says otherwise ("locale: false",
        # or -u8 alone still follows the locale).
        data = self.written(["-u8", "-xrm", "*locale: false"], {"LANG": "C"})
        text = data.decode("utf-8")  # fails on anything that is not UTF-8
        self.assertTrue(any("\u2580" <= ch <= "\u259f" or ch >= "\U0001fb00" for ch in text), "no block symbols")

    def test_giudizio_charset_overrides_what_the_terminal_says(self):
        data = self.written(["-u8", "-xrm", "*locale: false"], {"LANG": "C", "GIUDIZIO_CHARSET": "ascii"})
        self.assertEqual([b for b in data if b >= 0x80], [])

    def test_xterm_gets_the_pcs_exact_colours(self):
        # xterm draws 24-bit colour although it clears COLORTERM: its name
        # (XTVERSION) says so. The credit is light green, 55FF55.
        data = self.written(["-tn", "xterm-256color"], {"LANG": "C.UTF-8", "COLORTERM": ""})
        self.assertIn(b"\x1b[38;2;85;255;85m", data)
        self.assertNotIn(b"\x1b[92m", data)
        # A description of eight colours keeps the terminal's palette.
        data = self.written(["-tn", "xterm"], {"LANG": "C.UTF-8", "COLORTERM": ""})
        self.assertNotIn(b"38;2;", data)

    def test_xterm_gets_the_block_symbols_and_sextants_when_asked(self):
        # xterm leaves the sextants to its font, which mostly lacks them.
        text = self.written([], {"LANG": "C.UTF-8"}).decode("utf-8")
        self.assertTrue(any("\u2580" <= ch <= "\u259f" for ch in text), "no block symbols")
        self.assertEqual([ch for ch in text if ch >= "\U0001fb00"], [], "sextants in xterm")
        text = self.written([], {"LANG": "C.UTF-8", "GIUDIZIO_GRAPHICS": "sextants"}).decode("utf-8")
        self.assertTrue(any(ch >= "\U0001fb00" for ch in text), "no sextants although asked for")

    def test_latin1_locale_writes_latin1_and_only_pieces_the_terminal_has(self):
        if not shutil.which("localedef"):
            self.skipTest("needs localedef")
        locales = os.path.join(self.dir, "locales")
        os.makedirs(locales)
        made = subprocess.run(["localedef", "-i", "it_IT", "-f", "ISO-8859-1", os.path.join(locales, "it_IT.ISO-8859-1")],
                              capture_output=True)
        if not os.path.exists(os.path.join(locales, "it_IT.ISO-8859-1")):
            self.skipTest(f"localedef failed: {made.stderr!r}")
        env = {"LOCPATH": locales, "LANG": "it_IT.ISO-8859-1"}
        if not shutil.which("xdotool"):
            self.skipTest("needs xdotool")
        data = self.written(["+u8", "-en", "ISO-8859-1"], env, then_space=True)
        self.expect_line_drawing_only_from_acsc(data)
        self.assertIn("più".encode("latin-1"), data)  # the accents as the locale's own characters
        with self.assertRaises(UnicodeDecodeError):
            data.decode("utf-8")


class SymbolsInsideMultiplexers(unittest.TestCase):
    """tmux or screen in a terminal under Xvfb, the program inside: the
    terminal they run in is asked who it is through their passthrough, and
    its answer chooses the title's symbols; where tmux passes nothing on (its
    default), the block set. The environment claims nothing unless a case
    says so."""

    KITTY = ("kitty", "-o", "remember_window_size=no", "-o", "initial_window_width=80c", "-o",
             "initial_window_height=25c")
    XTERM = ("xterm", "-geometry", "80x25")
    CLAIMS = ("KITTY_WINDOW_ID", "KITTY_PID", "TERM_PROGRAM", "VTE_VERSION", "WT_SESSION", "TMUX", "STY")

    def tmux(self, directory, passthrough):
        """The command that runs the program in tmux, and what the pane shows."""
        config = os.path.join(directory, "tmux.conf")
        with open(config, "w") as f:
            f.write("set -g status off\n")
            f.write(f"set -g allow-passthrough {'on' if passthrough else 'off'}\n")
        tmux = ["tmux", "-L", f"giudizio-outer-{os.getpid()}-{os.path.basename(directory)}"]
        self.addCleanup(subprocess.run, [*tmux, "kill-server"], capture_output=True)

        def shown():
            return subprocess.run([*tmux, "capture-pane", "-p", "-t", "main"], capture_output=True).stdout
        return [*tmux, "-f", config, "new-session", "-s", "main", GIUDIZIO], shown

    def screen(self, directory, passthrough):
        """The command that runs the program in screen, and all it wrote."""
        config, log = os.path.join(directory, "screenrc"), os.path.join(directory, "screen.log")
        with open(config, "w") as f:
            f.write("startup_message off\nlogfile flush 0\n")
        session = f"giudizio-outer-{os.getpid()}-{os.path.basename(directory)}"
        self.addCleanup(subprocess.run, ["screen", "-S", session, "-X", "quit"], capture_output=True)

        def shown():
            try:
                with open(log, "rb") as f:
                    return f.read()
            except OSError:
                return b""
        return ["screen", "-U", "-c", config, "-L", "-Logfile", log, "-S", session, GIUDIZIO], shown

    def title_symbols(self, terminal, multiplexer, passthrough, env=None, sextants=False):
        """The symbols of the title up to the credit: (sextants, blocks). The
        symbols are chosen before the first frame; the multiplexer's copy of
        the screen is awaited for a while to show the ones expected
        (sextants: whether they are)."""
        directory = tempfile.mkdtemp(prefix="giudizio-outer-")
        self.addCleanup(shutil.rmtree, directory, True)
        run, shown = getattr(self, multiplexer)(directory, passthrough)
        command = ["env", *[f"-u{name}" for name in self.CLAIMS], *[f"{k}={v}" for k, v in (env or {}).items()], *run]
        command = once_the_terminal_answers(command)
        with XServer(env={"LIBGL_ALWAYS_SOFTWARE": "1"}) as x:
            x.env.pop("GIUDIZIO_GRAPHICS", None)
            x.env["LANG"] = "C.UTF-8"
            window = subprocess.Popen([*terminal, "-e", *command], env=x.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
            try:
                # The animation before the credit: slow in a sanitizer
                # build beside the whole suite.
                deadline = time.time() + 300
                text = ""
                while "presenta:" not in text:
                    self.assertLess(time.time(), deadline, f"the credit did not come:\n{text}")
                    time.sleep(0.3)
                    text = shown().decode("utf-8", "replace")
                time.sleep(0.3)  # the credit's frame, whole
                text = shown().decode("utf-8", "replace")
                # What the multiplexer shows can trail what the program wrote.
                settled = time.time() + 30
                while (sum(ch >= "\U0001fb00" for ch in text) > 0) != sextants and time.time() < settled:
                    time.sleep(0.3)
                    text = shown().decode("utf-8", "replace")
            finally:
                window.terminate()
                try:
                    window.wait(5)
                except subprocess.TimeoutExpired:
                    window.kill()
        return sum(ch >= "\U0001fb00" for ch in text), sum("\u2580" <= ch <= "\u259f" for ch in text)

    def test_the_outer_terminals_answer_chooses(self):
        cases = [
            ("kitty, tmux passes it on", self.KITTY, "tmux", True, None, True),
            ("kitty, tmux passes nothing on", self.KITTY, "tmux", False, None, False),
            # xterm leaves the sextants to its font: its answer outweighs
            # what the environment claims.
            ("xterm, tmux passes it on", self.XTERM, "tmux", True, {"VTE_VERSION": "7000"}, False),
            ("kitty, screen", self.KITTY, "screen", True, None, True),
            # screen's log holds every frame, those drawn before the answer
            # too: no claim to outweigh here.
            ("xterm, screen", self.XTERM, "screen", True, None, False),
        ]
        for name, terminal, multiplexer, passthrough, env, sextants in cases:
            with self.subTest(name):
                if not XServer.available(terminal[0], multiplexer):
                    self.skipTest(f"needs Xvfb, xdotool, {terminal[0]} and {multiplexer}")
                # The program asks the outer terminal once and goes on after
                # 400 ms with what it knows: on a loaded machine the answer
                # relayed by tmux or screen can come later than that, and the
                # title then rightly keeps the symbols every font has. Any run
                # whose answer came in time shows the choice.
                for _ in range(3 if sextants else 1):
                    legacy, blocks = self.title_symbols(terminal, multiplexer, passthrough, env, sextants)
                    if legacy > 0 or not sextants:
                        break
                self.assertGreater(blocks, 0, "no block symbols: the title is not there")
                if sextants:
                    self.assertGreater(legacy, 0, "no sextants where the terminal draws them")
                else:
                    self.assertEqual(legacy, 0, "sextants where the terminal may not draw them")

if __name__ == "__main__":
    unittest.main()
