"""Run a program in a real terminal (tmux) and look at it as a person would.

Each TerminalSession starts its own tmux server (a socket of its own) with one
detached window of exactly the given size (80 x 25 by default), no status
line, the given TERM and LANG, and runs the program there through a small
shell wrapper that records, once the program has ended, its exit status and
the terminal settings (`stty -a`) of the pane, then keeps the pane alive so
that its screen, cursor and mode flags can still be read.

Typical use::

    from harness import TerminalSession

    with TerminalSession([program, "--log=/tmp/k"], term="tmux-256color") as t:
        t.wait_for_text("Tasti:")
        t.send_keys("a", "Enter", "F1")
        rows = t.capture()                 # 25 strings of 80 characters
        cells = t.capture_cells()          # the same with colours
        t.send_keys("Escape")              # waits 100 ms after an Esc
        t.signal(signal.SIGTERM)
        result = t.wait_exit()             # ExitResult(status=143, ...)
        assert result.cooked and result.cursor_visible and not result.alternate_screen

Keys for send_keys are tmux key names: letters and signs as themselves,
"Enter", "Escape", "BSpace", "Tab", "BTab", "Up", "Down", "Left", "Right",
"Home", "End", "PPage", "NPage", "IC", "DC", "F1" to "F12", "C-a" (Ctrl),
"M-a" (Alt). send_text sends text literally (UTF-8), send_bytes raw bytes.

Everything here uses the Python 3 standard library and the tmux command.
"""

import fcntl
import itertools
import os
import re
import shlex
import shutil
import signal as signals
import struct
import subprocess
import tempfile
import termios
import time
from dataclasses import dataclass, field
from typing import Callable, Dict, Iterable, List, Optional, Sequence

from harness.clock import FAKETIME_LIB, clear_stale_faketime

# The terminal's colour numbers (ANSI order) to the PC's (1 blue, 4 red, 6 brown).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
# The PC's colour numbers to the terminal's.
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]

# How long to leave after an Esc, so that the next key is not read as Alt+key.
ESCAPE_GAP_S = 0.1

# No wait gives up sooner than this. The timeouts the tests name are what the
# program takes on an idle machine, with room; under the sanitizer, with the
# whole suite running beside it, it takes several times more. A wait ends as
# soon as its condition holds: only a failing test waits the whole time.
LEAST_TIMEOUT_S = 180.0

# Once the program has ended nothing new comes: a wait then gives up after
# this long, time enough for tmux to show the last of what the program wrote.
AFTER_END_S = 2.0

# Numbers the sessions of this process (next() on it is safe across threads).
_counter = itertools.count(1)


@dataclass
class Cell:
    """One cell of the pane: its character and how it is drawn.

    fg and bg are the terminal's colour numbers (0-255) or None for the
    terminal's default colour; bold and reverse are the attributes.
    """

    char: str = " "
    fg: Optional[int] = None
    bg: Optional[int] = None
    bold: bool = False
    reverse: bool = False

    def pc_foreground(self) -> Optional[int]:
        """The PC colour (0-15) the character shows in: the terminal's colour
        mapped back, with bold adding 8 to a dim colour as on an 8-colour
        terminal. None for the default colour."""
        fg, bg = (self.bg, self.fg) if self.reverse else (self.fg, self.bg)
        if fg is None or fg > 15:
            return None
        pc = ANSI_TO_PC[fg]
        if self.bold and pc < 8:
            pc += 8
        return pc

    def pc_background(self) -> Optional[int]:
        """The PC colour (0-15) of the cell's background, None for the default."""
        bg = self.fg if self.reverse else self.bg
        if bg is None or bg > 15:
            return None
        return ANSI_TO_PC[bg]


@dataclass
class ExitResult:
    """How the program ended and what it left behind in the pane."""

    status: int  # as a shell sees it: 128 + n after signal n
    stty: str  # `stty -a` of the pane right after the end
    alternate_screen: bool  # tmux's alternate_on
    cursor_visible: bool  # tmux's cursor_flag
    keypad_mode: bool  # tmux's keypad_flag (application keypad left on)
    stderr: str  # what the program wrote to standard error
    screen: List[str] = field(default_factory=list)  # the pane after the end

    @property
    def cooked(self) -> bool:
        """True when the terminal is back in cooked mode: icanon, echo, isig."""
        words = set(self.stty.split())
        return {"icanon", "echo", "isig"} <= words


class TerminalSession:
    """A program running in a detached tmux window of its own."""

    def __init__(
        self,
        argv: Sequence[str],
        *,
        term: Optional[str] = "tmux-256color",
        lang: str = "C.UTF-8",
        width: int = 80,
        height: int = 25,
        env: Optional[Dict[str, str]] = None,
        unset_env: Iterable[str] = (),
        stdin_path: Optional[str] = None,
        stdout_path: Optional[str] = None,
        stderr_to_pane: bool = False,
        cwd: Optional[str] = None,
    ):
        """argv: the program and its arguments. term: TERM for the program (None
        to unset it). lang: LANG (LC_ALL is unset). env: more variables.
        stdin_path / stdout_path: redirect the program's standard input or
        output from or to a file instead of the terminal. Standard error goes
        to a file (ExitResult.stderr, stderr_text()) unless stderr_to_pane."""
        number = next(_counter)
        self.argv = list(argv)
        self.width = width
        self.height = height
        self.dir = tempfile.mkdtemp(prefix="giudizio-e2e-")
        self.socket = f"giudizio-e2e-{os.getpid()}-{number}"
        self.status_file = os.path.join(self.dir, "status")
        self.stty_file = os.path.join(self.dir, "stty")
        self.stderr_file = os.path.join(self.dir, "stderr")
        self.bell_file = os.path.join(self.dir, "bells")
        self._started = False
        self._result: Optional[ExitResult] = None

        # No teacher's words file unless a test gives one.
        environment = {"LANG": lang, "GIUDIZIO_WORDS": ""}
        environment.update(env or {})
        self._command_env = environment
        command = []
        if FAKETIME_LIB in environment.get("LD_PRELOAD", ""):
            # libfaketime's shared memory is named by the process id, and one
            # left by a process killed in a test running beside this one makes
            # a program given the same id fail to start: the process that
            # becomes the program removes those of its own id first.
            command += ["sh", "-c", 'rm -f /dev/shm/faketime_shm_$$ /dev/shm/sem.faketime_sem_$$; exec "$@"', "sh"]
        command += ["env", "-u", "LC_ALL"]
        # The terminal running the tests may claim 24-bit colour; the
        # program's colours are then no longer the numbered ones the tests
        # read. Only a test that sets it says so.
        if "COLORTERM" not in environment:
            command += ["-u", "COLORTERM"]
        for name in unset_env:
            command += ["-u", name]
        if term is None:
            command += ["-u", "TERM"]
        else:
            environment["TERM"] = term
        command += [f"{k}={v}" for k, v in environment.items()]
        command += self.argv
        redirections = ""
        if stdin_path:
            redirections += " <" + shlex.quote(stdin_path)
        if stdout_path:
            redirections += " >" + shlex.quote(stdout_path)
        if not stderr_to_pane:
            redirections += " 2>" + shlex.quote(self.stderr_file)
        # The wrapper: run, then record the status and the pane's settings,
        # then stay so that the pane can still be read.
        script = (
            f'"$@"{redirections}; s=$?; stty -a >{shlex.quote(self.stty_file)} 2>&1; '
            f"echo $s >{shlex.quote(self.status_file)}.tmp; "
            f"mv {shlex.quote(self.status_file)}.tmp {shlex.quote(self.status_file)}; exec sleep 100000"
        )
        self._command = ["sh", "-c", script, "sh"] + command
        self._cwd = cwd
        self._config = os.path.join(self.dir, "tmux.conf")
        with open(self._config, "w") as f:
            f.write("set -g status off\n")
            f.write(f'set -g default-terminal "{term or "tmux-256color"}"\n')
            f.write("set -g remain-on-exit on\n")
            f.write("set -g history-limit 100\n")
            f.write("set -g monitor-bell on\n")
            f.write("set -g bell-action any\n")
            f.write("set -g visual-bell off\n")
            f.write(f"set -g default-size {width}x{height}\n")
            f.write(f"set-hook -g alert-bell 'run-shell \"echo bell >> {self.bell_file}\"'\n")

    # -- lifecycle -------------------------------------------------------

    def start(self) -> "TerminalSession":
        """Starts the tmux server and the program."""
        if FAKETIME_LIB in self._command_env.get("LD_PRELOAD", ""):
            clear_stale_faketime()
        self._tmux(
            "-f", self._config, "new-session", "-d", "-s", "main", "-x", str(self.width),
            "-y", str(self.height), *(["-c", self._cwd] if self._cwd else []), "--", *self._command,
        )
        self._started = True
        return self

    def close(self) -> None:
        """Ends the tmux server (and whatever still runs in it)."""
        if self._started:
            subprocess.run(self._tmux_argv("kill-server"), capture_output=True)
            self._started = False
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self) -> "TerminalSession":
        return self.start()

    def __exit__(self, *exc) -> None:
        self.close()

    # -- input -----------------------------------------------------------

    def send_keys(self, *keys: str) -> None:
        """Sends tmux key names, one after the other. After an Esc it waits
        ESCAPE_GAP_S, so that the next key is not read as Alt+key."""
        batch: List[str] = []
        for key in keys:
            batch.append(key)
            if key in ("Escape", "C-["):
                self._tmux("send-keys", "-t", "main", *batch)
                batch = []
                time.sleep(ESCAPE_GAP_S)
        if batch:
            self._tmux("send-keys", "-t", "main", *batch)

    def send_text(self, text: str) -> None:
        """Sends text literally, as UTF-8 (no key names)."""
        self._tmux("send-keys", "-t", "main", "-l", text)

    def send_bytes(self, data: bytes) -> None:
        """Sends raw bytes as they are (invalid UTF-8 included)."""
        if data:
            self._tmux("send-keys", "-t", "main", "-H", *[f"{b:02x}" for b in data])
            if data.endswith(b"\x1b"):
                time.sleep(ESCAPE_GAP_S)

    def input_waiting(self) -> int:
        """The bytes typed into the pane that no program has read yet."""
        fd = os.open(self.display("#{pane_tty}"), os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
        finally:
            os.close(fd)

    def wait_input_read(self, timeout: float = 5.0) -> None:
        """Waits until the program has read every key typed so far. On a busy
        machine it may not have run since: what follows (a resize, a signal)
        would otherwise come before it has read them. Each look asks the tmux
        server first, so keys it is still writing to the pane are not missed."""
        self.wait_until(lambda: self.input_waiting() == 0, timeout, "the program to read the keys typed")

    def resize(self, width: int, height: int) -> None:
        """Changes the size of the window (the program gets SIGWINCH)."""
        self._tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    def program_pid(self, timeout: float = 5.0) -> int:
        """The process id of the program (the child of the wrapper shell)."""
        shell = int(self.display("#{pane_pid}"))
        deadline = time.monotonic() + max(timeout, LEAST_TIMEOUT_S)
        while time.monotonic() < deadline:
            if not self.running():
                raise AssertionError(f"the program is not running{self._ending()}")
            try:
                with open(f"/proc/{shell}/task/{shell}/children") as f:
                    children = f.read().split()
            except OSError:
                children = []
            if children:
                return int(children[0])
            time.sleep(0.02)
        raise AssertionError("the program is not running")

    def signal(self, sig: int) -> None:
        """Sends a signal to the program (not to the wrapper shell)."""
        os.kill(self.program_pid(), sig)

    # -- output ----------------------------------------------------------

    def capture(self) -> List[str]:
        """The pane as rows of text, each exactly as wide as the pane."""
        text = self._tmux("capture-pane", "-p", "-N", "-t", "main")
        rows = text.split("\n")[: self.height]
        rows += [""] * (self.height - len(rows))
        return [r.ljust(self.width)[: self.width] for r in rows]

    def capture_cells(self) -> List[List[Cell]]:
        """The pane as rows of cells with their colours and attributes."""
        text = self._tmux("capture-pane", "-p", "-N", "-e", "-t", "main")
        # tmux writes only the changes of attributes, carried from row to row.
        state = Cell()
        rows = [parse_sgr_line(line, state) for line in text.split("\n")[: self.height]]
        rows += [[] for _ in range(self.height - len(rows))]
        return [(r + [Cell() for _ in range(self.width)])[: self.width] for r in rows]

    def screen_text(self) -> str:
        """The pane as one text, rows joined by line ends."""
        return "\n".join(self.capture())

    def wait_until(self, predicate: Callable[[], bool], timeout: float = 5.0, what: str = "condition") -> None:
        """Polls predicate every 30 ms until it is true; fails with the screen
        after LEAST_TIMEOUT_S at the earliest, or AFTER_END_S after the
        program has ended."""
        deadline = time.monotonic() + max(timeout, LEAST_TIMEOUT_S)
        while True:
            if predicate():
                return
            now = time.monotonic()
            if not self.running():
                deadline = min(deadline, now + AFTER_END_S)
            if now > deadline:
                raise AssertionError(f"timed out waiting for {what}{self._ending()}; the pane shows:\n{self.screen_text()}")
            time.sleep(0.03)

    def _ending(self) -> str:
        """How the program ended, for a failed wait's message; "" while it runs."""
        if not os.path.exists(self.status_file):
            return ""
        with open(self.status_file) as f:
            status = f.read().strip()
        return f" (the program has ended with status {status}: {self.stderr_text().strip()!r})"

    def wait_for_text(self, text: str, timeout: float = 5.0) -> List[str]:
        """Waits until the pane shows text somewhere; returns the rows."""
        self.wait_until(lambda: text in self.screen_text(), timeout, repr(text))
        return self.capture()

    def bell_count(self) -> int:
        """How many bells tmux has seen from the program so far."""
        try:
            with open(self.bell_file) as f:
                return len(f.read().split())
        except OSError:
            return 0

    def display(self, fmt: str) -> str:
        """A tmux format of the pane, e.g. "#{cursor_flag}"."""
        return self._tmux("display-message", "-p", "-t", "main", fmt).strip()

    def stderr_text(self) -> str:
        """What the program has written to standard error so far."""
        try:
            with open(self.stderr_file, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    # -- the end ---------------------------------------------------------

    def running(self) -> bool:
        """True while the program has not ended."""
        return not os.path.exists(self.status_file)

    def wait_exit(self, timeout: float = 10.0) -> ExitResult:
        """Waits for the program to end; returns its status and what it left."""
        if self._result is not None:
            return self._result
        deadline = time.monotonic() + max(timeout, LEAST_TIMEOUT_S)
        while self.running():
            if time.monotonic() > deadline:
                raise AssertionError(f"the program did not end; the pane shows:\n{self.screen_text()}")
            time.sleep(0.03)
        with open(self.status_file) as f:
            status = int(f.read().strip())
        with open(self.stty_file) as f:
            stty = f.read()
        self._result = ExitResult(
            status=status,
            stty=stty,
            alternate_screen=self.display("#{alternate_on}") == "1",
            cursor_visible=self.display("#{cursor_flag}") == "1",
            keypad_mode=self.display("#{keypad_flag}") == "1",
            stderr=self.stderr_text(),
            screen=self.capture(),
        )
        return self._result

    # -- tmux ------------------------------------------------------------

    def _tmux_argv(self, *args: str) -> List[str]:
        return ["tmux", "-u", "-L", self.socket, *args]

    def _tmux(self, *args: str) -> str:
        env = dict(os.environ)
        env["LANG"] = "C.UTF-8"
        env.pop("LC_ALL", None)
        env.pop("TMUX", None)
        done = subprocess.run(self._tmux_argv(*args), capture_output=True, env=env)
        if done.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode("utf-8", errors="replace")


class ShellSession(TerminalSession):
    """An interactive shell (bash, job control on) in a tmux window, to run a
    program as a user types it: its signal keys reach the program's process
    group only, Ctrl+Z stops it as a job, and `fg` brings it back. The status
    of every command (148 for a job stopped by Ctrl+Z) is recorded at each
    prompt; statuses() reads them."""

    def __init__(self, **kwargs):
        self.statuses_file = None
        super().__init__(["bash", "--norc", "--noprofile", "-i"], stderr_to_pane=True, **kwargs)
        self.statuses_file = os.path.join(self.dir, "statuses")
        self._shell_env = {
            "PS1": "$ ",
            "PROMPT_COMMAND": f"echo $? >>{shlex.quote(self.statuses_file)}",
            "HISTFILE": "/dev/null",
        }
        # The shell's variables go into its command line, before the program.
        at = self._command.index("bash")
        self._command[at:at] = [f"{k}={v}" for k, v in self._shell_env.items()]

    def statuses(self) -> List[int]:
        """The status of each command so far, the first prompt's 0 left out."""
        try:
            with open(self.statuses_file) as f:
                return [int(v) for v in f.read().split()][1:]
        except OSError:
            return []

    def wait_for_prompt(self, count: int, timeout: float = 10.0) -> None:
        """Waits until count commands have ended (or stopped)."""
        self.wait_until(lambda: len(self.statuses()) >= count, timeout, f"{count} commands ended")

    def run(self, command_line: str) -> None:
        """Types a command line and Enter once the first prompt is there."""
        self.wait_until(lambda: os.path.exists(self.statuses_file), 10, "the shell's prompt")
        self.send_text(command_line)
        self.send_keys("Enter")


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_sgr_line(line: str, state: Optional[Cell] = None) -> List[Cell]:
    """Parses one line of `capture-pane -e` into cells (SGR sequences applied).
    state: the attributes in force at the start of the line, updated in place
    (capture-pane carries them over from the line before)."""
    cells: List[Cell] = []
    if state is None:
        state = Cell()
    pos = 0
    while pos < len(line):
        match = _SGR.match(line, pos)
        if match:
            _apply_sgr(state, match.group(1))
            pos = match.end()
            continue
        if line[pos] == "\x1b":  # another escape (e.g. a hyperlink): skip it
            end = line.find("\x1b\\", pos + 1)
            pos = len(line) if end < 0 else end + 2
            continue
        cells.append(Cell(line[pos], state.fg, state.bg, state.bold, state.reverse))
        pos += 1
    return cells


def _apply_sgr(state: Cell, params: str) -> None:
    values = [int(v) if v else 0 for v in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(values):
        v = values[i]
        if v == 0:
            state.fg = state.bg = None
            state.bold = state.reverse = False
        elif v == 1:
            state.bold = True
        elif v == 22:
            state.bold = False
        elif v == 7:
            state.reverse = True
        elif v == 27:
            state.reverse = False
        elif 30 <= v <= 37:
            state.fg = v - 30
        elif 90 <= v <= 97:
            state.fg = v - 90 + 8
        elif v == 39:
            state.fg = None
        elif 40 <= v <= 47:
            state.bg = v - 40
        elif 100 <= v <= 107:
            state.bg = v - 100 + 8
        elif v == 49:
            state.bg = None
        elif v in (38, 48) and i + 1 < len(values):
            if values[i + 1] == 5 and i + 2 < len(values):
                colour = values[i + 2]
                i += 2
            elif values[i + 1] == 2 and i + 4 < len(values):
                colour = 16  # a true colour: none of the 16
                i += 4
            else:
                colour = None
            if v == 38:
                state.fg = colour
            else:
                state.bg = colour
        i += 1


def signal_name(status: int) -> str:
    """"SIGTERM" for 143 and so on; the status itself for a plain exit."""
    if status > 128:
        try:
            return signals.Signals(status - 128).name
        except ValueError:
            pass
    return str(status)
