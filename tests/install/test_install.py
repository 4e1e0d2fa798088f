"""giudizio installed the way a user installs it: `cmake --install` into a
temporary DESTDIR under /usr/local. The installed files are exactly the
expected ones, the installed binary runs from there with the source and
build trees out of sight and carries no path of them, the launcher is valid
and opens the window, the manual renders without a warning and names the
same options as --help, the icons are PNGs of their sizes, and the bash
completion completes options, values and file names.

Environment: CMAKE_COMMAND, BUILD_DIR, SOURCE_DIR, GIUDIZIO_VERSION, GIUDIZIO_SANITIZE.
"""

import gzip
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../e2e"))

from harness.xserver import XServer, tools_missing  # noqa: E402

CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
BUILD_DIR = os.environ["BUILD_DIR"]
SOURCE_DIR = os.environ["SOURCE_DIR"]
VERSION = os.environ["GIUDIZIO_VERSION"]
SANITIZED = os.environ.get("GIUDIZIO_SANITIZE") == "ON"
PREFIX = "/usr/local"
ICON_SIZES = [16, 32, 48, 64, 128, 256]

EXPECTED = sorted(
    [
        "bin/giudizio",
        "share/man/man6/giudizio.6.gz",
        "share/applications/giudizio.desktop",
        "share/bash-completion/completions/giudizio",
        "share/doc/giudizio/README.md",
        "share/doc/giudizio/copyright",
        "share/doc/giudizio/docs/TERMINALS.md",
        "share/doc/giudizio/docs/TESTING.md",
    ]
    + [f"share/icons/hicolor/{n}x{n}/apps/giudizio.png" for n in ICON_SIZES]
)

# Runs a command in a mount namespace of its own (private, so nothing shows
# outside it) where the build tree and then the source tree are covered by
# empty folders: the installed program sees the machine as one where it was
# never built.
TREES = [os.path.realpath(BUILD_DIR), os.path.realpath(SOURCE_DIR)]
HIDE_TREES = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
              'for tree in "$1" "$2"; do mount -t tmpfs -o mode=755 hidden "$tree" || exit 125; done; '
              'shift 2; exec "$@"', "hide-trees", *TREES]

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z-]*")


def options_in(text):
    return set(OPTION.findall(text))


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = tempfile.mkdtemp(prefix="giudizio-install-")
        env = dict(os.environ, DESTDIR=cls.destdir)
        subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", PREFIX], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        cls.root = cls.destdir + PREFIX
        cls.binary = os.path.join(cls.root, "bin/giudizio")
        # Mount namespaces need root (or user namespaces); without them the
        # installed program runs beside the trees, and the test of the
        # binary's strings is what shows it needs none of them.
        gone = subprocess.run(HIDE_TREES + ["sh", "-c", 'for t; do [ ! -e "$t" ] || [ -z "$(ls -A "$t")" ] || exit 1; '
                                            'done', "probe", *TREES], capture_output=True)
        cls.hide = HIDE_TREES if gone.returncode == 0 else []

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def run_installed(self, *args, **kwargs):
        # From a folder that is neither the source nor the build tree, with
        # both hidden where that can be done.
        return subprocess.run([*self.hide, self.binary, *args], cwd=self.destdir, capture_output=True, timeout=300,
                              **kwargs)

    def test_exactly_the_expected_files_and_nothing_outside_the_prefix(self):
        found = []
        for folder, _, files in os.walk(self.destdir):
            for name in files:
                found.append(os.path.relpath(os.path.join(folder, name), self.destdir))
        self.assertEqual(sorted(found), sorted(os.path.join(PREFIX.lstrip("/"), f) for f in EXPECTED))
        self.assertTrue(os.access(self.binary, os.X_OK))

    def test_the_trees_are_hidden_from_the_installed_program(self):
        if os.geteuid() != 0:
            self.skipTest("only root can hide the source and build trees in a mount namespace")
        self.assertTrue(self.hide, "the source and build trees could not be hidden")
        seen = self.run_installed("--version")
        self.assertEqual(seen.returncode, 0, seen.stderr)
        for tree in TREES:
            self.assertFalse(subprocess.run([*self.hide, "sh", "-c", 'ls -A "$1" 2>/dev/null | grep -q .', "ls", tree])
                             .returncode == 0, f"{tree} is still seen")

    def test_the_installed_binary_runs(self):
        version = self.run_installed("--version")
        self.assertEqual(version.returncode, 0, version.stderr)
        self.assertEqual(version.stdout.decode(), f"giudizio {VERSION}\n")
        printed = self.run_installed("--print", "--first-name", "mario", "--surname", "rossi", "--sex", "m",
                                     "--subject", "storia")
        self.assertEqual(printed.returncode, 0, printed.stderr)
        self.assertIn("Rossi", printed.stdout.decode())

    @unittest.skipIf(SANITIZED, "the sanitizers keep each check's source file by its full name")
    def test_no_path_of_the_source_or_build_tree_in_the_binary(self):
        with open(self.binary, "rb") as f:
            data = f.read()
        for tree in {os.path.realpath(SOURCE_DIR), os.path.realpath(BUILD_DIR), SOURCE_DIR, BUILD_DIR}:
            at = data.find(tree.encode())
            found = data[at:at + 80].split(bytes(1))[0]
            self.assertEqual(at, -1, f"{tree} is compiled into the installed binary: {found!r}")

    def test_the_launcher_is_valid(self):
        launcher = self.path("share/applications/giudizio.desktop")
        check = subprocess.run(["desktop-file-validate", launcher], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(check.stdout.strip(), "", "desktop-file-validate has remarks")
        with open(launcher, encoding="utf-8") as f:
            entries = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        self.assertEqual(entries["Exec"], "giudizio --window")
        self.assertEqual(entries["Icon"], "giudizio")
        self.assertEqual(entries["Terminal"], "false")
        self.assertIn("Education", entries["Categories"].split(";"))
        for key in ["Name", "Name[it]", "Comment", "Comment[it]"]:
            self.assertTrue(entries.get(key), key)
        self.assertNotEqual(entries["Comment"], entries["Comment[it]"])
        self.assertEqual(entries["X-Giudizio-Version"], VERSION)

    def test_the_launcher_opens_the_window(self):
        # As a desktop's menu starts it: the Exec line through PATH, no
        # terminal, a display; then closed as a window manager closes it.
        missing = tools_missing()
        if missing:
            self.skipTest(f"needs {missing}")
        close_tool = os.path.join(BUILD_DIR, "send_wm_delete")
        if not os.path.exists(close_tool):
            self.skipTest("needs the send_wm_delete tool of the window tests")
        with open(self.path("share/applications/giudizio.desktop"), encoding="utf-8") as f:
            exec_line = re.search(r"(?m)^Exec=(.*)$", f.read()).group(1)
        with XServer(1024, 768) as x:
            env = x.env({"PATH": os.path.join(self.root, "bin") + os.pathsep + os.environ["PATH"],
                         "SDL_AUDIODRIVER": "dummy", "ASAN_OPTIONS": "detect_leaks=0"})
            program = subprocess.Popen([*self.hide, *shlex.split(exec_line)], env=env, cwd=self.destdir,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                window = x.find_window("Giudizio Sapientoso", timeout=60)
                subprocess.run([close_tool, str(window)], env=x.env(), check=True, timeout=60)
                _, stderr = program.communicate(timeout=60)
            finally:
                if program.poll() is None:
                    program.kill()
                    program.wait()
        self.assertEqual((program.returncode, stderr.decode(errors="replace")), (0, ""))

    def test_the_icons_are_pngs_of_their_sizes(self):
        for n in ICON_SIZES:
            with open(self.path(f"share/icons/hicolor/{n}x{n}/apps/giudizio.png"), "rb") as f:
                head = f.read(24)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(head[12:16], b"IHDR")
            self.assertEqual(struct.unpack(">II", head[16:24]), (n, n))

    def manual_text(self):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANROFFSEQ="")
        shown = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8",
                                self.path("share/man/man6/giudizio.6.gz")], env=env, capture_output=True, text=True)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "", "man reports warnings")
        # Plain text: no overstrike for bold and underline.
        return re.sub(".\b", "", shown.stdout)

    def test_the_manual_renders_without_warnings(self):
        text = self.manual_text()
        self.assertIn("GIUDIZIO(6)", text)
        self.assertIn(f"giudizio {VERSION}", text)
        for section in ["NOME", "SINTASSI", "DESCRIZIONE", "TASTI", "OPZIONI", "AMBIENTE", "STATO DI USCITA",
                        "FILE", "BUG"]:
            self.assertRegex(text, rf"(?m)^{section}$")
        with gzip.open(self.path("share/man/man6/giudizio.6.gz"), "rt", encoding="utf-8") as f:
            source = f.read()
        groff = subprocess.run(["groff", "-k", "-ww", "-z", "-man"], input=source, capture_output=True, text=True)
        self.assertEqual(groff.stderr, "", "groff reports warnings")

    def test_the_manual_and_help_name_the_same_options(self):
        main_help = self.run_installed("--help")
        print_help = self.run_installed("--print", "--help")
        self.assertEqual(main_help.returncode, 0)
        self.assertEqual(print_help.returncode, 0)
        in_help = options_in(main_help.stdout.decode() + print_help.stdout.decode())
        in_manual = options_in(self.manual_text())
        self.assertEqual(in_help - in_manual, set(), "options of --help the manual lacks")
        self.assertEqual(in_manual - in_help, set(), "options of the manual --help lacks")
        self.assertIn("--print", in_manual)
        # Every option is shown at work in an example (the Italian alias
        # only beside its English name).
        with gzip.open(self.path("share/man/man6/giudizio.6.gz"), "rt", encoding="utf-8") as f:
            examples = "\n".join(re.findall(r"(?ms)^\.EX$(.*?)^\.EE$", f.read())).replace("\\-", "-")
        self.assertEqual(in_manual - {"--simboli", "--semplice", "--titolo", "--foglio", "--parole"}
                         - options_in(examples), set(),
                         "options without an example")
        variable = re.compile(r"\bGIUDIZIO_[A-Z]+\b")
        self.assertEqual(set(variable.findall(main_help.stdout.decode() + print_help.stdout.decode())),
                         set(variable.findall(self.manual_text())), "environment variables")


class Completion(unittest.TestCase):
    """The bash completion, sourced into a plain bash as bash-completion
    sources it, asked as bash asks it."""

    SCRIPT = os.path.join(SOURCE_DIR, "packaging/giudizio.bash")

    def complete(self, words, cwd=None):
        # words: the command line, the last being the word being completed.
        quoted = " ".join("'" + w.replace("'", "'\\''") + "'" for w in words)
        program = (f"source '{self.SCRIPT}'\n"
                   f"COMP_WORDS=({quoted}); COMP_CWORD={len(words) - 1}\n"
                   "_giudizio giudizio \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                   "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
        done = subprocess.run(["bash", "--norc", "--noprofile", "-c", program], cwd=cwd, capture_output=True,
                              text=True, timeout=300)
        self.assertEqual(done.returncode, 0, done.stderr)
        return sorted(line for line in done.stdout.split("\n") if line)

    def test_options(self):
        self.assertEqual(self.complete(["giudizio", "--pr"]), ["--print"])
        self.assertEqual(self.complete(["giudizio", "--wi"]), ["--window"])
        self.assertEqual(self.complete(["giudizio", "--wo"]), ["--words", "--words-template"])
        self.assertEqual(self.complete(["giudizio", "--print", "--sy"]), ["--synthetic"])
        self.assertEqual(self.complete(["giudizio", "--print", "--first-name", "Mario", "--su"]),
                         ["--subject", "--surname"])

    def test_values_of_sex_format_and_separator(self):
        for words, offered in [
            (["--sex", ""], ["f", "m"]),
            (["--format", ""], ["csv", "html", "json", "png", "testo", "xlsx"]),
            (["--format", "j"], ["json"]),
            (["--separator", ""], [",", "tab"]),
            (["--first-name", ""], []),
            (["--seed", ""], []),
        ]:
            self.assertEqual(self.complete(["giudizio", "--print", *words]), offered, words)

    def test_file_names_after_class_and_output(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ["3B.csv", "3C classe.csv", "giudizi.html"]:
                open(os.path.join(folder, name), "w").close()
            self.assertEqual(self.complete(["giudizio", "--print", "--class", "3"], cwd=folder),
                             ["3B.csv", "3C classe.csv"])
            self.assertEqual(self.complete(["giudizio", "--print", "--class", "3B", "--output", "g"], cwd=folder),
                             ["giudizi.html"])

    def test_every_option_of_help_is_completed(self):
        binary = os.path.join(BUILD_DIR, "giudizio")
        main_help = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
        print_help = subprocess.run([binary, "--print", "--help"], capture_output=True, text=True).stdout
        # The Italian spellings are accepted, but only the English ones are offered.
        aliases = {"--simboli", "--parole"}
        print_options = options_in(print_help) - {"--print", "--help", "--words", "--words-template"}
        self.assertEqual(set(self.complete(["giudizio", "--"])), options_in(main_help) - aliases - print_options)
        self.assertEqual(set(self.complete(["giudizio", "--print", "--"])),
                         options_in(print_help) - {"--print", "--words-template"})


if __name__ == "__main__":
    unittest.main()
