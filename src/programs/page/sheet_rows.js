// The rows of a spreadsheet's first sheet, read in the page: an .xlsx (the
// workbook names its sheets, the shared strings hold the texts, the styles
// say which numbers are dates) or an .ods (content.xml), through the
// browser's DOMParser. Each row is { line, cells }: the sheet's row number
// and its cells, empty cells "" up to the last that is not; empty rows are
// left out. A cell is tagged with what it holds, for the class layer to show
// it as the spreadsheet does (batch/cell_text.h): "t" text as shown, "n" a
// number, "s" a date's serial day, "i" an ISO date; the tag is the first
// character, the value follows.
var giudizioSheets = (function () {
  "use strict";

  const MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
  const TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
  const OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

  class SheetError extends Error {}

  function parse(text) {
    const document = new DOMParser().parseFromString(text, "application/xml");
    if (document.getElementsByTagName("parsererror").length > 0) throw new SheetError("il foglio di calcolo è rovinato");
    return document;
  }

  const children = (node, ns, name) =>
    Array.prototype.filter.call(node.children, (child) => child.localName === name && child.namespaceURI === ns);
  const child = (node, ns, name) => children(node, ns, name)[0] || null;

  // Rows as given, empty ones left out, each without its trailing empty cells.
  function addRow(rows, line, cells) {
    let last = cells.length;
    while (last > 0 && cells[last - 1] === "") --last;
    if (last > 0) rows.push({ line, cells: cells.length === last ? cells : cells.slice(0, last) });
  }

  // ---- .xlsx ----------------------------------------------------------------

  // The sheet's limits and their messages, as the command line has them.
  const MAX_COLUMNS = 1024, MAX_CELLS = 1 << 20, MAX_TEXT = 16 << 20;
  class SheetLimits {
    constructor() { this.cells = 0; this.text = 0; }
    column(column) {
      if (column >= MAX_COLUMNS) throw new SheetError(`il foglio ha più di ${MAX_COLUMNS} colonne: non è un elenco di classe.`);
    }
    add(columns, text) {
      this.cells += columns;
      this.text += text.length;
      if (this.cells > MAX_CELLS || this.text > MAX_TEXT) throw new SheetError("il foglio è troppo grande per un elenco di classe.");
    }
  }

  // "AB12" -> 27 (columns from 0).
  function columnOf(reference) {
    let column = 0;
    for (const c of reference) {
      const code = c.charCodeAt(0);
      if (code < 65 || code > 90) break;
      column = column * 26 + (code - 64);
    }
    return column - 1;
  }

  // Every <t> of a string item, without the phonetic runs (<rPh>).
  function stringItem(item) {
    let text = "";
    for (const t of item.getElementsByTagNameNS(MAIN, "t")) {
      if (t.parentNode.localName !== "rPh") text += t.textContent;
    }
    return text;
  }

  function resolvePath(target) {
    if (target.startsWith("/")) return target.slice(1);
    const parts = ("xl/" + target).split("/");
    const path = [];
    for (const part of parts) {
      if (part === "..") path.pop();
      else if (part !== ".") path.push(part);
    }
    return path.join("/");
  }

  // `dateFormats(formats)`: for each [numFmtId, formatCode], whether it
  // shows a date (the class layer decides).
  async function xlsxRows(bytes, list, dateFormats) {
    const zip = giudizioZip;
    const workbook = parse(await zip.text(bytes, list, "xl/workbook.xml"));
    const sheet = workbook.getElementsByTagNameNS(MAIN, "sheet")[0];
    if (!sheet) throw new SheetError("il file non ha nessun foglio.");
    const properties = workbook.getElementsByTagNameNS(MAIN, "workbookPr")[0];
    const date1904 = !!properties && /^(1|true)$/.test(properties.getAttribute("date1904") || "");
    const id = sheet.getAttributeNS(RELATIONSHIPS, "id");
    const relations = parse((await zip.text(bytes, list, "xl/_rels/workbook.xml.rels")) || "<Relationships/>");
    let sheetPath = null, stringsPath = "xl/sharedStrings.xml";
    for (const relation of relations.getElementsByTagName("Relationship")) {
      const target = relation.getAttribute("Target") || "";
      const path = target.startsWith("/") ? target.slice(1) : resolvePath(target);
      if (relation.getAttribute("Id") === id) sheetPath = path;
      if ((relation.getAttribute("Type") || "").endsWith("/sharedStrings")) stringsPath = path;
    }
    const sheetText = sheetPath && (await zip.text(bytes, list, sheetPath));
    if (!sheetText) throw new SheetError("il foglio «" + (sheet.getAttribute("name") || "") + "» manca nel file.");

    const strings = [];
    const sharedText = await zip.text(bytes, list, stringsPath);
    if (sharedText) for (const item of children(parse(sharedText).documentElement, MAIN, "si")) strings.push(stringItem(item));

    // Each cell style: whether its number shows as a date.
    let dateStyles = [];
    const stylesText = await zip.text(bytes, list, "xl/styles.xml");
    if (stylesText) {
      const styles = parse(stylesText);
      const custom = {};
      for (const format of styles.getElementsByTagNameNS(MAIN, "numFmt")) {
        custom[Number(format.getAttribute("numFmtId"))] = format.getAttribute("formatCode") || "";
      }
      const cellXfs = styles.getElementsByTagNameNS(MAIN, "cellXfs")[0];
      if (cellXfs) {
        const formats = children(cellXfs, MAIN, "xf").map((xf) => {
          const formatId = Number(xf.getAttribute("numFmtId")) || 0;
          return [formatId, custom[formatId] || ""];
        });
        dateStyles = dateFormats(formats);
      }
    }

    const rows = [];
    const limits = new SheetLimits();
    const data = parse(sheetText).getElementsByTagNameNS(MAIN, "sheetData")[0];
    if (!data) return { rows, date1904 };
    let line = 0;
    for (const row of children(data, MAIN, "row")) {
      const number = Number(row.getAttribute("r")) || 0;
      line = number > line ? number : line + 1;
      const cells = [];
      let column = -1;
      for (const cell of children(row, MAIN, "c")) {
        const reference = cell.getAttribute("r");
        const at = reference ? columnOf(reference) : -1;
        column = at > column ? at : column + 1;
        const type = cell.getAttribute("t") || "n";
        const v = child(cell, MAIN, "v");
        const raw = v ? v.textContent : "";
        let value = "";
        if (type === "s") value = raw === "" ? "" : "t" + (strings[Number(raw)] ?? "");
        else if (type === "inlineStr") { const is = child(cell, MAIN, "is"); value = is ? "t" + stringItem(is) : ""; }
        else if (type === "b") value = raw === "" ? "" : raw === "1" ? "tVERO" : "tFALSO";
        else if (type === "d") value = "i" + raw;
        else if (type !== "n" || raw === "") value = raw === "" ? "" : "t" + raw;
        else value = (dateStyles[Number(cell.getAttribute("s")) || 0] ? "s" : "n") + raw;
        if (value.length <= 1) continue;
        limits.column(column);
        // A cell given twice keeps its first value.
        if (column < cells.length) continue;
        limits.add(column + 1 - cells.length, value);
        while (cells.length < column) cells.push("");
        cells.push(value);
      }
      if (cells.length > 0 && rows.length > 0 && line < rows[rows.length - 1].line) {
        throw new SheetError(`le righe del foglio non sono in ordine (riga ${line}).`);
      }
      addRow(rows, line, cells);
    }
    return { rows, date1904 };
  }

  // ---- .ods -----------------------------------------------------------------

  // A paragraph's text: its spans and links as text, <text:s c="N"/> as N
  // blanks, tabs and line breaks as themselves.
  function paragraphText(node) {
    let text = "";
    for (const part of node.childNodes) {
      if (part.nodeType === 3 || part.nodeType === 4) { text += part.data; continue; }
      if (part.nodeType !== 1) continue;
      if (part.namespaceURI === TEXT && part.localName === "s") text += " ".repeat(Number(part.getAttributeNS(TEXT, "c")) || 1);
      else if (part.namespaceURI === TEXT && part.localName === "tab") text += "\t";
      else if (part.namespaceURI === TEXT && part.localName === "line-break") text += "\n";
      else if (!(part.namespaceURI === OFFICE && part.localName === "annotation")) text += paragraphText(part);
    }
    return text;
  }

  // A cell's shown value: a date or a number from its value, anything else
  // (text, percentages, currencies, times) as its paragraphs show it.
  function odsCell(cell) {
    const type = cell.getAttributeNS(OFFICE, "value-type");
    if (type === "date") return "i" + (cell.getAttributeNS(OFFICE, "date-value") || "");
    if (type === "boolean") return cell.getAttributeNS(OFFICE, "boolean-value") === "true" ? "tVERO" : "tFALSO";
    const paragraphs = Array.prototype.filter.call(cell.children, (part) =>
      part.namespaceURI === TEXT && (part.localName === "p" || part.localName === "h"));
    const text = paragraphs.map(paragraphText).join("\n");
    if (type === "float") {
      const value = cell.getAttributeNS(OFFICE, "value") || "";
      if (/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(value)) return "n" + value;
    }
    return text === "" ? "" : "t" + text;
  }

  function odsRows(contentText) {
    const content = parse(contentText);
    const table = content.getElementsByTagNameNS(TABLE, "table")[0];
    const rows = [];
    if (!table) throw new SheetError("il file non ha nessun foglio.");
    const limits = new SheetLimits();
    let line = 1;
    // Rows stand in the table itself or in its header-rows and row-groups.
    const walk = (parent) => {
      for (const node of parent.children) {
        if (node.namespaceURI !== TABLE) continue;
        if (node.localName === "table-row") {
          const repeat = Math.min(1 << 20, Math.max(1, Number(node.getAttributeNS(TABLE, "number-rows-repeated")) || 1));
          const cells = [];
          // Empty cells count only where a cell with text follows them: a
          // sheet's rows end in a run of them as wide as the sheet.
          let column = 0;
          for (const cell of node.children) {
            if (cell.namespaceURI !== TABLE || (cell.localName !== "table-cell" && cell.localName !== "covered-table-cell")) continue;
            const times = Math.min(1 << 20, Math.max(1, Number(cell.getAttributeNS(TABLE, "number-columns-repeated")) || 1));
            const value = odsCell(cell);
            if (value !== "") {
              for (let k = 0; k < times; ++k) {
                limits.column(column + k);
                while (cells.length < column + k) cells.push("");
                cells.push(value);
              }
            }
            column += times;
          }
          if (cells.length > 0) {
            // A row repeated is the same row again; an empty one is only counted.
            for (let k = 0; k < repeat; ++k) {
              limits.add(cells.length, cells.join(""));
              addRow(rows, line + k, k === 0 ? cells : cells.slice());
            }
          }
          line += repeat;
        } else if (node.localName === "table-header-rows" || node.localName === "table-row-group" || node.localName === "table-rows") {
          walk(node);
        }
      }
    };
    walk(table);
    return { rows, date1904: false };
  }

  // ---- the file ---------------------------------------------------------------

  // The names of a zip's entries and its "mimetype" entry's text, for the
  // class layer to tell what the zip is; null when the bytes are no zip the
  // page can read.
  async function zipContents(bytes) {
    try {
      const list = giudizioZip.entries(bytes);
      return { list, names: [...list.keys()], mimetype: (await giudizioZip.text(bytes, list, "mimetype")) || "" };
    } catch (error) {
      if (error instanceof giudizioZip.ZipError) throw new SheetError(error.message + ".");
      throw error;
    }
  }

  // { rows, date1904 } of the spreadsheet's first sheet, `kind` "xlsx" or "ods".
  async function read(bytes, contents, kind, dateFormats) {
    try {
      if (kind === "xlsx") return await xlsxRows(bytes, contents.list, dateFormats);
      const content = await giudizioZip.text(bytes, contents.list, "content.xml");
      if (content === null) throw new SheetError("manca content.xml nel file.");
      return odsRows(content);
    } catch (error) {
      if (error instanceof giudizioZip.ZipError) throw new SheetError(error.message + ".");
      throw error;
    }
  }

  return { zipContents, read, SheetError };
})();
