"""The roster reader's figures for run_bench.py: hostile rosters of 64 MiB
refused (the slowest and the largest peak of a set), hostile spreadsheets
refused (a 50 MB comment, 2 million attributes on one element, a 1 GiB
blank sheet its zip calls 4,000 bytes), and an .xlsx of 1,000 pupils read
and written as testo. Each run is pinned to one core, output to
/dev/null; the best of three runs' seconds, the peak resident memory of all."""

import os
import subprocess
import tempfile
import struct
import sys
import time
import zipfile
import zlib

HOSTILE_BYTES = 64 << 20
XLSX_PUPILS = 1000


def hostile_rosters(folder):
    """Each roster written a piece at a time, so that this process stays small
    (a child's peak memory counts what it had before its exec)."""
    pieces = {
        "a line of ;": (b"", b";"),
        "lines of a;": (b"", b"a;\n"),
        "pupils' lines": (b"", b"Mario;Rossi;m;storia\n"),
        "Windows-1252 fields": (b"", b"\xe9;"),
        "an open quote": (b'"', b"a"),
        "UTF-16 separators": (b"\xff\xfe", b";\x00"),
    }
    paths = {}
    for name, (start, unit) in pieces.items():
        path = os.path.join(folder, "hostile-%d.csv" % len(paths))
        chunk = unit * ((1 << 20) // len(unit))
        with open(path, "wb") as f:
            f.write(start)
            left = HOSTILE_BYTES - len(start)
            while left >= len(chunk):
                f.write(chunk)
                left -= len(chunk)
            f.write(unit * (left // len(unit)))
        paths[name] = path
    return paths


def hostile_sheets(folder):
    """The hostile spreadsheets, written by a process of their own, so that
    this one stays small (a child's peak memory counts what it had before
    its exec)."""
    out = subprocess.run([sys.executable, __file__, "--hostile-sheets", folder], stdout=subprocess.PIPE, check=True)
    return dict(line.split("\t") for line in out.stdout.decode("utf-8").splitlines())


def write_hostile_sheets(folder):
    """Each .xlsx a sheet part no real sheet comes near (the 1 GiB part
    deflated a piece at a time, its size in the zip a lie)."""
    workbook = b'<workbook xmlns:r="r"><sheets><sheet name="3B" sheetId="1" r:id="rId1"/></sheets></workbook>'
    relations = (b'<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>'
                 b'</Relationships>')
    head, tail = b"<worksheet><sheetData>", b"</sheetData></worksheet>"
    attributes = b" ".join(b'a%d=""' % k for k in range(2000000))
    sheets = {
        "a 50 MB comment": ([head, b"<!--", b" " * 50000000, b"-->", tail], None),
        "2 million attributes": ([head, b"<row ", attributes, b"/>", tail], None),
        "1 GiB blank sheet said to be 4,000 bytes": ([head] + [b" " * (1 << 20)] * 1024 + [tail], 4000),
    }
    paths = {}
    for name, (pieces, declared) in sheets.items():
        path = os.path.join(folder, "hostile-%d.xlsx" % len(paths))
        entries = [("xl/workbook.xml", [workbook], None), ("xl/_rels/workbook.xml.rels", [relations], None),
                   ("xl/worksheets/sheet1.xml", pieces, declared)]
        with open(path, "wb") as f:
            central = b""
            for entry, parts, size in entries:
                deflater = zlib.compressobj(6, zlib.DEFLATED, -15)
                body = b"".join(deflater.compress(part) for part in parts) + deflater.flush()
                crc, length = 0, 0
                for part in parts:
                    crc, length = zlib.crc32(part, crc), length + len(part)
                size = length if size is None else size
                offset = f.tell()
                f.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, crc, len(body), size, len(entry), 0))
                f.write(entry.encode() + body)
                central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0, crc, len(body), size,
                                       len(entry), 0, 0, 0, 0, 0, offset) + entry.encode()
            start = f.tell()
            f.write(central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 3, 3, len(central), start, 0))
        paths[name] = path
    return paths


def write_xlsx(path, pupils):
    """A workbook as a spreadsheet saves it: shared strings, a title row, a
    numbering column, a header, and a date column with a date format."""
    first = ["Mario", "Anna Maria", "Luca", "Giulia", "Francesco", "Sofia", "Nicolò", "Zoë"]
    surname = ["Rossi", "D'Amico", "Dell'Acqua", "Bianchi", "Esposito", "De Luca", "Lo Russo", "Fontana"]
    strings = ["Classe 3B", "N.", "Cognome", "Nome", "Sesso", "Data di nascita", "Materia", "m", "f", "storia"]
    strings += first + surname
    index = {s: k for k, s in enumerate(strings)}

    def text(ref, value):
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref, index[value])

    rows = ['<row r="1">%s</row>' % text("A1", "Classe 3B"),
            '<row r="2">%s</row>' % "".join(text(c + "2", v) for c, v in zip("ABCDEF", strings[1:7]))]
    for k in range(pupils):
        r = k + 3
        rows.append('<row r="%d"><c r="A%d"><v>%d</v></c>%s%s%s<c r="E%d" s="1"><v>%d</v></c>%s</row>' % (
            r, r, k + 1, text("B%d" % r, surname[k // 8 % 8]), text("C%d" % r, first[k % 8]),
            text("D%d" % r, "mf"[k % 2]), r, 40000 + k, text("F%d" % r, "storia")))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
             'spreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>' % "".join(rows))
    shared = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
              '2006/main">%s</sst>' % "".join("<si><t>%s</t></si>" % s.replace("&", "&amp;") for s in strings))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/workbook.xml", '<workbook xmlns:r="r"><sheets><sheet name="3B" sheetId="1" r:id="rId1"/>'
                                      '</sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>'
                   '<Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
        z.writestr("xl/styles.xml", '<styleSheet><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs>'
                                    '</styleSheet>')
        z.writestr("xl/sharedStrings.xml", shared)
        z.writestr("xl/worksheets/sheet1.xml", sheet)


def timed(argv, expected_status):
    best, peak = None, 0
    for _ in range(3):
        started = time.perf_counter()
        with open(os.devnull, "wb") as sink:
            process = subprocess.Popen(argv, stdout=sink, stderr=sink)
            _, status, usage = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - started
        if os.waitstatus_to_exitcode(status) != expected_status:
            raise SystemExit("roster_bench.py: %s ended with %d" % (" ".join(argv), os.waitstatus_to_exitcode(status)))
        best = seconds if best is None else min(best, seconds)
        peak = max(peak, usage.ru_maxrss)
    return best, peak


def measure_rosters(binary):
    cpu = ["taskset", "-c", "0"] if subprocess.run(["which", "taskset"], capture_output=True).returncode == 0 else []
    figures = {"hostile": {}}
    with tempfile.TemporaryDirectory(prefix="giudizio-roster-bench-") as folder:
        for name, path in hostile_rosters(folder).items():
            seconds, peak = timed(cpu + [binary, "--print", "--class", path], 2)
            figures["hostile"][name] = {"seconds": seconds, "peak_rss_kib": peak}
        figures["hostile_sheets"] = {}
        for name, path in hostile_sheets(folder).items():
            seconds, peak = timed(cpu + [binary, "--print", "--class", path], 2)
            figures["hostile_sheets"][name] = {"seconds": seconds, "peak_rss_kib": peak}
        xlsx = os.path.join(folder, "classe.xlsx")
        write_xlsx(xlsx, XLSX_PUPILS)
        seconds, peak = timed(cpu + [binary, "--print", "--class", xlsx, "--format", "testo"], 0)
        figures["xlsx"] = {"seconds": seconds, "peak_rss_kib": peak}
    return figures


def roster_rows(row, figures):
    hostile = figures["hostile"]
    slowest = max(hostile, key=lambda name: hostile[name]["seconds"])
    largest = max(hostile, key=lambda name: hostile[name]["peak_rss_kib"])
    seconds = hostile[slowest]["seconds"]
    rss = hostile[largest]["peak_rss_kib"] / 1024
    row("64 MiB hostile roster refused: slowest (%s), one core" % slowest, "%.3f s" % seconds, "< 1 s", seconds < 1)
    row("64 MiB hostile roster refused: largest peak (%s)" % largest, "%.1f MiB" % rss, "< 96 MiB", rss < 96)
    for name, sheet in figures["hostile_sheets"].items():
        row("hostile .xlsx refused (%s), one core" % name, "%.3f s" % sheet["seconds"], "< 1 s", sheet["seconds"] < 1)
        rss = sheet["peak_rss_kib"] / 1024
        row("hostile .xlsx refused (%s): peak" % name, "%.1f MiB" % rss, "< 96 MiB", rss < 96)
    xlsx = figures["xlsx"]
    row(".xlsx of %d pupils read and written as testo, one core" % XLSX_PUPILS, "%.3f s" % xlsx["seconds"],
        "< 0.3 s", xlsx["seconds"] < 0.3)


if __name__ == "__main__" and sys.argv[1:2] == ["--hostile-sheets"]:
    for name, path in write_hostile_sheets(sys.argv[2]).items():
        print("%s\t%s" % (name, path))
