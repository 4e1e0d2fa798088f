"""The terminal front-end with kitty's keyboard protocol, in kitty under
Xvfb: term_probe logs its keys. Where the terminal reports keys
unambiguously, Esc acts at once and Esc followed at once by a letter is two
keys, not Alt+letter; Ctrl+letter keys keep their codes; the interrupt key
still ends the run with 130; the suspend key gives the keyboard back and
`fg` takes it again; and the terminal's keyboard is back in its
legacy mode afterwards (its flags read 0). Skipped where kitty, Xvfb or
xdotool is missing.
Environment: TERM_PROBE (the probe).
"""

import fcntl
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))

from harness.x11 import XServer  # noqa: E402

PROBE = os.environ.get("TERM_PROBE", os.path.join(os.path.dirname(__file__), "../../../build/term_probe"))

KITTY = ("kitty", "-o", "remember_window_size=no", "-o", "initial_window_width=80c", "-o",
         "initial_window_height=25c")

# Run in the same window after the probe: asks the terminal for its keyboard
# flags (CSI ? u) on the main screen and on the alternate one (each has its
# own) and writes the numbers it answers, or "none".
FLAGS_QUERY = r"""
import os, re, select, sys, termios, tty
fd = sys.stdin.fileno()
saved = termios.tcgetattr(fd)
tty.setraw(fd)
os.write(1, b"\x1b[?u\x1b[?1049h\x1b[?u\x1b[?1049l\x1b[c")
got = b""
while not got.endswith(b"c"):
    if not select.select([fd], [], [], 5)[0]:
        break
    got += os.read(fd, 100)
termios.tcsetattr(fd, termios.TCSANOW, saved)
flags = [m.decode() for m in re.findall(rb"\x1b\[\?(\d+)u", got)]
open(sys.argv[1], "w").write(" ".join(flags) or "none")
"""


@unittest.skipUnless(XServer.available("kitty"), "needs kitty, Xvfb and xdotool")
class KittyKeyReports(unittest.TestCase):
    def start(self, *probe_args):
        self.dir = tempfile.mkdtemp(prefix="giudizio-kitty-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.log = os.path.join(self.dir, "keys")
        self.status = os.path.join(self.dir, "status")
        self.flags = os.path.join(self.dir, "flags")
        query = os.path.join(self.dir, "query.py")
        with open(query, "w") as f:
            f.write(FLAGS_QUERY)
        # The shell outlives the interrupt key (a trap, which the probe does
        # not inherit as an ignored signal) to record the status and ask.
        probe = " ".join(shlex.quote(a) for a in (PROBE, f"--log={self.log}", *probe_args))
        script = (f"trap true INT; {probe}; echo $? >{shlex.quote(self.status)}; "
                  f"{shlex.quote(sys.executable)} {shlex.quote(query)} {shlex.quote(self.flags)}; sleep 60")
        self.x = XServer(env={"LIBGL_ALWAYS_SOFTWARE": "1"})
        self.x.__enter__()
        self.addCleanup(self.x.__exit__)
        self.kitty_log = open(os.path.join(self.dir, "kitty.log"), "wb")
        self.addCleanup(self.kitty_log.close)
        self.kitty = subprocess.Popen([*KITTY, "-e", "sh", "-c", script], env=self.x.env, stdout=self.kitty_log,
                                      stderr=subprocess.STDOUT)
        self.addCleanup(self.stop_kitty)

    def start_shell(self):
        """kitty with an interactive shell (job control on) instead of the
        probe; statuses() reads the status of each command."""
        self.dir = tempfile.mkdtemp(prefix="giudizio-kitty-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.log = os.path.join(self.dir, "keys")
        self.flags = os.path.join(self.dir, "flags")
        self.statuses_file = os.path.join(self.dir, "statuses")
        self.query = os.path.join(self.dir, "query.py")
        with open(self.query, "w") as f:
            f.write(FLAGS_QUERY)
        self.x = XServer(env={"LIBGL_ALWAYS_SOFTWARE": "1"})
        self.x.__enter__()
        self.addCleanup(self.x.__exit__)
        shell = ["env", "PS1=$ ", f"PROMPT_COMMAND=echo $? >>{shlex.quote(self.statuses_file)}", "HISTFILE=/dev/null",
                 "bash", "--norc", "--noprofile", "-i"]
        self.kitty = subprocess.Popen([*KITTY, "-e", *shell], env=self.x.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.STDOUT)
        self.addCleanup(self.stop_kitty)
        self.wait_for("the shell", lambda: self.read(self.statuses_file) is not None)

    def statuses(self):
        return [int(v) for v in (self.read(self.statuses_file) or "").split()][1:]

    def type_line(self, line):
        self.x.focus("kitty")
        subprocess.run(["xdotool", "type", "--delay", "5", line + "\n"], env=self.x.env, check=True, timeout=30)

    def stop_kitty(self):
        self.kitty.terminate()
        try:
            self.kitty.wait(5)
        except subprocess.TimeoutExpired:
            self.kitty.kill()

    def read(self, path):
        try:
            with open(path) as f:
                return f.read()
        except OSError:
            return None

    def keys(self):
        lines = (self.read(self.log) or "").split("\n")[:-1]
        return [line for line in lines if line not in ("ready", "graphics", "pausing")]

    def wait_for(self, what, condition, timeout=300):
        deadline = time.time() + timeout
        while not condition():
            self.assertLess(time.time(), deadline, f"timed out waiting for {what}; keys: {self.keys()}")
            time.sleep(0.05)

    def wait_ready(self):
        self.wait_for("the probe", lambda: "ready" in (self.read(self.log) or "").split("\n"))

    def running_probe(self):
        """The process id of this test's probe (its --log names it), or None."""
        arg = f"--log={self.log}".encode()
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    if arg in f.read().split(b"\0"):
                        return int(entry)
            except (OSError, ValueError):
                continue
        return None

    def probe_pid(self):
        pid = self.running_probe()
        if pid is None:
            self.fail("the probe is not running")
        return pid

    def start_probe_in_shell(self):
        """Types the probe's command line at the shell's prompt. On a busy
        machine kitty can drop the keys of a line typed while it is still
        starting, so the line is typed again (over whatever of it arrived)
        until the probe runs."""
        line = f"{shlex.quote(PROBE)} --log={shlex.quote(self.log)}"
        for _ in range(3):
            self.x.type_keys("kitty", "ctrl+u")
            self.type_line(line)
            deadline = time.time() + 20
            while time.time() < deadline:
                if self.running_probe() is not None:
                    return
                time.sleep(0.05)
        self.fail("the probe did not start from the shell's prompt")

    def took_terminal_again(self, pid):
        """Whether the probe, continued, has taken its terminal back and
        waits for keys: it sleeps (not stopped, not running), its terminal
        is out of canonical mode, and kitty has read all it wrote (the key
        reports' mode included)."""
        with open(f"/proc/{pid}/stat") as f:
            if f.read().rsplit(")", 1)[1].split()[0] != "S":
                return False
        tty = os.open(f"/proc/{pid}/fd/0", os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            if termios.tcgetattr(tty)[3] & termios.ICANON:
                return False
            return struct.unpack("i", fcntl.ioctl(tty, termios.TIOCOUTQ, b"\0" * 4))[0] == 0
        finally:
            os.close(tty)

    def test_escape_at_once_and_ctrl_keys(self):
        self.start()
        self.wait_ready()
        # Esc and a letter at once, as fast as xdotool types: two keys.
        self.x.type_keys("kitty", "Escape", "x", delay_ms=0)
        self.wait_for("two keys", lambda: len(self.keys()) >= 2)
        self.x.type_keys("kitty", "Escape", "Escape", "ctrl+a", "ctrl+b", "ctrl+d", "alt+a", delay_ms=0)
        self.wait_for("six more keys", lambda: len(self.keys()) >= 8)
        self.assertEqual(self.keys(), ["poll 27", "poll 120", "poll 27", "poll 27", "poll 1", "poll 2", "poll 4",
                                       "poll 0 30"])
        # The interrupt key, reported by the terminal, is still the break.
        self.x.type_keys("kitty", "ctrl+c")
        self.wait_for("the end", lambda: self.read(self.flags) is not None)
        self.assertEqual(self.read(self.status).strip(), "130")
        self.assertEqual(self.read(self.flags), "0 0", "the keyboard's flags after the run, main and alternate screen")

    def test_every_way_out_gives_the_keyboard_back(self):
        for how, status in [("normal", "0"), ("fatal", "1"), ("segv", str(128 + 11))]:
            with self.subTest(how):
                self.start("--end-key=q", f"--end={how}")
                self.wait_ready()
                self.x.type_keys("kitty", "q")
                self.wait_for("the end", lambda: self.read(self.flags) is not None)
                self.assertEqual(self.read(self.status).strip(), status)
                self.assertEqual(self.read(self.flags), "0 0", f"{how}: the keyboard's flags after the run")
                self.doCleanups()

    def test_suspend_gives_the_keyboard_back_and_continue_takes_it_again(self):
        self.start_shell()
        self.start_probe_in_shell()
        self.wait_ready()
        probe = self.probe_pid()
        self.x.type_keys("kitty", "ctrl+z")
        self.wait_for("the job stopped", lambda: self.statuses() == [148])
        self.type_line(f"{shlex.quote(sys.executable)} {shlex.quote(self.query)} {shlex.quote(self.flags)}")
        self.wait_for("the flags", lambda: self.read(self.flags) is not None)
        self.assertEqual(self.read(self.flags), "0 0", "the keyboard's flags while the program is stopped")
        self.type_line("fg")
        self.wait_for("the program to take the terminal again", lambda: self.took_terminal_again(probe))
        self.x.type_keys("kitty", "Escape", "x", delay_ms=0)
        self.wait_for("two keys", lambda: len(self.keys()) >= 2)
        self.assertEqual(self.keys(), ["poll 27", "poll 120"], "key reports on again after fg")
        self.x.type_keys("kitty", "ctrl+c")
        self.wait_for("the end", lambda: len(self.statuses()) >= 3)
        self.assertEqual(self.statuses(), [148, 0, 130])



if __name__ == "__main__":
    unittest.main()
