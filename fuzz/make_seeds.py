#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the fuzzers into fuzz/corpus/.

The byte formats are the ones fuzz/harness/fuzz_cases.cpp reads: for the
program a header (clock readings, the generator's start) and key operations;
for the key decoder a header (8-bit input, extra sequences) and timed chunks;
for the roster a byte of needs and the file; for the spreadsheet a byte of
kinds and the parts of the file.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def chars(text):
    """Key operations for characters 1 to 127 (each its own op)."""
    return bytes(text, "ascii")


ESC = b"\x1b"
F1, F2, F3, F4 = b"\xc0", b"\xc1", b"\xc2", b"\xc3"
UP, DOWN = b"\xd0", b"\xd1"


def together(keys):
    """The next keys arrive at one wait (at most 9)."""
    assert 2 <= len(keys) <= 9
    return bytes([0xF0 + len(keys) - 2]) + keys


def terminal(data, gap_ms=0):
    """Terminal bytes through the key decoder (at most 24 a chunk)."""
    out = b""
    for i in range(0, len(data), 24):
        part = data[i:i + 24]
        out += bytes([0xF8, len(part) - 1, gap_ms]) + part
    return out


SESSION = (chars("xx") + chars("mario\r") + chars("rossi\r") + chars("m") + chars("storia\r") +
           chars("1") + chars("2") + F1 + F2 + chars("z") + chars("z") + b"\x01" +
           chars("3") + chars("anna maria\r") + chars("\r") + chars("f") + chars("4") + chars("\r") +
           ESC + chars("C") + ESC + DOWN + chars("\r") +
           chars("xx") + chars("luca\rbianchi\rmgeografia\r") + ESC + UP + UP + chars(" ") + ESC + ESC)

PROGRAM_SEEDS = {
    "session": b"\x00" + SESSION,
    "session-clock": b"\x0b" + bytes([23, 59, 59, 99, 0, 0, 0, 0, 12, 30, 15, 50]) + b"\x12\x34\x56" + SESSION,
    "burst": b"\x00" + chars("xxa\rb\rmc\r") + together(chars("111111111")) + together(chars("2222")) +
             together(b"\x1b\x1b") + ESC,
    "terminal": b"\x00" + terminal(b"xx" + "dàvide\rd'amico\rfitaliano\r".encode("utf-8")) +
                terminal(b"1\x1bOP\x1b[12~3") + terminal(b"\x1b", 0) + terminal(b"\x1b", 40) + terminal(b"\x1b", 40),
    "editor": b"\x00" + chars("xx") + chars(" a  b\b\b\bc-d\x1b\x08e\r") + chars("x" * 30) + chars("F\r\r\r"),
}

DECODER_SEEDS = {
    "keys": b"\x00" + b"".join(bytes([gap, len(s) - 1]) + s for gap, s in [
        (0, b"\x1b[A\x1b[B\x1b[C\x1b[D"), (5, b"\x1bOP\x1bOQ\x1b[15~\x1b[24~"), (30, b"\x1b"), (30, b"a"),
        (0, "èàé«»".encode("utf-8")), (0, b"\xc3"), (1, b"\xa8"), (0, b"\xff\xfe\x80"), (0, b"\x1b[1;5A\x1b[3;3~"),
        (0, b"\x7f\x08\r\n\t\x03"), (0, b"\x1ba\x1b\x1b"), (100, b"\x1b[200~x\x1b[201~")]),
    "eight-bit": b"\x03" + bytes([2]) + b"[Z" + bytes([1, 15]) + bytes([0, 4]) + b"\x8a\x85\x1b[Z",
}

# A roster: a byte of needs (1 the narrative, 2 a --subject), then the file.
ROSTER_SEEDS = {
    "header": b"\x01" + "\ufeffnome;cognome;sesso;materia\r\nMario;ROSSI;m;storia\r\nAnna-Maria;D'Amico;F;storia dell'arte\r\n"
                         .encode("utf-8"),
    "plain": b"\x03" + "Luca,Dell'Acqua,maschio,\n\n\"Anna Maria\",\"De Luca\",femmina,\"lingua e letteratura\"\n"
                        .encode("utf-8"),
    "english": b"\x00" + b"Class\tSurname\tFirst Name\n3B\tRossi\tMario\n3B\tNicol\xf2\tD\x92Amico\n",
    "bad": b"\x01" + b"nome;cognome;sesso;materia\nMario;Ro$$i;x;st0ria;extra\n\"Anna;Bianchi\n",
}

# A spreadsheet: a byte (its low bits 1 for an .xlsx, 2 for an .ods, 3 for
# another zip, 0 for a file of its own; 4 and 8 ask for the second sheet by
# number or name; 16 for the narrative), then the parts split by "\n--\n":
# for an .xlsx the sheet, the shared strings, the styles and the workbook.
XLSX_SHEET = ('<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row>'
              '<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>2</v></c><c r="C2" t="inlineStr">'
              '<is><t>Sesso</t></is></c><c r="D2" t="str"><v>Data</v></c></row>'
              '<row r="3"><c r="A3" t="s"><v>3</v></c><c r="B3"><v>1</v></c><c r="C3" t="b"><v>0</v></c>'
              '<c r="D3" s="1"><v>40975</v></c></row>'
              '<row r="5"><c r="B5" t="s"><v>4</v></c><c r="C5" t="e"><v>#N/A</v></c><c s="2"><v>7.5</v></c></row>'
              '</sheetData></worksheet>')
XLSX_STRINGS = ('<sst><si><t>Classe 3B</t></si><si><t>Alunno</t></si><si><r><t>Ma</t></r><r><t>teria</t></r></si>'
                '<si><t>ROSSI MARIO</t><rPh><t>x</t></rPh></si><si><t xml:space="preserve"> De Luca Anna </t></si></sst>')
XLSX_STYLES = ('<styleSheet><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/></numFmts>'
               '<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs></styleSheet>')
ODS_CONTENT = ('<office:document-content xmlns:office="o" xmlns:table="t" xmlns:text="x"><office:body>'
               '<office:spreadsheet><table:table table:name="A"><table:table-row><table:table-cell '
               'table:number-columns-spanned="3" office:value-type="string"><text:p>Classe 3B</text:p>'
               '</table:table-cell><table:covered-table-cell table:number-columns-repeated="2"/></table:table-row>'
               '<table:table-row><table:table-cell><text:p>Cognome e nome</text:p></table:table-cell>'
               '<table:table-cell><text:p>Sesso</text:p></table:table-cell></table:table-row>'
               '<table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="string">'
               '<text:p>DE LUCA<text:s text:c="2"/>ANNA</text:p><office:annotation><text:p>nota</text:p>'
               '</office:annotation></table:table-cell><table:table-cell office:value-type="date" '
               'office:date-value="2012-03-07"><text:p>07/03/12</text:p></table:table-cell>'
               '<table:table-cell office:value-type="float" office:value="3"/></table:table-row>'
               '<table:table-row table:number-rows-repeated="1048000"><table:table-cell '
               'table:number-columns-repeated="1024"/></table:table-row></table:table>'
               '<table:table table:name="B"/></office:spreadsheet></office:body></office:document-content>')
SPREADSHEET_SEEDS = {
    "xlsx": b"\x11" + "\n--\n".join([XLSX_SHEET, XLSX_STRINGS, XLSX_STYLES]).encode("utf-8"),
    "ods": b"\x02" + ODS_CONTENT.encode("utf-8"),
    "ods-second": b"\x0a" + ODS_CONTENT.encode("utf-8"),
    "zip": b"\x03" + b"word/document.xml\n--\n<w/>\n--\napplication/vnd.oasis.opendocument.text",
    "pdf": b"\x00%PDF-1.4\n",
}


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, "seed-" + name), "wb") as f:
            f.write(data)


write(os.path.join(HERE, "corpus", "program"), PROGRAM_SEEDS)
write(os.path.join(HERE, "corpus", "key_decoder"), DECODER_SEEDS)
write(os.path.join(HERE, "corpus", "roster"), ROSTER_SEEDS)
write(os.path.join(HERE, "corpus", "spreadsheet"), SPREADSHEET_SEEDS)
