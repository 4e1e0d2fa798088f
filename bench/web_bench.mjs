// The browser page's figures, measured in the distribution's Chromium
// (headless, through the tests' harness), printed as one line of JSON for
// run_bench.py:
// - load to the first frame: performance.now() at the first canvas drawing,
//   from the start of the navigation (the median of several loads);
// - key to canvas drawn: from the key event's timestamp to the end of the
//   putImageData its frame caused (menu key, 1 and 2 in the main loop);
// - the renderer's CPU while the program waits at a key and in the exit
//   dialog: every thread of the page's renderer processes (/proc schedstat),
//   over a few seconds of waiting;
// - the page's size, and gzipped, and its split: the program (the
//   WebAssembly and emscripten's script around it), of it the class layer
//   (the code of the functions giudizio_batch defines, by the link's symbol
//   map), and the page's own HTML, CSS and script (src/programs/page/shell.html).
// - the class view's drop to cards and memory (web_class_bench.mjs).
//
//   node bench/web_bench.mjs --page build-web/giudizio.html [--rounds N]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { openPage, sendKey, servePage, settled, startBrowser, status } from "../tests/e2e/web/harness.mjs";
import { measureClass } from "./web_class_bench.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const pageFile = option("--page");
const rounds = Number(option("--rounds", "20"));
const IDLE_MS = 10000;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : null; };

// The processes below pid, and pid itself.
function descendants(pid) {
  const parents = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      parents.set(Number(entry), ppid);
    } catch {
      // the process ended meanwhile
    }
  }
  const found = [pid];
  for (let i = 0; i < found.length; ++i) {
    for (const [child, parent] of parents) if (parent === found[i]) found.push(child);
  }
  return found;
}

function rendererPids(browserPid) {
  return descendants(browserPid).filter((pid) => {
    try {
      return fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer");
    } catch {
      return false;
    }
  });
}

// CPU time of every thread of the processes, in nanoseconds, by "pid/tid";
// and the processes' whole time (dead threads included) in clock ticks.
function cpuSample(pids) {
  const threads = new Map();
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);  // utime + stime
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        threads.set(`${pid}/${task}`, Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]));
      }
    } catch {
      // the process or the thread ended meanwhile
    }
  }
  return { threads, ticks };
}

// The page's renderer: of the browser's renderer processes (a spare one
// waits beside it), the one that has worked most, running the program.
function pageRenderer(browserPid) {
  let best = null;
  let bestTicks = -1;
  for (const pid of rendererPids(browserPid)) {
    const { ticks } = cpuSample([pid]);
    if (ticks > bestTicks) [best, bestTicks] = [pid, ticks];
  }
  return best;
}

// The page's renderer's CPU over IDLE_MS of waiting, in ms per second, from
// its threads' own times (a thread that ends meanwhile loses its share,
// which the process's ticks would keep, at a resolution of 10 ms).
async function idleCpu(browserPid) {
  const pid = pageRenderer(browserPid);
  await new Promise((r) => setTimeout(r, 1000));
  const before = cpuSample([pid]);
  await new Promise((r) => setTimeout(r, IDLE_MS));
  const after = cpuSample([pid]);
  let threadNs = 0;
  for (const [id, ns] of after.threads) threadNs += ns - (before.threads.get(id) ?? 0);
  if (process.env.GIUDIZIO_BENCH_THREADS) {
    console.error(`renderer ${pid}: threads ${threadNs / 1e6} ms, ticks ${(after.ticks - before.ticks) * 10} ms in ${IDLE_MS} ms`);
  }
  return threadNs / 1e6 / (IDLE_MS / 1000);
}

// The sizes of the function bodies of a WebAssembly module, by function
// index (the imported functions first, without bodies).
function functionSizes(wasm) {
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do { byte = wasm[at++]; value += (byte & 0x7f) * 2 ** shift; shift += 7; } while (byte & 0x80);
    return value;
  };
  const name = () => { const n = leb(); at += n; };
  let imported = 0;
  const sizes = new Map();
  while (at < wasm.length) {
    const id = wasm[at++];
    const size = leb();
    const end = at + size;
    if (id === 2) {
      for (let count = leb(), i = 0; i < count; ++i) {
        name();
        name();
        const kind = wasm[at++];
        if (kind === 0) { leb(); ++imported; }
        else if (kind === 1) { at++; const flags = leb(); leb(); if (flags & 1) leb(); }
        else if (kind === 2) { const flags = leb(); leb(); if (flags & 1) leb(); }
        else if (kind === 3) { at += 2; }
        else if (kind === 4) { at++; leb(); }
      }
    } else if (id === 10) {
      for (let count = leb(), i = 0; i < count; ++i) {
        const start = at;
        const body = leb();
        sizes.set(imported + i, at - start + body);
        at += body;
      }
    }
    at = end;
  }
  return sizes;
}

// The page's parts: the WebAssembly (deflated, base64 inside the page), the rest of
// emscripten's script, the shell's own HTML, CSS and script; and the class
// layer's share of the WebAssembly.
function sizeSplit(html) {
  const gz = (text) => zlib.gzipSync(Buffer.from(text, "latin1"), { level: 9 }).length;
  // The WebAssembly deflated, as base64, at the head of emscripten's script.
  const base64 = /giudizioProgram="([A-Za-z0-9+/=]*)"/.exec(html)?.[1] ?? "";
  const wasm = zlib.inflateSync(Buffer.from(base64, "base64"));
  const glueStart = html.lastIndexOf("<script", html.indexOf(base64));
  const glueEnd = html.indexOf("</script>", glueStart) + "</script>".length;
  const glue = html.slice(glueStart, glueEnd).replace(base64, "");
  const shell = html.slice(0, glueStart) + html.slice(glueEnd);
  const split = {
    program_bytes: base64.length + glue.length, program_gzip_bytes: gz(base64 + glue),
    wasm_bytes: wasm.length,
    script_bytes: shell.length, script_gzip_bytes: gz(shell),
    class_layer_wasm_bytes: null,
  };
  // The class layer's functions, where the build left its symbol map and
  // the library beside the page.
  const dir = path.dirname(pageFile);
  const symbols = path.join(dir, "giudizio.html.symbols");
  const library = path.join(dir, "src", "batch", "libgiudizio_batch.a");
  if (fs.existsSync(symbols) && fs.existsSync(library)) {
    // The map names the functions demangled, with some characters as \\xx.
    const defined = new Set(execFileSync("emnm", ["--defined-only", "--demangle", "--format=just-symbols", library],
      { encoding: "utf8", maxBuffer: 64 << 20 })
      .split("\n").map((line) => line.trim()).filter(Boolean));
    const sizes = functionSizes(wasm);
    let classBytes = 0;
    for (const line of fs.readFileSync(symbols, "utf8").split("\n")) {
      const colon = line.indexOf(":");
      if (colon < 0) continue;
      const name = line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
      if (defined.has(name)) classBytes += sizes.get(Number(line.slice(0, colon))) ?? 0;
    }
    split.class_layer_wasm_bytes = classBytes;
  }
  return split;
}

const server = await servePage(pageFile);
const figures = {};
// Each load in a browser of its own, as a teacher's first visit; the rest in
// another, whose only tab is the page.
const loads = [];
for (let i = 0; i < 5; ++i) {
  const session = await startBrowser();
  try {
    const page = await openPage(session, server.url, { clock: null });
    loads.push((await status(page)).firstFrameMs);
  } finally {
    await session.close();
  }
}
figures.first_frame_ms = median(loads);
const session = await startBrowser();
try {
  const page = await openPage(session, server.url, { clock: null });
  for (const key of ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"]) {
    await sendKey(page, key);
    await settled(page);
  }
  const browserPid = session.browser.process().pid;
  figures.key_wait_cpu_ms_per_s = await idleCpu(browserPid);

  const times = [];
  for (let i = 0; i < rounds; ++i) {
    for (const key of ["q", "1", "2"]) {
      const before = await status(page);
      await sendKey(page, key);
      await settled(page);
      const after = await status(page);
      if (after.frames > before.frames) times.push(after.lastDrawMs - after.lastKeyMs);
    }
  }
  figures.key_to_draw_ms = median(times);
  figures.key_to_draw_samples = times.length;

  await sendKey(page, "Escape");
  await settled(page);
  figures.exit_dialog_cpu_ms_per_s = await idleCpu(browserPid);

  Object.assign(figures, await measureClass(page, () => pageRenderer(browserPid),
    () => openPage(session, server.url, { clock: null })));
} finally {
  await session.close();
  await server.close();
}
const bytes = fs.readFileSync(pageFile);
figures.page_bytes = bytes.length;
figures.page_gzip_bytes = zlib.gzipSync(bytes, { level: 9 }).length;
Object.assign(figures, sizeSplit(bytes.toString("latin1")));
console.log(JSON.stringify(figures));
