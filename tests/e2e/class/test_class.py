"""build/giudizio --print for a whole class, as a teacher runs it: a roster of
25 pupils in each output form, read back by Python's csv and json modules
and loaded and printed by headless Chromium; --output that leaves the old
file as it was on a full disk, a bad line or a signal; and no repeated
judgments within a run or between runs started back to back."""

import csv
import html.parser
import io
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

GIUDIZIO = os.environ.get("GIUDIZIO", os.path.join(os.path.dirname(__file__), "../../../build/giudizio"))
HERE = os.path.dirname(os.path.abspath(__file__))
ROSTER = os.path.join(HERE, "roster_25.csv")
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"

# The pupils of roster_25.csv as the program writes them: names capitalised
# as the fields give them, subjects in small letters.
PUPILS = [
    ("Mario", "Rossi", "m", "storia"),
    ("Anna-Maria", "D'Amico", "f", "storia dell'arte"),
    ("Luca", "Dell'Acqua", "m", "educazione fisica"),
    ("Giulia", "Bianchi", "f", "lingua e letteratura italiana"),
    ("Francesco", "Esposito", "m", "matematica"),
    ("Sofia", "Russo", "f", "scienze"),
    ("Giovanni Battista", "De Luca", "m", "latino"),
    ("Aurora", "Ferrari", "f", "inglese"),
    ("Nicolò", "Romano", "m", "geografia"),
    ("Ginevra", "Colombo", "f", "musica"),
    ("Leonardo", "Ricci", "m", "tecnologia"),
    ("Beatrice", "Marino", "f", "religione cattolica"),
    ("Tommaso", "Greco", "m", "educazione civica"),
    ("Alice", "Bruno", "f", "filosofia"),
    ("Edoardo", "Gallo", "m", "fisica"),
    ("Vittoria", "Conti", "f", "chimica"),
    ("Riccardo", "Lo Russo", "m", "disegno e storia dell'arte"),
    ("Matilde", "Costa", "f", "informatica"),
    ("Lorenzo", "Giordano", "m", "scienze motorie e sportive"),
    ("Chiara", "Mancini", "f", "storia"),
    ("Gabriele", "Rizzo", "m", "greco"),
    ("Emma", "Lombardi", "f", "francese"),
    ("Pietro", "Moretti", "m", "economia"),
    ("Anna Chiara", "Barbieri", "f", "diritto"),
    ("Jean-Luc", "Fontana", "m", "spagnolo"),
]

ONE_PUPIL = ["--print", "--first-name", "mario", "--surname", "rossi", "--sex", "m", "--subject", "storia"]


def giudizio(*arguments, stdin=None, **options):
    return subprocess.run([GIUDIZIO, *arguments], input=stdin, capture_output=True, timeout=300, **options)


def text_judgments(text):
    """{(nome, cognome): (narrative, synthetic)} from the text form, each
    judgment with its lines' line feeds."""
    found = []
    for first, surname, _, subject in PUPILS:
        heading = f"{first} {surname}, {subject}\n"
        at = text.find(heading)
        assert at >= 0, heading
        found.append((at, len(heading), (first, surname)))
    found.sort()
    judgments = {}
    for k, (at, size, key) in enumerate(found):
        end = found[k + 1][0] - 1 if k + 1 < len(found) else len(text)
        block = text[at + size:end]
        split = block.index("\nCome dice\n")
        judgments[key] = (block[:split], block[split + 1:])
    return judgments


class PreTexts(html.parser.HTMLParser):
    """The cards of an HTML page: each card's heading and its two <pre> texts."""

    def __init__(self):
        super().__init__()
        self.cards, self._into = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "article" and ("class", "card") in attrs:
            self.cards.append({"h2": "", "pre": []})
        elif tag in ("h2", "pre") and self.cards:
            self._into = tag
            if tag == "pre":
                self.cards[-1]["pre"].append("")

    def handle_endtag(self, tag):
        if tag == self._into:
            self._into = None

    def handle_data(self, data):
        if self._into == "h2":
            self.cards[-1]["h2"] += data
        elif self._into == "pre":
            self.cards[-1]["pre"][-1] += data


def chromium(*arguments, folder):
    flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", f"--user-data-dir={folder}/profile"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return subprocess.run([CHROMIUM, *flags, *arguments], capture_output=True, timeout=300)


def squeezed(text):
    return "".join(text.split())


class Formats(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="giudizio-class-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        run = giudizio("--print", "--class", ROSTER, "--seed", "2026")
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        self.text = run.stdout.decode("utf-8")
        self.judgments = text_judgments(self.text)

    def form(self, name):
        run = giudizio("--print", "--class", ROSTER, "--seed", "2026", "--format", name)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        self.assertEqual(run.stderr, b"")
        return run.stdout

    def test_text_names_every_pupil_in_the_roster_order(self):
        headings = [self.text.find(f"{p[0]} {p[1]}, {p[3]}\n") for p in PUPILS]
        self.assertEqual(headings, sorted(headings))
        self.assertTrue(self.text.startswith("Mario Rossi, storia\n      Ah, Rossi, Rossi!\n"))
        # The roster from standard input gives the same bytes.
        with open(ROSTER, "rb") as f:
            piped = giudizio("--print", "--class", "-", "--seed", "2026", stdin=f.read())
        self.assertEqual(piped.stdout.decode(), self.text)

    def test_csv_reads_back_as_the_roster_and_the_same_texts(self):
        data = self.form("csv")
        with open(ROSTER, encoding="utf-8-sig", newline="") as f:
            roster = list(csv.reader(f, delimiter=";"))
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""), delimiter=";"))
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        self.assertEqual(rows[0], roster[0] + ["sapientoso", "sapientoso semplice", "sintetico", "sintetico semplice"])
        # The roster's own cells, as it holds them, so the file merges back.
        self.assertEqual([r[:5] for r in rows[1:]], roster[1:])
        for row, pupil in zip(rows[1:], PUPILS):
            narrative, synthetic = self.judgments[(pupil[0], pupil[1])]
            self.assertEqual(row[5] + "\n", narrative)
            self.assertEqual(row[7] + "\n", synthetic)
            self.assertEqual(row[6].split(), narrative.split())
            self.assertEqual(row[8].split(), synthetic.split())
        comma = giudizio("--print", "--class", ROSTER, "--seed", "2026", "--format", "csv", "--separator", ",")
        rows = list(csv.reader(io.StringIO(comma.stdout.decode("utf-8-sig"), newline="")))
        self.assertEqual([r[:5] for r in rows[1:]], roster[1:])

    def test_json_reads_back_as_the_same_pupils_and_texts(self):
        pupils = json.loads(self.form("json").decode("utf-8"))
        self.assertEqual([(p["nome"], p["cognome"], p["sesso"], p["materia"]) for p in pupils], PUPILS)
        for p in pupils:
            narrative, synthetic = self.judgments[(p["nome"], p["cognome"])]
            self.assertEqual("\n".join(p["sapientoso"]) + "\n", narrative)
            self.assertEqual("\n".join(p["sintetico"]) + "\n", synthetic)

    def test_html_shows_25_cards_in_chromium_and_prints_none_split(self):
        page = os.path.join(self.folder, "classe.html")
        with open(page, "wb") as f:
            f.write(self.form("html"))
        dom = chromium("--dump-dom", "file://" + page, folder=self.folder)
        self.assertEqual(dom.returncode, 0, dom.stderr.decode(errors="replace"))
        cards = PreTexts()
        cards.feed(dom.stdout.decode("utf-8"))
        self.assertEqual(len(cards.cards), 25)
        for card, pupil in zip(cards.cards, PUPILS):
            self.assertEqual(card["h2"], f"{pupil[0]} {pupil[1]} {pupil[3]}")
            narrative, synthetic = self.judgments[(pupil[0], pupil[1])]
            self.assertEqual(card["pre"], [narrative.rstrip("\n"), synthetic.rstrip("\n")])

        texts = ["".join(self.judgments[(p[0], p[1])]) for p in PUPILS]
        self.assertGreater(self.assert_printed_whole(page, texts), 2)

    def test_the_synthetic_alone_prints_small_cards_none_split(self):
        page = os.path.join(self.folder, "sintetico.html")
        run = giudizio("--print", "--class", ROSTER, "--seed", "2026", "--format", "html", "--synthetic")
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        with open(page, "wb") as f:
            f.write(run.stdout)
        self.assertIn(b'<main class="compact">', run.stdout)
        # Other draws than the run with both: each card's own text.
        cards = PreTexts()
        cards.feed(run.stdout.decode("utf-8"))
        self.assertEqual([card["h2"] for card in cards.cards], [f"{p[0]} {p[1]} {p[3]}" for p in PUPILS])
        pages = self.assert_printed_whole(page, [card["pre"][0] for card in cards.cards])
        self.assertLessEqual(pages, 3, "the small cards take few pages")

    def assert_printed_whole(self, page, texts):
        """Prints `page` to PDF in Chromium: A4, and each pupil's heading and
        the lines of its text in `texts` on one page. Returns the number of
        pages."""
        pdf = os.path.join(self.folder, "classe.pdf")
        printed = chromium(f"--print-to-pdf={pdf}", "--no-pdf-header-footer", "file://" + page, folder=self.folder)
        self.assertTrue(os.path.exists(pdf), printed.stderr.decode(errors="replace"))
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        self.assertIn("(A4)", info)
        page_count = int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))
        pages = [squeezed(subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), pdf, "-"], capture_output=True,
                                         text=True, check=True).stdout) for n in range(1, page_count + 1)]
        for (first, surname, _, subject), text in zip(PUPILS, texts):
            heading = squeezed(f"{first} {surname} {subject}")
            holding = [n for n, text in enumerate(pages) if heading in text]
            self.assertEqual(len(holding), 1, f"{first} {surname}: heading on pages {holding}")
            on_page = pages[holding[0]]
            for line in text.splitlines():
                self.assertIn(squeezed(line), on_page, f"{first} {surname}: {line!r} not on page {holding[0] + 1}")
        return page_count


class Spreadsheet(unittest.TestCase):
    def test_the_xlsx_opens_in_calc_as_the_csv_reads(self):
        folder = tempfile.mkdtemp(prefix="giudizio-xlsx-")
        self.addCleanup(shutil.rmtree, folder, True)
        book = os.path.join(folder, "classe.xlsx")
        arguments = ["--print", "--class", ROSTER, "--seed", "77", "--count", "2"]
        run = giudizio(*arguments, "--format", "xlsx", "--output", book)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        self.assertEqual(os.listdir(folder), ["classe.xlsx"])
        # LibreOffice with a profile of its own, so that runs side by side
        # do not share one; the CSV filter's options: ; " UTF-8, from row 1.
        calc = subprocess.run(["libreoffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                               "--convert-to", "csv:Text - txt - csv (StarCalc):59,34,76,1", "--outdir", folder,
                               book], capture_output=True, timeout=300)
        self.assertEqual(calc.returncode, 0, calc.stderr.decode(errors="replace"))
        with open(os.path.join(folder, "classe.csv"), encoding="utf-8", newline="") as f:
            opened = list(csv.reader(f, delimiter=";"))
        written = giudizio(*arguments, "--format", "csv")
        expected = list(csv.reader(io.StringIO(written.stdout.decode("utf-8-sig"), newline=""), delimiter=";"))
        self.assertEqual(len(opened), 26)
        self.assertEqual(opened[0][5:], ["sapientoso 1", "sapientoso semplice 1", "sintetico 1", "sintetico semplice 1",
                                         "sapientoso 2", "sapientoso semplice 2", "sintetico 2", "sintetico semplice 2"])
        self.assertEqual(opened, expected)
        self.assertIn("Nicolò", [row[1] for row in opened])

    def test_each_row_in_calc_is_as_tall_as_its_judgments(self):
        folder = tempfile.mkdtemp(prefix="giudizio-rows-")
        self.addCleanup(shutil.rmtree, folder, True)
        book = os.path.join(folder, "classe.xlsx")
        run = giudizio("--print", "--class", ROSTER, "--seed", "5", "--format", "xlsx", "--output", book)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        # Calc's own row heights, as it saves them in a flat ODF sheet.
        calc = subprocess.run(["libreoffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                               "--convert-to", "fods", "--outdir", folder, book], capture_output=True, timeout=300)
        self.assertEqual(calc.returncode, 0, calc.stderr.decode(errors="replace"))
        with open(os.path.join(folder, "classe.fods"), encoding="utf-8") as f:
            sheet = f.read()
        inches = dict(re.findall(r'<style:style style:name="(ro\d+)" style:family="table-row">\s*'
                                 r'<style:table-row-properties style:row-height="([\d.]+)in"', sheet))
        heights = [float(inches[name]) * 72 for name in re.findall(r'<table:table-row table:style-name="(ro\d+)"', sheet)]
        written = giudizio("--print", "--class", ROSTER, "--seed", "5", "--format", "csv")
        rows = list(csv.reader(io.StringIO(written.stdout.decode("utf-8-sig"), newline=""), delimiter=";"))
        self.assertGreaterEqual(len(heights), len(rows))
        for row, height in zip(rows[1:], heights[1:]):
            lines = max(cell.count("\n") + 1 for cell in row)
            self.assertGreaterEqual(height, 11 * lines, f"{row[1]}: {lines} lines in {height:.0f} points")


    def calc(self, folder, book, form):
        """LibreOffice's `form` of the spreadsheet `book`, with a profile of its own."""
        calc = subprocess.run(["libreoffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                               "--convert-to", form, "--outdir", folder, book], capture_output=True, timeout=300)
        self.assertEqual(calc.returncode, 0, calc.stderr.decode(errors="replace"))
        return os.path.join(folder, os.path.splitext(os.path.basename(book))[0] + "." + form)

    def test_calc_prints_it_one_page_wide_with_the_header_on_every_page(self):
        folder = tempfile.mkdtemp(prefix="giudizio-print-")
        self.addCleanup(shutil.rmtree, folder, True)
        book = os.path.join(folder, "classe.xlsx")
        run = giudizio("--print", "--class", ROSTER, "--seed", "5", "--format", "xlsx", "--output", book)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        pdf = self.calc(folder, book, "pdf")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        self.assertGreater(pages, 1)
        # A sheet wider than the page would print its last columns on pages
        # of their own, without the first column's heading.
        for n in range(1, pages + 1):
            text = subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), pdf, "-"], capture_output=True,
                                  text=True).stdout
            for heading in ["Cognome", "Classe", "sapientoso semplice", "sintetico semplice"]:
                self.assertIn(heading, text, f"page {n} of {pages}")
        self.assertIn("Fontana", text)
        # The panel's justified lines fit their column unbroken.
        self.assertRegex(subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout,
                         r"Ah, Rossi, Rossi!")

    def test_numbers_and_dates_stay_numbers_and_dates_and_formulas_stay_text(self):
        folder = tempfile.mkdtemp(prefix="giudizio-values-")
        self.addCleanup(shutil.rmtree, folder, True)
        roster = os.path.join(folder, "valori.csv")
        with open(roster, "w", encoding="utf-8") as f:
            f.write("nome;cognome;sesso;materia;nato il;voto;note\n"
                    "Mario;Rossi;m;storia;07/03/2012;7,5;=1+1\n"
                    "Zoë;Ελληνικά;f;latino;25/12/2011;-3;@tutti\n")
        book = os.path.join(folder, "valori.xlsx")
        run = giudizio("--print", "--class", roster, "--seed", "5", "--format", "xlsx", "--output", book)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        with open(self.calc(folder, book, "fods"), encoding="utf-8") as f:
            sheet = f.read()
        self.assertIn('office:value-type="date" office:date-value="2012-03-07"', sheet)
        self.assertIn('office:value-type="float" office:value="7.5"', sheet)
        self.assertIn('office:value-type="float" office:value="-3"', sheet)
        self.assertNotIn("table:formula", sheet)
        self.assertRegex(sheet, r'office:value-type="string"[^>]*>\s*<text:p>=1\+1</text:p>')
        self.assertIn("<text:p>Ελληνικά</text:p>", sheet)

    def test_formulas_in_the_csv_stay_text_in_calc(self):
        folder = tempfile.mkdtemp(prefix="giudizio-formulas-")
        self.addCleanup(shutil.rmtree, folder, True)
        roster = os.path.join(folder, "formule.csv")
        notes = ['=1+1', '=HYPERLINK("http://example.com";"clic")', "=cmd|' /C calc'!A0", "@SUM(A1)", "-2+3", "-3"]
        with open(roster, "w", encoding="utf-8", newline="") as f:
            writer = csv.writer(f, delimiter=";")
            writer.writerow(["nome", "cognome", "sesso", "materia", "note"])
            for note in notes:
                writer.writerow(["Mario", "Rossi", "m", "storia", note])
        table = os.path.join(folder, "giudizi.csv")
        run = giudizio("--print", "--class", roster, "--seed", "5", "--format", "csv", "--synthetic", "--output", table)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        # Calc opening the CSV as a teacher would: ; " UTF-8, from row 1.
        calc = subprocess.run(["libreoffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                               "--infilter=CSV:59,34,76,1", "--convert-to", "fods", "--outdir", folder, table],
                              capture_output=True, timeout=300)
        self.assertEqual(calc.returncode, 0, calc.stderr.decode(errors="replace"))
        with open(os.path.join(folder, "giudizi.fods"), encoding="utf-8") as f:
            sheet = f.read()
        self.assertNotIn("table:formula", sheet)
        texts = [html.unescape(text) for text in re.findall(r"<text:p>(.*?)</text:p>", sheet)]
        for note in notes[:-1]:
            self.assertIn("'" + note, texts)
        self.assertIn('office:value-type="float" office:value="-3"', sheet)


class Output(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="giudizio-output-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.target = os.path.join(self.folder, "giudizi.html")
        with open(self.target, "w") as f:
            f.write("old page")

    def assert_untouched(self):
        with open(self.target) as f:
            self.assertEqual(f.read(), "old page")
        self.assertEqual(os.listdir(self.folder), ["giudizi.html"])

    def test_a_good_run_replaces_the_file(self):
        run = giudizio("--print", "--class", ROSTER, "--format", "html", "--output", self.target)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        self.assertEqual(run.stdout, b"")
        with open(self.target, encoding="utf-8") as f:
            self.assertEqual(f.read().count('<article class="card">'), 25)
        self.assertEqual(os.listdir(self.folder), ["giudizi.html"])

    def test_a_bad_line_writes_nothing(self):
        with open(ROSTER, "rb") as f:
            roster = f.read().replace(b"Ricci;Leonardo;m;", b"Ricci;Leonardo;x;")
        run = giudizio("--print", "--class", "-", "--output", self.target, stdin=roster)
        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stderr.decode(), "ingresso standard:12: sesso: il valore dev'essere m oppure f, non «x».\n"
                                              "giudizio: nessun giudizio scritto: un errore nell'elenco.\n")
        self.assertEqual(run.stdout, b"")
        self.assert_untouched()

    def test_a_full_disk_leaves_the_old_file(self):
        # A file-size limit makes the writes fail as a full disk does.
        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        run = giudizio("--print", "--class", ROSTER, "--format", "html", "--output", self.target,
                       preexec_fn=small_files)
        self.assertEqual(run.returncode, 1)
        self.assertIn("non riesco a scrivere il file", run.stderr.decode())
        self.assert_untouched()
        full = giudizio("--print", "--class", ROSTER, "--output", "/dev/full")
        self.assertEqual(full.returncode, 1)
        self.assertEqual(full.stderr.decode(),
                         "giudizio: /dev/full: non riesco a scrivere il file (il disco è pieno). "
                         "Nessun giudizio scritto.\n")
        with open("/dev/full", "wb") as device:
            piped = subprocess.run([GIUDIZIO, "--print", "--class", ROSTER], stdout=device, stderr=subprocess.PIPE,
                                   timeout=60)
        self.assertEqual(piped.returncode, 1)
        self.assertIn("non riesco a scrivere i giudizi sull'uscita standard", piped.stderr.decode())

    @unittest.skipIf(os.environ.get("GIUDIZIO_SANITIZE") == "ON",
                     "the sanitizers reserve more address space than the limit")
    def test_running_out_of_memory_writes_nothing_and_ends_with_70(self):
        # A class of 90,000 under a 32 MiB address space: the program itself
        # starts within it (a pupil alone is written), the class does not fit.
        roster = os.path.join(self.folder, "grande.csv")
        with open(roster, "w") as f:
            f.write("nome;cognome;sesso;materia;note\n")
            f.writelines(f"Mario;Rossi;m;storia;nota {n}\n" for n in range(90000))

        def small_memory():
            resource.setrlimit(resource.RLIMIT_AS, (32 << 20, 32 << 20))

        alone = giudizio(*ONE_PUPIL, preexec_fn=small_memory)
        self.assertEqual(alone.returncode, 0, alone.stderr.decode())
        run = giudizio("--print", "--class", roster, "--format", "csv", "--output", self.target,
                       preexec_fn=small_memory)
        self.assertEqual((run.returncode, run.stderr.decode()), (70, "giudizio: memoria esaurita: nessun giudizio scritto.\n"))
        os.remove(roster)
        self.assert_untouched()

    def test_a_signal_during_the_writing_removes_the_temporary_file(self):
        # SIGKILL too: the temporary file has no name to leave behind.
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGUSR1, signal.SIGALRM, signal.SIGKILL):
            process = subprocess.Popen([GIUDIZIO, *ONE_PUPIL, "--count", "5000000", "--output", self.target],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                # Until the process has written a part of the file it holds
                # open in the folder (unnamed: /proc shows it as "#N (deleted)").
                deadline, written = time.monotonic() + 60, False
                while time.monotonic() < deadline and not written:
                    for fd in os.listdir(f"/proc/{process.pid}/fd"):
                        try:
                            into = os.readlink(f"/proc/{process.pid}/fd/{fd}")
                            written = into.startswith(self.folder + "/") and \
                                os.stat(f"/proc/{process.pid}/fd/{fd}").st_size > 0
                        except OSError:
                            continue
                        if written:
                            break
                    time.sleep(0.01)
                self.assertTrue(written, "no temporary file in the output's folder")
                process.send_signal(number)
                self.assertEqual(process.wait(timeout=60), -number)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                process.stderr.close()
            self.assert_untouched()


class Repeats(unittest.TestCase):
    def test_10000_narratives_of_one_run_are_distinct(self):
        run = giudizio(*ONE_PUPIL, "--narrative", "--count", "10000")
        narratives = run.stdout.decode().split("\n\n")
        self.assertEqual(len(narratives), 10000)
        self.assertGreaterEqual(len(set(narratives)), 9990)

    def test_200_runs_back_to_back_give_different_narratives(self):
        firsts = [giudizio(*ONE_PUPIL, "--narrative").stdout for _ in range(200)]
        self.assertGreaterEqual(len(set(firsts)), 198)

    def test_the_same_seed_gives_the_same_bytes(self):
        for arguments in (ONE_PUPIL + ["--count", "50"], ["--print", "--class", ROSTER, "--format", "html"]):
            one = giudizio(*arguments, "--seed", "12345").stdout
            self.assertEqual(one, giudizio(*arguments, "--seed", "12345").stdout)
            self.assertNotEqual(one, giudizio(*arguments, "--seed", "12346").stdout)


if __name__ == "__main__":
    unittest.main()
