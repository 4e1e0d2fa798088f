// The class as an .xlsx spreadsheet, made in the page: the rows of the CSV
// form (the roster's columns, then the judgments) as one sheet, a bold
// header row, the judgments' cells wrapped, column widths that read; the
// parts stored in a zip without compression (a spreadsheet reader needs no
// more, and the page has no deflate of its own to write with).
var giudizioXlsx = (function () {
  "use strict";

  // ---- the CSV form read back ---------------------------------------------
  // RFC 4180 as the class layer writes it: a byte-order mark, the separator
  // of its first line (; , or tab), quoted cells with doubled quotes and
  // line ends inside, records ending in CRLF.
  function csvRows(text) {
    text = text.replace(/^\ufeff/, "");
    const firstLine = text.slice(0, text.search(/\r?\n|$/));
    const counts = [";", "\t", ","].map((c) => [c, firstLine.split(c).length]);
    const separator = counts.sort((a, b) => b[1] - a[1])[0][0];
    const rows = [];
    let row = [], cell = "", quoted = false, i = 0;
    while (i < text.length) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { cell += '"'; i += 2; continue; }
        if (c === '"') { quoted = false; ++i; continue; }
        cell += c; ++i; continue;
      }
      if (c === '"' && cell === "") { quoted = true; ++i; continue; }
      if (c === separator) { row.push(cell); cell = ""; ++i; continue; }
      if (c === "\r" && text[i + 1] === "\n") { ++i; continue; }
      if (c === "\n") { row.push(cell); rows.push(row); row = []; cell = ""; ++i; continue; }
      cell += c; ++i;
    }
    if (cell !== "" || row.length > 0) { row.push(cell); rows.push(row); }
    return rows;
  }

  // ---- the sheet's XML ----------------------------------------------------
  // Text as XML character data: the markup characters escaped, the control
  // characters XML cannot hold left out.
  const xmlText = (text) => text.replace(/[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]/g, "")
    .replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

  function columnName(index) {
    let name = "";
    for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
    return name;
  }

  // A column as wide as its longest line, between 8 and 60 characters.
  function widths(rows) {
    const width = [];
    for (const row of rows) {
      row.forEach((cell, column) => {
        const longest = Math.max(0, ...cell.split("\n").map((line) => [...line].length));
        width[column] = Math.max(width[column] || 8, Math.min(60, longest + 2));
      });
    }
    return width;
  }

  function sheetXml(rows) {
    const parts = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n',
      '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">',
      '<sheetViews><sheetView workbookViewId="0"><pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews>',
      "<cols>"];
    widths(rows).forEach((width, column) => {
      parts.push(`<col min="${column + 1}" max="${column + 1}" width="${width}" customWidth="1"/>`);
    });
    parts.push("</cols><sheetData>");
    rows.forEach((row, r) => {
      parts.push(`<row r="${r + 1}">`);
      row.forEach((cell, column) => {
        if (cell === "") return;
        // Style 1: the header, bold; style 2: a cell of several lines, wrapped.
        const style = r === 0 ? 1 : cell.includes("\n") ? 2 : 0;
        parts.push(`<c r="${columnName(column)}${r + 1}" t="inlineStr"${style ? ` s="${style}"` : ""}>` +
          `<is><t xml:space="preserve">${xmlText(cell)}</t></is></c>`);
      });
      parts.push("</row>");
    });
    parts.push("</sheetData></worksheet>");
    return parts.join("");
  }

  const PARTS = {
    "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' +
      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
      '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' +
      '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>' +
      "</Types>",
    "_rels/.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' +
      '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>' +
      "</Relationships>",
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' +
      '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>' +
      '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>' +
      "</Relationships>",
    "xl/styles.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' +
      '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' +
      '<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>' +
      '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>' +
      '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
      '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
      '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>' +
      '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>' +
      '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1"><alignment wrapText="1" vertical="top"/></xf></cellXfs>' +
      '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>' +
      "</styleSheet>",
  };

  function workbookXml(sheetName) {
    return '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n' +
      '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' +
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">' +
      `<sheets><sheet name="${xmlText(sheetName)}" sheetId="1" r:id="rId1"/></sheets></workbook>`;
  }

  // ---- the zip ------------------------------------------------------------
  const CRC_TABLE = (function () {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // Entries stored as they are, their names in UTF-8, dated `when`.
  function storedZip(files, when) {
    const encoder = new TextEncoder();
    const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
    const date = ((when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
    const locals = [], centrals = [];
    let offset = 0;
    for (const [name, text] of files) {
      const nameBytes = encoder.encode(name);
      const data = encoder.encode(text);
      const crc = crc32(data);
      const header = (size) => {
        const b = new Uint8Array(size);
        const v = new DataView(b.buffer);
        return [b, v];
      };
      const [local, lv] = header(30);
      lv.setUint32(0, 0x04034b50, true); lv.setUint16(4, 20, true); lv.setUint16(6, 0x800, true);
      lv.setUint16(8, 0, true); lv.setUint16(10, time, true); lv.setUint16(12, date, true);
      lv.setUint32(14, crc, true); lv.setUint32(18, data.length, true); lv.setUint32(22, data.length, true);
      lv.setUint16(26, nameBytes.length, true); lv.setUint16(28, 0, true);
      const [central, cv] = header(46);
      cv.setUint32(0, 0x02014b50, true); cv.setUint16(4, 20, true); cv.setUint16(6, 20, true);
      cv.setUint16(8, 0x800, true); cv.setUint16(10, 0, true); cv.setUint16(12, time, true); cv.setUint16(14, date, true);
      cv.setUint32(16, crc, true); cv.setUint32(20, data.length, true); cv.setUint32(24, data.length, true);
      cv.setUint16(28, nameBytes.length, true); cv.setUint32(42, offset, true);
      locals.push(local, nameBytes, data);
      centrals.push(central, nameBytes);
      offset += 30 + nameBytes.length + data.length;
    }
    const centralSize = centrals.reduce((sum, part) => sum + part.length, 0);
    const end = new Uint8Array(22);
    const ev = new DataView(end.buffer);
    ev.setUint32(0, 0x06054b50, true);
    ev.setUint16(8, files.length, true); ev.setUint16(10, files.length, true);
    ev.setUint32(12, centralSize, true); ev.setUint32(16, offset, true);
    return new Blob([...locals, ...centrals, end]);
  }

  // The .xlsx of a class's CSV form, its sheet named `sheetName`.
  function workbook(csvText, sheetName, when) {
    const name = (sheetName || "Giudizi").replace(/[\\/?*:[\]]/g, " ").slice(0, 31) || "Giudizi";
    return storedZip([
      ["[Content_Types].xml", PARTS["[Content_Types].xml"]],
      ["_rels/.rels", PARTS["_rels/.rels"]],
      ["xl/workbook.xml", workbookXml(name)],
      ["xl/_rels/workbook.xml.rels", PARTS["xl/_rels/workbook.xml.rels"]],
      ["xl/styles.xml", PARTS["xl/styles.xml"]],
      ["xl/worksheets/sheet1.xml", sheetXml(csvRows(csvText))],
    ], when || new Date());
  }

  return { workbook, csvRows, crc32 };
})();
