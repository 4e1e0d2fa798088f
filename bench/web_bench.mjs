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
// - the page's size, and gzipped.
//
//   node bench/web_bench.mjs --page build-web/giudizio.html [--rounds N]
import fs from "node:fs";
import zlib from "node:zlib";
import { openPage, sendKey, servePage, settled, startBrowser, status } from "../tests/e2e/web/harness.mjs";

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
} finally {
  await session.close();
  await server.close();
}
const bytes = fs.readFileSync(pageFile);
figures.page_bytes = bytes.length;
figures.page_gzip_bytes = zlib.gzipSync(bytes, { level: 9 }).length;
console.log(JSON.stringify(figures));
