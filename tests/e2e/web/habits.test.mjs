// The page's habits as a web page: the zoom keys and Tab are the browser's
// (Tab reaches the buttons with a visible focus, Esc on a button gives the
// canvas its keys back, and so does a click on it); a tab hidden from the
// start holds the title until it is shown; printed, the page gives the
// judgments and the history as text; served over HTTP it has a manifest in
// Italian and a service worker that opens it without a network.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { check, expectFrame, headlessFrames, openPage, sendKey, settled, status, withBrowser, WAIT_MS }
  from "./harness.mjs";

const KEYS = ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"];

async function pressWith(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

await withBrowser(async ({ opts, server, session }) => {
  const { frames } = headlessFrames(opts.frames, KEYS);

  // ---- a tab hidden from the start: the title waits ----------------------
  const hidden = await session.browser.newPage();
  hidden.setDefaultTimeout(WAIT_MS);
  await hidden.evaluateOnNewDocument(() => {
    window.giudizioTestClock = [12, 0, 0, 0];
    window.tabHidden = true;
    Object.defineProperty(document, "hidden", { get: () => window.tabHidden });
    Object.defineProperty(document, "visibilityState", { get: () => (window.tabHidden ? "hidden" : "visible") });
  });
  await hidden.goto(server.url);
  await hidden.waitForFunction(() => giudizioPage.status.frames > 0);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const held = await status(hidden);
  check(!held.waiting && held.frames <= 2, `the hidden title ran on: ${held.frames} frames, waiting ${held.waiting}`);
  await hidden.evaluate(() => {
    window.tabHidden = false;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await settled(hidden);
  await expectFrame(hidden, frames[0], "the title shown after the tab was");
  await hidden.close();

  const page = await openPage(session, server.url);
  for (const key of KEYS) {
    await sendKey(page, key);
    await settled(page);
  }
  await expectFrame(page, frames[KEYS.length], "the main screen");

  // ---- the zoom keys ------------------------------------------------------
  await page.evaluate(() => {
    window.keptByPage = [];
    window.addEventListener("keydown", (event) => window.keptByPage.push(event.defaultPrevented));
  });
  const sent = (await status(page)).keysSent;
  for (const key of ["Equal", "Minus", "Digit0", "NumpadAdd", "NumpadSubtract"]) await pressWith(page, "Control", key);
  const kept = await page.evaluate(() => window.keptByPage);
  check(kept.length >= 5 && kept.every((prevented) => !prevented), `the page took a zoom key: ${JSON.stringify(kept)}`);
  check((await status(page)).keysSent === sent, "a zoom key went to the program");

  // ---- Tab, the focus, Esc ------------------------------------------------
  await page.focus("#tela");
  const focusedAfterTabs = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press("Tab");
    focusedAfterTabs.push(await page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return { tag: e.tagName, text: e.textContent, outline: style.outlineStyle, width: parseFloat(style.outlineWidth) };
    }));
  }
  check(focusedAfterTabs.every((f) => f.tag === "BUTTON"), `Tab went to ${JSON.stringify(focusedAfterTabs)}`);
  check(focusedAfterTabs.some((f) => f.text === "Copia i giudizi"), "Tab did not reach Copia i giudizi");
  check(focusedAfterTabs.every((f) => f.outline !== "none" && f.width >= 2), "a focused button shows no focus");
  check((await status(page)).keysSent === sent, "Tab went to the program");
  await page.keyboard.press("Escape");
  check(await page.evaluate(() => document.activeElement.id === "tela"), "Esc on a button left the focus there");
  check((await status(page)).keysSent === sent, "Esc on a button went to the program");
  await sendKey(page, "x");
  await settled(page);
  check((await status(page)).keysSent === sent + 1, "after Esc the canvas did not take the keys");
  await page.keyboard.press("Tab");
  await page.click("#tela");
  check(await page.evaluate(() => document.activeElement.id === "tela"), "a click on the picture left the focus off it");
  await sendKey(page, "x");
  await settled(page);
  await expectFrame(page, frames[KEYS.length], "the menu shown and hidden again");

  // ---- printing -----------------------------------------------------------
  const pdfDir = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-print-"));
  try {
    const pdf = path.join(pdfDir, "page.pdf");
    await page.pdf({ path: pdf, format: "A4" });
    const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");
    const narrative = await page.$eval("#testo .giudizio-narrativo .testo", (e) => e.innerText.replace(/\s+/g, " ").trim());
    check(text.includes("Mario Rossi, storia"), `the printed page names no pupil:\n${text}`);
    check(text.includes(narrative.slice(0, 60)), `the printed page lacks the narrative:\n${text}`);
    check(text.includes("Cronologia"), `the printed page lacks the history:\n${text}`);
    check(!text.includes("Copia i giudizi"), "the printed page shows the buttons");
  } finally {
    fs.rmSync(pdfDir, { recursive: true, force: true });
  }

  // ---- installable and offline --------------------------------------------
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return link ? (await fetch(link.href)).json() : null;
  });
  check(manifest && manifest.name === "Giudizio Sapientoso" && manifest.lang === "it" &&
    manifest.icons.some((icon) => icon.sizes === "512x512"), `the manifest reads ${JSON.stringify(manifest)}`);
  const icon = await page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  }, new URL(manifest.icons.find((i) => i.sizes === "512x512").src, server.url).href);
  check(icon[0] === 512 && icon[1] === 512, `the large icon is ${icon}`);
  const favicon = await page.$eval('link[rel="icon"]', (link) => link.href);
  check(favicon.startsWith("data:image/png;base64,"), "the page has no favicon of its own");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await page.setOfflineMode(true);
  await page.reload();
  await settled(page);
  await expectFrame(page, frames[0], "the title opened without a network");
  await page.setOfflineMode(false);
});
