// "Le tue parole": the teacher's words file typed in the page is checked by
// the same reader as the command line's --words, with its messages (for the
// class's text and for the PC's screen); words without faults reach the
// PC's screen at RICOMINCIO and at the next opening of the page, kept on the
// device; the file is opened from and saved to a file; "Torna alle parole
// originali" forgets them. No request leaves the page.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { check, foreignRequests, openPage, reachFirstJudgments, sendKey, settled, withBrowser, WAIT_MS } from "./harness.mjs";

const WORD = "zucconissimo";
const SCREEN_WORDS = `# per lo schermo\n[Epiteti]\n${WORD}\n`;
// Right for the class's text, not for the screen: a letter code page 437 lacks.
const TEXT_WORDS = "[Epiteti]\nzuccōne\n";
const BAD_WORDS = "[Epitetti]\nfoo\n[Rime in -oni]\ncasa\n";

// The command line's messages for a words file named parole.txt, as the page
// words them: its program's name off, its button where it names an option.
function commandLineMessages(giudizio, dir, text, print) {
  fs.writeFileSync(path.join(dir, "parole.txt"), text);
  const args = print ? ["--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject", "storia", "--words", "parole.txt"]
    : ["--words", "parole.txt"];
  const run = spawnSync(giudizio, args, { encoding: "utf8", cwd: dir, input: "" });
  check(run.status === 2, `the command line took ${JSON.stringify(text)}: ${run.status} ${run.stderr}`);
  return run.stderr.trimEnd().split("\n").map((line) => line.replace(/^giudizio: /, ""))
    .map((line) => line.replace(/ \(giudizio --words-template\)/g, " (quelli di «Parti dal modello»)")
      .replace(/con --print e con la classe/g, "con «Tutta la classe»")).join("\n");
}

// A view opened as a teacher opens it: "Le tue parole" from the button of
// the view shown, the others from the views' bar.
async function openView(page, label) {
  await page.evaluate((name) => {
    const buttons = name === "Le tue parole" ? document.querySelectorAll(".apri-parole") : document.querySelectorAll("#viste button");
    for (const button of buttons) if (button.offsetParent !== null && button.textContent.trim() === name) { button.click(); return; }
    throw new Error("no button " + name + " in the view shown");
  }, label);
}

// The editor given `text` as typing gives it; resolves once it is checked.
async function type(page, text) {
  const before = await page.evaluate(() => giudizioWords.status.checks);
  await page.$eval("#wv-testo", (editor, value) => {
    editor.value = value;
    editor.dispatchEvent(new Event("input", { bubbles: true }));
  }, text);
  await page.waitForFunction((n) => giudizioWords.status.checks > n, { timeout: WAIT_MS }, before);
}

const shown = (page) => page.evaluate(() => ({
  state: document.getElementById("wv-stato").textContent,
  faults: document.getElementById("wv-errori").hidden ? "" : document.getElementById("wv-errori-testo").textContent.trimEnd(),
  taken: giudizioWords.status.taken,
}));

await withBrowser(async ({ opts, server, session }) => {
  const giudizio = path.resolve(opts.giudizio);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-words-view-"));
  try {
    const page = await openPage(session, server.url);
    // The PC's screen has loaded its lists before there are words.
    const before = await reachFirstJudgments(page);
    check(!before.includes(WORD), `the built-in words hold «${WORD}»`);
    await openView(page, "Le tue parole");
    await page.waitForFunction(() => document.getElementById("words-view").offsetParent !== null);
    const access = await page.evaluate(() => ({
      h1: document.querySelectorAll("h1").length,
      label: document.querySelector("label[for=wv-testo]").textContent,
      pressed: [...document.querySelectorAll("#viste button")].filter((b) => b.getAttribute("aria-pressed") === "true").length,
    }));
    check(access.h1 === 1 && access.label === "Il tuo file di parole" && access.pressed === 0,
      `the words view: ${JSON.stringify(access)}`);

    // ---- the reader's messages, as the command line gives them ----------------
    for (const [text, print, taken, heading] of [
      [BAD_WORDS, true, 0, "errori"],
      [TEXT_WORDS, false, 1, "Tutta la classe usa le tue parole"],
      // Past the reader's limit: nothing of it read.
      [`[Epiteti]\n${WORD}\n#${"x".repeat(4 << 20)}\n`, true, 0, "errori"],
    ]) {
      await type(page, text);
      const now = await shown(page);
      const expected = commandLineMessages(giudizio, work, text, print);
      check(now.taken === taken && now.state.includes(heading) && now.faults === expected,
        `${JSON.stringify(text)}: the page says ${JSON.stringify(now)}\ninstead of the command line's\n${expected}`);
      check(!now.faults.includes("--"), `the page names a command-line option: ${now.faults}`);
    }

    // ---- words for the screen: in place at RICOMINCIO -------------------------
    await type(page, SCREEN_WORDS);
    const good = await shown(page);
    check(good.taken === 3 && good.faults === "", `words for both views: ${JSON.stringify(good)}`);
    await openView(page, "Schermo del PC");
    const unchanged = await page.$eval("#testo", (t) => t.textContent);
    check(unchanged === before, "the PC's judgments changed with the words, before the program drew again");
    for (const key of ["Escape", "ArrowDown", "Enter"]) {
      await settled(page);
      await sendKey(page, key);
    }
    const restarted = await reachFirstJudgments(page);
    check(restarted.includes(WORD), `after RICOMINCIO the judgments have no «${WORD}»:\n${restarted}`);

    // ---- saved as parole.txt, kept on the device, opened from a file ----------
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: work });
    const saved = path.join(work, "parole.txt");
    fs.rmSync(saved);
    await openView(page, "Le tue parole");
    await page.click("#wv-salva");
    const deadline = Date.now() + WAIT_MS;
    while (!fs.existsSync(saved) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    check(fs.existsSync(saved) && fs.readFileSync(saved, "utf8") === SCREEN_WORDS,
      `the saved parole.txt: ${fs.existsSync(saved) ? JSON.stringify(fs.readFileSync(saved, "utf8")) : "missing"}`);
    await page.close();

    const again = await openPage(session, server.url);
    const kept = await reachFirstJudgments(again);
    check(kept.includes(WORD), `the page opened again has no «${WORD}» on the PC's screen:\n${kept}`);
    await openView(again, "Le tue parole");
    check(await again.$eval("#wv-testo", (e) => e.value) === SCREEN_WORDS, "the editor lost the words kept on the device");
    const chosen = path.join(work, "mie parole.txt");
    fs.writeFileSync(chosen, BAD_WORDS);
    const checks = await again.evaluate(() => giudizioWords.status.checks);
    await (await again.$("#wv-file")).uploadFile(chosen);
    await again.waitForFunction((n) => giudizioWords.status.checks > n, { timeout: WAIT_MS }, checks);
    check(await again.$eval("#wv-testo", (e) => e.value) === BAD_WORDS, "the file chosen is not in the editor");

    // ---- back to the built-in words, on this device too -----------------------
    const backChecks = await again.evaluate(() => giudizioWords.status.checks);
    await again.click("#wv-originali");
    await again.waitForFunction((n) => giudizioWords.status.checks > n, { timeout: WAIT_MS }, backChecks);
    check(await again.evaluate(() => localStorage.getItem("giudizio.parole")) === null,
      "the words stay on the device after «Torna alle parole originali»");
    await again.close();
    const plain = await openPage(session, server.url);
    const original = await reachFirstJudgments(plain);
    check(!original.includes(WORD), "the built-in words are not back after «Torna alle parole originali»");
    await plain.close();
    const foreign = foreignRequests(session);
    check(foreign.length === 0, `requests left the page: ${foreign.join(", ")}`);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
