// Packs the program inside the page: emscripten leaves the WebAssembly in
// the page as base64 (SINGLE_FILE); this deflates it and puts it at the
// head of emscripten's script as `giudizioProgram`, which the page's
// Module.instantiateWasm inflates with the browser's own DecompressionStream
// (shell.html). Zopfli deflates the module to a third of its size, a
// twentieth smaller than zlib's best, and its base64 then barely grows when
// the page is served gzipped.
//   node pack_program.js ZOPFLI PAGE
"use strict";
const fs = require("fs");
const { execFileSync } = require("child_process");

const [zopfli, page] = process.argv.slice(2);
const html = fs.readFileSync(page, "latin1");
const literal = /"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/g;
const found = [...html.matchAll(literal)];
if (found.length !== 1) throw new Error(`${page}: ${found.length} programs in base64, one expected`);
const wasm = Buffer.from(found[0][1], "base64");
fs.writeFileSync(page + ".wasm", wasm);
const packed = execFileSync(zopfli, ["--zlib", "-c", page + ".wasm"], { maxBuffer: 1 << 26 }).toString("base64");
fs.unlinkSync(page + ".wasm");
const at = found[0].index;
const scriptStart = html.lastIndexOf("<script>", at);
if (scriptStart < 0) throw new Error(`${page}: the program is outside a script`);
const head = scriptStart + "<script>".length;
const out = html.slice(0, head) + `\nvar giudizioProgram="${packed}";\n` + html.slice(head, at) +
  '"data:application/octet-stream;base64,"' + html.slice(at + found[0][0].length);
fs.writeFileSync(page + ".new", out, "latin1");
fs.renameSync(page + ".new", page);
