// "Salva come immagine": the PNG the page saves is, pixel for pixel, the
// headless program's screen for the same keys and clock scaled to 1280 × 960
// (twice the PC's 4:3 picture), named for the pupil of the judgments shown
// ("giudizio.png" before any). Where the browser can share files, "Condividi"
// hands the share the same file; where it cannot, the button is hidden.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { WAIT_MS, check, foreignRequests, openPage, sendKey, settled, withBrowser } from "./harness.mjs";

const PUPIL = ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"];

// A PNG decoded to RGBA bytes (8 bits a channel, RGB or RGBA, no interlace).
function decodePng(bytes) {
  check(bytes.subarray(1, 4).toString("latin1") === "PNG", "the saved file is no PNG");
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.subarray(at + 4, at + 8).toString("latin1");
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      check(body[8] === 8 && (type === 2 || type === 6) && body[12] === 0, `a PNG of depth ${body[8]}, type ${type}`);
    }
    if (kind === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      const p = left + up - corner;
      const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
      const paeth = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      const predicted = [0, left, up, (left + up) >> 1, paeth][filter];
      rows[y * stride + i] = (row[i] + predicted) & 0xFF;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 0xFF);
  for (let p = 0; p < width * height; ++p) rows.copy(rgba, p * 4, p * channels, p * channels + channels);
  return { width, height, rgba };
}

// The headless program's last screen for the keys, scaled to 1280 × 960 at
// the PC's shape, as RGBA bytes.
function headlessPicture(tool, keys) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-picture-"));
  const file = path.join(dir, "picture.ppm");
  execFileSync(tool, ["--clock", "12:00:00.00", "--picture", "1280x960", "pc43", file, ...keys]);
  const ppm = fs.readFileSync(file);
  fs.rmSync(dir, { recursive: true, force: true });
  const header = "P6\n1280 960\n255\n";
  check(ppm.subarray(0, header.length).toString("latin1") === header, "the headless picture's header");
  const rgb = ppm.subarray(header.length);
  const rgba = Buffer.alloc(1280 * 960 * 4, 0xFF);
  for (let p = 0; p < 1280 * 960; ++p) rgb.copy(rgba, p * 4, p * 3, p * 3 + 3);
  return rgba;
}

async function saved(page, dir, name) {
  const file = path.join(dir, name);
  fs.rmSync(file, { force: true });
  const before = fs.readdirSync(dir);
  await page.click("#salva-immagine");
  const deadline = Date.now() + WAIT_MS;
  while (!fs.existsSync(file) && Date.now() < deadline) {
    const other = fs.readdirSync(dir).filter((f) => !before.includes(f) && !f.endsWith(".crdownload"));
    check(other.length === 0, `the picture was saved as ${other.join(", ")}, not ${name}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  check(fs.existsSync(file), `the picture ${name} did not arrive`);
  return fs.readFileSync(file);
}

function expectPicture(png, expected, what) {
  const picture = decodePng(png);
  check(picture.width === 1280 && picture.height === 960, `${what}: the picture is ${picture.width} × ${picture.height}`);
  let differ = 0;
  for (let i = 0; i < expected.length; i += 4) if (expected.compare(picture.rgba, i, i + 4, i, i + 4) !== 0) ++differ;
  check(differ === 0, `${what}: ${differ} pixels differ from the headless program's picture`);
}

await withBrowser(async ({ opts, server, session }) => {
  const url = server.url;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-saved-"));
  try {
    const page = await openPage(session, url);
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: work });
    expectPicture(await saved(page, work, "giudizio.png"), headlessPicture(opts.frames, []), "the title's credit");
    for (const key of PUPIL) {
      await sendKey(page, key);
      await settled(page);
    }
    const png = await saved(page, work, "giudizio-mario-rossi.png");
    expectPicture(png, headlessPicture(opts.frames, PUPIL), "Mario Rossi's judgments");
    const canShare = await page.evaluate(() => !!(navigator.canShare &&
      navigator.canShare({ files: [new File([new Uint8Array(0)], "giudizio.png", { type: "image/png" })] })));
    check(await page.$eval("#condividi", (b) => b.hidden) === !canShare,
      `Condividi ${canShare ? "is hidden where the browser shares files" : "shows where the browser cannot share"}`);

    // A browser that shares files: Condividi gives the share the saved file.
    const sharing = await session.browser.newPage();
    await sharing.evaluateOnNewDocument(() => {
      window.giudizioTestClock = [12, 0, 0, 0];
      window.sharedFiles = [];
      navigator.canShare = (data) => !!(data && data.files);
      navigator.share = async (data) => {
        for (const f of data.files) window.sharedFiles.push({ name: f.name, type: f.type, bytes: [...new Uint8Array(await f.arrayBuffer())] });
      };
    });
    await sharing.goto(url);
    await settled(sharing);
    for (const key of PUPIL) {
      await sendKey(sharing, key);
      await settled(sharing);
    }
    check(!(await sharing.$eval("#condividi", (b) => b.hidden)), "Condividi is hidden where the browser shares files");
    await sharing.click("#condividi");
    await sharing.waitForFunction(() => window.sharedFiles.length > 0);
    const shared = await sharing.evaluate(() => window.sharedFiles);
    check(shared.length === 1 && shared[0].name === "giudizio-mario-rossi.png" && shared[0].type === "image/png",
      `the share got ${JSON.stringify(shared.map((f) => [f.name, f.type]))}`);
    expectPicture(Buffer.from(shared[0].bytes), headlessPicture(opts.frames, PUPIL), "the shared picture");
    check(foreignRequests(session).length === 0, "a request left this machine");
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
