// The browser tests' harness: the page served on a port of its own, the
// distribution's Chromium started with a profile of its own, keys sent as a
// user's keyboard sends them, the program's state and the canvas read back.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const WIDTH = 640;
export const HEIGHT = 350;

// How long a wait for the page gives up at the earliest: the page compiles
// and the title runs in real time, several times slower on a loaded machine.
// A wait ends as soon as its condition holds; only a failing test waits long.
export const WAIT_MS = 120000;

// Command-line options: --page FILE (giudizio.html), --frames TOOL
// (giudizio_frames) and --pictures DIR (where the README's pictures go), as
// ctest passes them.
export function options() {
  const args = process.argv.slice(2);
  const result = {};
  for (let i = 0; i < args.length; i += 2) result[args[i].replace(/^--/, "")] = args[i + 1];
  if (!result.page || !fs.existsSync(result.page)) fail(`the page ${result.page} is missing`);
  return result;
}

export function fail(message) {
  console.error("FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

export function check(ok, message) {
  if (!ok) fail(message);
}

// Serves the page, and the files beside it that it uses over HTTP (its
// manifest, icons and service worker), on 127.0.0.1 and a port the system
// picks.
const SERVED = {
  "giudizio.html": "text/html; charset=utf-8",
  "giudizio.webmanifest": "application/manifest+json",
  "giudizio-sw.js": "text/javascript",
  "giudizio-192.png": "image/png",
  "giudizio-512.png": "image/png",
};
export async function servePage(pageFile) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    const name = url.pathname.slice(1);
    const file = path.join(path.dirname(pageFile), name);
    if (!Object.hasOwn(SERVED, name) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "content-type": SERVED[name], "cache-control": "no-store" });
    response.end(fs.readFileSync(name === "giudizio.html" ? pageFile : file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/giudizio.html`, close: () => new Promise((r) => server.close(r)) };
}

function findChromium() {
  if (process.env.GIUDIZIO_CHROMIUM) return process.env.GIUDIZIO_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      // try the next name
    }
  }
  fail("no chromium on PATH (scripts/install-deps.sh installs it)");
}

// Starts Chromium headless with an empty profile of its own. Every request a
// page makes is recorded, so that a test can tell none left this machine.
export async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-chromium-"));
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--window-size=1280,700"];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir: profile, args, timeout: WAIT_MS,
    defaultViewport: { width: 1280, height: 700 },
  });
  const requests = [];
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, requests, close };
}

// A new tab on the page with the test's fixed clock; resolves once the
// program waits at its first key.
export async function openPage(session, url, { clock = [12, 0, 0, 0], device = null } = {}) {
  const page = await session.browser.newPage();
  page.setDefaultTimeout(WAIT_MS);
  if (device) await page.emulate(device);
  page.on("request", (request) => session.requests.push(request.url()));
  page.on("pageerror", (error) => console.error("page error: " + error.message));
  page.on("console", (message) => {
    if (message.type() === "error") console.error("page console: " + message.text());
  });
  if (clock) await page.evaluateOnNewDocument((c) => { window.giudizioTestClock = c; }, clock);
  await page.goto(url);
  await settled(page);
  return page;
}

// The requests that went anywhere but this machine or the page itself.
export function foreignRequests(session) {
  return session.requests.filter((address) => {
    const url = new URL(address);
    if (url.protocol === "data:" || url.protocol === "file:" || url.protocol === "blob:") return false;
    return url.hostname !== "127.0.0.1";
  });
}

// Waits until the program has read every key sent and waits for the next
// (or has ended).
export async function settled(page, timeout = WAIT_MS) {
  await page.waitForFunction(() => {
    const s = giudizioPage.status;
    return s.ended !== null || (s.waiting && s.keysTaken === s.keysSent && s.frames > 0);
  }, { polling: 5, timeout });
}

export async function status(page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(giudizioPage.status)));
}

// Sends one key as a keyboard does: a named key (Enter, Escape, ArrowUp, F1,
// ...), "Ctrl+x", or one character, with the character in the key event
// (accented letters included, as a keyboard layout gives them).
export async function sendKey(page, name) {
  if (name.startsWith("Ctrl+") && name.length === 6) {
    await page.keyboard.down("Control");
    await page.keyboard.press(name[5]);
    await page.keyboard.up("Control");
    return;
  }
  if ([...name].length === 1) {
    const cdp = await page.createCDPSession();
    const code = /^[a-z]$/i.test(name) ? "Key" + name.toUpperCase() : "";
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: name, code, text: name, unmodifiedText: name });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: name, code });
    await cdp.detach();
    return;
  }
  await page.keyboard.press(name);
}

// The canvas's 640 x 350 RGBA pixels.
// From the title to Mario Rossi's judgments (storia), as a new user types
// them; the text view's text once they are there.
export async function reachFirstJudgments(page) {
  await page.click("canvas");
  for (const key of [" ", " ", ..."Mario", "Enter", ..."Rossi", "Enter", "m", ..."storia", "Enter"]) {
    await settled(page);
    await sendKey(page, key);
  }
  await page.waitForFunction(() => document.getElementById("testo").textContent.includes("Mario Rossi, storia"),
    { timeout: WAIT_MS });
  await settled(page);
  return page.$eval("#testo", (t) => t.textContent);
}

export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("tela");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

// The headless program's frames for the same keys and clock: frame i is the
// screen it waited on before key i.
// With textFile, the last text screen is written there too.
export function headlessFrames(tool, keys, clock = "12:00:00.00", textFile = null) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-frames-"));
  const text = textFile ? ["--text", textFile] : [];
  const outcome = execFileSync(tool, ["--clock", clock, ...text, "--rgba", dir, ...keys], { encoding: "utf8" }).trim();
  const frames = [];
  for (let i = 0; fs.existsSync(path.join(dir, `frame-${i}.rgba`)); ++i) {
    frames.push(fs.readFileSync(path.join(dir, `frame-${i}.rgba`)));
  }
  fs.rmSync(dir, { recursive: true, force: true });
  return { frames, outcome };
}

// A picture of the page as it looks, one image pixel a CSS pixel, into the
// --pictures folder when there is one.
export async function savePicture(page, opts, name) {
  if (!opts.pictures) return;
  const size = await page.evaluate(() => ({ width: innerWidth, height: innerHeight, ratio: devicePixelRatio }));
  fs.mkdirSync(opts.pictures, { recursive: true });
  await page.screenshot({
    path: path.join(opts.pictures, name),
    clip: { x: 0, y: 0, width: size.width, height: size.height, scale: 1 / size.ratio },
  });
}

// The number of pixels that differ between two RGBA frames.
export function differingPixels(a, b) {
  if (a.length !== b.length) return Math.max(a.length, b.length) / 4;
  let differ = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) ++differ;
  }
  return differ;
}

// Compares the canvas with a headless frame; `what` names the step.
export async function expectFrame(page, frame, what) {
  const pixels = await canvasPixels(page);
  const differ = differingPixels(pixels, frame);
  check(differ === 0, `${what}: ${differ} pixels differ from the headless frame`);
}

// Runs a test body with a served page and a browser, ending both whatever happens.
export async function withBrowser(body) {
  const opts = options();
  const server = await servePage(opts.page);
  const session = await startBrowser();
  try {
    await body({ opts, server, session });
  } catch (error) {
    if (process.exitCode !== 1) console.error(error);
    process.exitCode = 1;
  } finally {
    await session.close();
    await server.close();
  }
  if (process.exitCode !== 1) console.log("1 passed, 0 failed");
  else console.log("0 passed, 1 failed");
}
