// The class view's figures, for web_bench.mjs: a class of 30 and one of
// 1,000 pupils, each an .xlsx saved by LibreOffice, dropped on the view; the
// time from the drop to the cards drawn (the median of a few drops), and the
// page's memory once the 1,000 cards are shown: the renderer's own memory
// (private pages), and within it the script heap and the program's memory.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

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

function privateBytes(pid) {
  const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  let kb = 0;
  for (const m of rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)) kb += Number(m[1]);
  return kb * 1024;
}

// `renderer(page)` gives the pid of the page's renderer process.
export async function measureClass(page, renderer) {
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
    return {
      class_30_drop_ms: median(smallTimes),
      class_1000_drop_ms: median(largeTimes),
      class_1000_renderer_private_bytes: privateBytes(renderer(page)),
      class_1000_js_heap_bytes: metric("JSHeapUsedSize"),
      class_1000_wasm_bytes: wasmBytes,
      class_1000_dom_nodes: metric("Nodes"),
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
