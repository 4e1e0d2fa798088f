// The rosters the class view is tried on: the CSV forms the command line
// reads (separators, encodings, title rows, register exports), the
// spreadsheets saved by LibreOffice, and rosters with bad lines. Small CSVs
// are written here, into the test's own folder; larger ones are files of
// the tests.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const TESTS = path.resolve(HERE, "../..");

// Windows-1252 for the few letters these rosters hold.
function windows1252(text) {
  const table = { "à": 0xe0, "è": 0xe8, "é": 0xe9, "ì": 0xec, "ò": 0xf2, "ù": 0xf9, "È": 0xc8 };
  return Buffer.from([...text].map((c) => table[c] ?? c.charCodeAt(0)));
}
const utf16le = (text) => Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, "utf16le")]);
const utf16be = (text) => Buffer.from(utf16le(text).swap16());
const utf8bom = (text) => Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text, "utf8")]);

// { file, pupils, subject, which, bad: [[line, text shown]...] | undefined, refused (no roster at
// all), sheet, main }
export function classFixtures(dir) {
  const written = (name, bytes) => {
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) fs.writeFileSync(file, bytes);
    return file;
  };
  const sparse = (name, size) => {
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) {
      fs.writeFileSync(file, "");
      fs.truncateSync(file, size);
    }
    return file;
  };
  return [
    { file: path.join(TESTS, "e2e/class/roster_25.csv"), pupils: 25, main: true },
    { file: written("virgole.csv", "nome,cognome,sesso,materia\nMario,Rossi,m,storia\nAnna,Bianchi,f,\n"),
      pupils: 2, subject: "geografia" },
    { file: written("tabulazioni.txt", "Cognome\tNome\tSesso\nVerdi\tNicolò\tm\nNeri\tGiulia\tf\n"),
      pupils: 2, subject: "musica", which: "entrambi" },
    { file: written("windows.csv", windows1252("Cognome;Nome;Sesso;Materia\nFabbri;Nicolò;m;religione\nCittà;Lucia;f;storia\n")),
      pupils: 2 },
    { file: written("bom.csv", utf8bom("Nome;Cognome\nZoë;Çelik\nŁukasz;Wójcik\nȘtefan;Munteanu\nNguyễn Văn;An\n")), pupils: 4, which: "sintetico" },
    { file: written("excel-unicode.txt", utf16le("Cognome\tNome\tSesso\tMateria\r\nGallo\tEdoardo\tm\tfisica\r\n")),
      pupils: 1 },
    { file: written("titolo.csv", "Classe 2B;;;\nCognome;Nome;Sesso;Materia\nConti;Vittoria;f;chimica\n"), pupils: 1 },
    { file: written("registro.csv", "N.;Alunno;Sesso\n1;ROSSI MARIO;m\n2;DE LUCA ANNA MARIA;f\n3;Dell'Acqua Luca;m\n"),
      pupils: 3, subject: "storia" },
    // Saved by LibreOffice from classe.csv: a title row, dates, decimals, a
    // note of two lines, an empty row, a pupil without a subject.
    { file: path.join(HERE, "fixtures/classe.csv"), pupils: 4, subject: "musica" },
    { file: path.join(HERE, "fixtures/classe.xlsx"), pupils: 4, subject: "musica", sheet: true },
    { file: path.join(HERE, "fixtures/classe.ods"), pupils: 4, subject: "musica", sheet: true },
    { file: path.join(HERE, "fixtures/classe-errori.ods"), bad: [[2, "Rossi"], [3, "Bianchi"]], sheet: true },
    // The same class saved by LibreOffice as a flat file.
    { file: path.join(HERE, "fixtures/classe.fods"), pupils: 4, subject: "musica", sheet: true },
    { file: written("unicode-be.txt", utf16be("Cognome\tNome\tSesso\tMateria\r\nGallo\tEdoardo\tm\tfisica\r\n")),
      pupils: 1 },
    // UTF-8 with one stray byte: that line is the error, the others read as written.
    { file: written("byte-sbagliato.csv", Buffer.concat([Buffer.from("Cognome;Nome;Sesso;Materia\nRossi;Mario;m;storia\nBianchi;Anna;f;stori"),
      Buffer.from([0xe8]), Buffer.from("\nVerdi;Nicolò;x;storia\n")])), bad: [[3, "Bianchi;Anna;f;stori"], [4, "Verdi;Nicolò;x;storia"]] },
    // A pupil who left, hidden in the sheet: read, and said.
    { file: written("nascosto.xlsx", xlsx(row(1, ["Cognome", "Nome", "Sesso"]) + row(2, ["Rossi", "Mario", "m"]) +
      row(3, ["Bianchi", "Anna", "f"], ' hidden="1"'))), pupils: 2, subject: "storia", sheet: true },
    // Damaged cells (a shared string the file lacks, a formula saved without
    // its value) and hostile parts: the file refused, with one message.
    { file: written("testo-mancante.xlsx", xlsx(row(1, ["Cognome", "Nome", "Sesso"]) +
      '<row r="2"><c r="A2" t="s"><v>7</v></c></row>')), bad: [], refused: true },
    { file: written("formula.xlsx", xlsx(row(1, ["Cognome", "Nome", "Sesso"]) +
      '<row r="2"><c r="A2"><f>B1&amp;C1</f></c></row>')), bad: [], refused: true },
    // A comment past any real sheet's token, and a sheet of 80 MiB of
    // blanks that its zip says is 4,000 bytes.
    { file: written("commento.xlsx", xlsx("<!--" + " ".repeat(2 << 20) + "-->")), bad: [], refused: true },
    { file: written("bugiardo.xlsx", xlsx(Buffer.alloc(80 << 20, 0x20), 4000)), bad: [], refused: true },
    // Files that are no roster: one message each, not headed as a roster's errors.
    { file: written("giudizi.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n"), bad: [], refused: true },
    { file: written("foto.zip", storedZip("foto.txt", "non è un elenco")), bad: [], refused: true },
    // Larger than any roster: refused before it is read (a sparse file).
    { file: sparse("enorme.csv", (64 << 20) + 1), bad: [], refused: true },
    { file: written("righe-sbagliate.csv",
      "Cognome;Nome;Sesso;Materia\nRossi;Mario;x;storia\nBianchi;;f;storia\nVerdi;Anna;f;storia\nNeri;Luca;m;\n"),
    bad: [[2, "Rossi"], [3, "Bianchi"], [5, "Neri"]] },
    // Both judgments and no subject anywhere: the header's message.
    { file: written("senza-materia.csv", "Cognome;Nome;Sesso\nRossi;Mario;m\n"), bad: [] },
  ];
}

// A shared-strings row of cells.
const row = (line, cells, attributes = "") => `<row r="${line}"${attributes}>` +
  cells.map((cell) => `<c t="inlineStr"><is><t>${cell}</t></is></c>`).join("") + "</row>";

// An .xlsx of one sheet whose sheetData holds `rows`, its parts deflated;
// `declared`: the sheet's size as its zip tells it, true or not.
function xlsx(rows, declared) {
  const sheet = Buffer.concat([Buffer.from("<worksheet><sheetData>"), Buffer.from(rows), Buffer.from("</sheetData></worksheet>")]);
  return zipOf([
    ["xl/workbook.xml", '<workbook xmlns:r="r"><sheets><sheet name="3B" sheetId="1" r:id="rId1"/></sheets></workbook>'],
    ["xl/_rels/workbook.xml.rels",
      '<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>'],
    ["xl/worksheets/sheet1.xml", sheet, declared],
  ]);
}

function crc32(data) {
  let crc = 0xffffffff;
  for (const byte of data) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// A zip of deflated entries [name, data, declared size].
function zipOf(entries) {
  const locals = [], centrals = [];
  let offset = 0;
  for (const [name, text, declared] of entries) {
    const data = Buffer.from(text), nameBytes = Buffer.from(name, "utf8");
    const body = zlib.deflateRawSync(data, { level: 1 });
    // A large part's check is left out: the size is the lie it tells.
    const crc = data.length > 1 << 20 ? 0 : crc32(data);
    const local = Buffer.alloc(30), central = Buffer.alloc(46);
    local.writeUInt32LE(0x04034b50, 0); local.writeUInt16LE(20, 4); local.writeUInt16LE(8, 8); local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(body.length, 18); local.writeUInt32LE(declared ?? data.length, 22); local.writeUInt16LE(nameBytes.length, 26);
    central.writeUInt32LE(0x02014b50, 0); central.writeUInt16LE(20, 4); central.writeUInt16LE(20, 6); central.writeUInt16LE(8, 10);
    central.writeUInt32LE(crc, 16); central.writeUInt32LE(body.length, 20); central.writeUInt32LE(declared ?? data.length, 24);
    central.writeUInt16LE(nameBytes.length, 28); central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, body);
    centrals.push(central, nameBytes);
    offset += 30 + nameBytes.length + body.length;
  }
  const directory = Buffer.concat(centrals), end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0); end.writeUInt16LE(entries.length, 8); end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12); end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// A zip of one stored file.
function storedZip(name, text) {
  const data = Buffer.from(text, "utf8"), nameBytes = Buffer.from(name, "utf8");
  let crc = 0xffffffff;
  for (const byte of data) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  crc = (crc ^ 0xffffffff) >>> 0;
  const local = Buffer.alloc(30), central = Buffer.alloc(46), end = Buffer.alloc(22);
  local.writeUInt32LE(0x04034b50, 0); local.writeUInt16LE(20, 4); local.writeUInt32LE(crc, 14);
  local.writeUInt32LE(data.length, 18); local.writeUInt32LE(data.length, 22); local.writeUInt16LE(nameBytes.length, 26);
  central.writeUInt32LE(0x02014b50, 0); central.writeUInt16LE(20, 4); central.writeUInt16LE(20, 6);
  central.writeUInt32LE(crc, 16); central.writeUInt32LE(data.length, 20); central.writeUInt32LE(data.length, 24);
  central.writeUInt16LE(nameBytes.length, 28);
  end.writeUInt32LE(0x06054b50, 0); end.writeUInt16LE(1, 8); end.writeUInt16LE(1, 10);
  end.writeUInt32LE(46 + nameBytes.length, 12); end.writeUInt32LE(30 + nameBytes.length + data.length, 16);
  return Buffer.concat([local, nameBytes, data, central, nameBytes, end]);
}

// RFC 4180 as the command line writes it: ; or , records in CRLF or LF.
export function parseCsv(text) {
  text = text.replace(/^\ufeff/, "");
  const first = text.slice(0, text.search(/\r?\n|$/));
  const separator = [";", "\t", ","].map((c) => [c, first.split(c).length]).sort((a, b) => b[1] - a[1])[0][0];
  const rows = [];
  let row = [], cell = "", quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { cell += '"'; ++i; } else if (c === '"') quoted = false; else cell += c;
    } else if (c === '"' && cell === "") quoted = true;
    else if (c === separator) { row.push(cell); cell = ""; }
    else if (c === "\r" && text[i + 1] === "\n") continue;
    else if (c === "\n") { row.push(cell); rows.push(row); row = []; cell = ""; }
    else cell += c;
  }
  if (cell !== "" || row.length > 0) { row.push(cell); rows.push(row); }
  return rows;
}
