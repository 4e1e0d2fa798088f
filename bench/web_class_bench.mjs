// The class view's figures, for web_bench.mjs: a class of 30 and one of
// 1,000 pupils, each an .xlsx saved by LibreOffice, dropped on the view; the
// time from the drop to the cards drawn (the median of a few drops), and the
// page's memory once the 1,000 cards are shown: the renderer's own memory
// (private pages), and within it the script heap and the program's memory.
// Then the hostile spreadsheets (a 50 MB comment, 2 million attributes on
// one element, a 1 GiB blank sheet its zip calls 4,000 bytes), each dropped
// on a fresh page: the time to the refusal and the most the renderer's own
// memory grew meanwhile, sampled as it reads.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { once } from "node:events";
import zlib from "node:zlib";

const FIRST = ["Mario", "Anna", "Luca", "Giulia", "Nicolò", "Sofia", "Giovanni Battista", "Aurora", "Zoë", "Ștefan"];
const LAST = ["Rossi", "D'Amico", "Dell'Acqua", "Bianchi", "De Luca", "Esposito", "Lo Russo", "Wójcik", "Çelik", "Fontana"];
const SUBJECTS = ["storia", "matematica", "lingua e cultura straniera (inglese)", "educazione fisica", "scienze"];

// A roster of n pupils as an .xlsx, made from a CSV by LibreOffice.
function rosterXlsx(dir, n) {
  const lines = ["N.;Cognome;Nome;Sesso;Materia;Data di nascita"];
  for (let i = 0; i < n; ++i) {
    lines.push(`${i + 1};${LAST[i % 10]};${FIRST[(i * 7) % 10]};${i % 2 ? "f" : "m"};${SUBJECTS[i % 5]};${1 + (i % 28)}/0${1 + (i % 9)}/2012`);
  }
  const csv = path.join(dir, `classe-${n}.csv`);
  fs.writeFileSync(csv, lines.join("\n") + "\n");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-bench-lo-"));
  try {
    execFileSync("soffice", [`-env:UserInstallation=file://${profile}`, "--headless", "--infilter=CSV:59,34,76,1",
      "--convert-to", "xlsx", "--outdir", dir, csv], { stdio: "ignore", timeout: 120000 });
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return path.join(dir, `classe-${n}.xlsx`);
}

// Drops the file on the view and resolves, in the page, with the time until
// the cards are drawn (the frame after they are in the page).
async function dropTime(page, file) {
  const base64 = fs.readFileSync(file).toString("base64");
  return page.evaluate(async (base64, name) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name));
    const reads = giudizioClass.status.reads;
    const start = performance.now();
    document.getElementById("cv-trascina").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    while (giudizioClass.status.reads === reads) await new Promise((r) => setTimeout(r, 0));
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    return performance.now() - start;
  }, base64, path.basename(file));
}

// A zip of deflated entries [name, Buffer or [chunk, times], declared size]
// (a part of many chunks is deflated as a stream, never held whole).
async function zipOf(entries) {
  const locals = [], centrals = [];
  let offset = 0;
  for (const [name, data, declared] of entries) {
    const [chunk, times] = Buffer.isBuffer(data) ? [data, 1] : data;
    const deflater = zlib.createDeflateRaw({ level: 6 });
    const out = [];
    deflater.on("data", (piece) => out.push(piece));
    for (let k = 0; k < times; ++k) if (!deflater.write(chunk)) await once(deflater, "drain");
    deflater.end();
    await once(deflater, "end");
    const body = Buffer.concat(out), nameBytes = Buffer.from(name);
    const size = declared ?? chunk.length * times;
    const local = Buffer.alloc(30), central = Buffer.alloc(46);
    local.writeUInt32LE(0x04034b50, 0); local.writeUInt16LE(20, 4); local.writeUInt16LE(8, 8);
    local.writeUInt32LE(body.length, 18); local.writeUInt32LE(size, 22); local.writeUInt16LE(nameBytes.length, 26);
    central.writeUInt32LE(0x02014b50, 0); central.writeUInt16LE(20, 4); central.writeUInt16LE(20, 6); central.writeUInt16LE(8, 10);
    central.writeUInt32LE(body.length, 20); central.writeUInt32LE(size, 24); central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, body);
    centrals.push(central, nameBytes);
    offset += 30 + nameBytes.length + body.length;
  }
  const directory = Buffer.concat(centrals), end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0); end.writeUInt16LE(entries.length, 8); end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12); end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// The hostile .xlsx files, each a sheet part that no real sheet comes near.
async function hostileSheets(dir) {
  const workbook = ["xl/workbook.xml", Buffer.from('<workbook xmlns:r="r"><sheets><sheet name="3B" sheetId="1" r:id="rId1"/></sheets></workbook>')];
  const relations = ["xl/_rels/workbook.xml.rels",
    Buffer.from('<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')];
  const sheet = (middle) => Buffer.concat([Buffer.from("<worksheet><sheetData>"), middle, Buffer.from("</sheetData></worksheet>")]);
  const attributes = [];
  for (let k = 0; k < 2000000; ++k) attributes.push(`a${k}=""`);
  const files = {
    "a 50 MB comment": [["xl/worksheets/sheet1.xml", sheet(Buffer.from("<!--" + " ".repeat(50e6) + "-->"))]],
    "2 million attributes": [["xl/worksheets/sheet1.xml", sheet(Buffer.from("<row " + attributes.join(" ") + "/>"))]],
    "1 GiB blank sheet said to be 4,000 bytes": [["xl/worksheets/sheet1.xml", [Buffer.alloc(1 << 20, 0x20), 1024], 4000]],
  };
  const paths = {};
  for (const [what, parts] of Object.entries(files)) {
    const file = path.join(dir, `ostile-${Object.keys(paths).length}.xlsx`);
    fs.writeFileSync(file, await zipOf([workbook, relations, ...parts]));
    paths[what] = file;
  }
  return paths;
}

// Drops a hostile file and gives the time to its refusal and the most the
// renderer's own memory grew meanwhile (sampled every 10 ms).
async function hostileDrop(page, pid, file) {
  const before = privateBytes(pid);
  let most = before;
  const sampler = setInterval(() => { try { most = Math.max(most, privateBytes(pid)); } catch (e) { /* gone */ } }, 10);
  try {
    const ms = await dropTime(page, file);
    most = Math.max(most, privateBytes(pid));
    const refused = await page.$eval("#cv-errori", (e) => !e.hidden && e.textContent.length > 0);
    if (!refused) throw new Error(`${path.basename(file)} was not refused`);
    return { ms, grew_bytes: most - before };
  } finally {
    clearInterval(sampler);
  }
}

function privateBytes(pid) {
  const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  let kb = 0;
  for (const m of rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)) kb += Number(m[1]);
  return kb * 1024;
}

// `renderer(page)` gives the pid of the page's renderer process.
export async function measureClass(page, renderer, freshPage) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-bench-class-"));
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  try {
    const small = rosterXlsx(dir, 30);
    const large = rosterXlsx(dir, 1000);
    await page.evaluate(() => {
      for (const button of document.querySelectorAll("button")) if (button.textContent.trim() === "Tutta la classe") button.click();
    });
    const smallTimes = [], largeTimes = [];
    const cards = () => page.$$eval("#cv-schede article", (a) => a.length);
    for (let i = 0; i < 7; ++i) smallTimes.push(await dropTime(page, small));
    if ((await cards()) !== 30) throw new Error(`the view shows ${await cards()} cards of 30`);
    for (let i = 0; i < 3; ++i) largeTimes.push(await dropTime(page, large));
    if ((await cards()) !== 1000) throw new Error(`the view shows ${await cards()} cards of 1000`);
    const cdp = await page.createCDPSession();
    await cdp.send("HeapProfiler.collectGarbage");
    await cdp.send("Performance.enable");
    const { metrics } = await cdp.send("Performance.getMetrics");
    const metric = (name) => (metrics.find((m) => m.name === name) || {}).value || 0;
    const wasmBytes = await page.evaluate(() => Module.HEAPU8.buffer.byteLength);
    const figures = {
      class_30_drop_ms: median(smallTimes),
      class_1000_drop_ms: median(largeTimes),
      class_1000_renderer_private_bytes: privateBytes(renderer(page)),
      class_1000_js_heap_bytes: metric("JSHeapUsedSize"),
      class_1000_wasm_bytes: wasmBytes,
      class_1000_dom_nodes: metric("Nodes"),
    };
    // Each hostile file on a page of its own, the others closed, so that the
    // renderer measured is that page's.
    await page.close();
    const hostile = {};
    for (const [what, file] of Object.entries(await hostileSheets(dir))) {
      const fresh = await freshPage();
      await fresh.evaluate(() => {
        for (const button of document.querySelectorAll("button")) if (button.textContent.trim() === "Tutta la classe") button.click();
      });
      hostile[what] = await hostileDrop(fresh, renderer(fresh), file);
      await fresh.close();
    }
    return { ...figures, hostile_sheets: hostile };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
