// A new user's whole run in the page, from the title to Esc Esc with a
// RICOMINCIO on the way: after every key the canvas holds exactly the
// headless program's frame for the same keys and clock, and is drawn only
// when the picture changed; the text beside it holds the judgments the
// headless screen shows, each headed by the pupil it was composed for. The
// history keeps every judgment drawn, newest first, across the end and a
// reload. No request leaves this machine. The bells ring one after the
// other. The page with both judgments is the README's picture of it on a
// desktop.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { check, expectFrame, foreignRequests, headlessFrames, openPage, savePicture, sendKey, settled, status,
  withBrowser } from "./harness.mjs";

const FIRST_PUPIL = [
  "x", "x",                                  // the credit, the presentation
  ..."mario", "Enter", ..."rossi", "Enter",
  "9",                                       // the sex box refuses it: the screen stays as it is
  "m", ..."storia", "Enter",                 // both judgments appear
];
const FIRST_RUN = [
  ...FIRST_PUPIL,
  "1", "2", "q", "q",                        // new judgments, the menu shown and hidden
  "F1", "F2", "F5",                          // F1 and F2 give new judgments as 1 and 2; F5 shows the menu
  "3", ..."luigi", "Enter", ..."verdi", "Enter", "m",        // CAMBIO NOME
  "4", ..."artx", "Backspace", "e", "Enter",                 // CAMBIO MATERIA
  "1",                                       // the narrative for Luigi Verdi, the rhyme still Mario Rossi's
  "Escape", "ArrowDown", "ArrowDown", "ArrowUp", "Enter",    // the exit dialog: RICOMINCIO, the title anew
];
const SECOND_PUPIL = [
  "x", "x",
  ..."anna", "Enter", ..."bianchi", "Enter", "f", ..."arte", "Enter",
  "Escape", "c",                             // CONTINUO
  "Escape", "Escape",                        // FINISCO
];
const KEYS = [...FIRST_RUN, ...SECOND_PUPIL];

// Whom the text view's judgments are for after each key (by the index of the
// key after which it changes), and how many the history holds then.
const MARIO = "Mario Rossi, storia", LUIGI = "Luigi Verdi, arte", ANNA = "Anna Bianchi, arte";
const at = (keys) => keys.length - 1;
const SECOND_SET_UP = FIRST_RUN.length + SECOND_PUPIL.indexOf("Escape") - 1;
const EXPECTED = [
  { from: 0, headers: [], history: 0 },
  { from: at(FIRST_PUPIL), headers: [MARIO, MARIO], history: 2 },
  { from: FIRST_RUN.indexOf("1"), headers: [MARIO, MARIO], history: 3 },
  { from: FIRST_RUN.indexOf("2"), headers: [MARIO, MARIO], history: 4 },
  { from: FIRST_RUN.indexOf("F1"), headers: [MARIO, MARIO], history: 5 },
  { from: FIRST_RUN.indexOf("F2"), headers: [MARIO, MARIO], history: 6 },
  { from: FIRST_RUN.lastIndexOf("1"), headers: [LUIGI, MARIO], history: 7 },
  { from: at(FIRST_RUN), headers: [], history: 7 },  // RICOMINCIO: the panels are empty again
  { from: SECOND_SET_UP, headers: [ANNA, ANNA], history: 9 },
];
function expectedAfter(index) {
  let found = EXPECTED[0];
  for (const e of EXPECTED) if (e.from <= index) found = e;
  return found;
}

// A panel's text area on the headless program's text screen, its words
// parted by single blanks.
const words = (text) => text.replace(/\s+/g, " ").trim();
function panelWords(screen, firstRow, lastRow, firstColumn, lastColumn) {
  return words(screen.split("\n").slice(firstRow - 1, lastRow)
    .map((line) => [...line].slice(firstColumn - 1, lastColumn).join("")).join(" "));
}
function headlessScreen(tool, keys) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-flow-"));
  const file = path.join(dir, "screen.txt");
  headlessFrames(tool, keys, "12:00:00.00", file);
  const screen = fs.readFileSync(file, "utf8");
  fs.rmSync(dir, { recursive: true, force: true });
  return screen;
}

// The text view's judgments: whom each is for, its kind and its words.
const textView = (page) => page.$$eval("#testo .giudizio", (items) => items.map((item) => ({
  header: item.querySelector(".per").textContent,
  kind: item.classList.contains("giudizio-narrativo") ? "narrativo" : "sintetico",
  words: item.querySelector(".testo").innerText.replace(/\s+/g, " ").trim(),
})));
const historyView = (page) => page.$$eval("#cronologia-voci > li", (items) => items.map((item) =>
  item.querySelector(".per").textContent + " " + (item.classList.contains("giudizio-narrativo") ? "N" : "S")));

async function checkTextView(page, tool, index) {
  const expected = expectedAfter(index);
  const shown = await textView(page);
  const what = `after key ${index + 1} (${KEYS[index]})`;
  check(JSON.stringify(shown.map((j) => j.header)) === JSON.stringify(expected.headers),
    `${what}: the text view is for ${JSON.stringify(shown.map((j) => j.header))}`);
  const history = await historyView(page);
  check(history.length === expected.history, `${what}: the history holds ${history.length} judgments`);
  // FINISCO clears the screen; the text keeps the last judgments (below).
  if (shown.length === 0 || index === KEYS.length - 1) return;
  check(shown[0].kind === "narrativo" && shown[1].kind === "sintetico", `${what}: the judgments' order`);
  const screen = headlessScreen(tool, KEYS.slice(0, index + 1));
  // The narrative's 16 lines, and the rhyme's lines above the menu box and
  // the exit dialog, which cover the panel's last rows.
  const narrative = panelWords(screen, 4, 19, 3, 48);
  check(shown[0].words === narrative, `${what}: the narrative reads\n${shown[0].words}\ninstead of\n${narrative}`);
  const rhymeTop = panelWords(screen, 6, 13, 55, 76);
  check(shown[1].words.startsWith(rhymeTop), `${what}: the rhyme reads\n${shown[1].words}\ninstead of\n${rhymeTop}`);
  const covered = /GIUD\.|FINISCO/.test(screen);
  if (!covered) {
    const rhyme = panelWords(screen, 6, 19, 55, 76);
    check(shown[1].words === rhyme, `${what}: the rhyme reads\n${shown[1].words}\ninstead of\n${rhyme}`);
  }
}

await withBrowser(async ({ opts, server, session }) => {
  const { frames, outcome } = headlessFrames(opts.frames, KEYS);
  check(outcome === "ended 0", `the headless run ended with "${outcome}"`);
  check(frames.length === KEYS.length + 1, `the headless run gave ${frames.length} frames for ${KEYS.length} keys`);
  check(frames[FIRST_RUN.length].equals(frames[0]), "RICOMINCIO did not bring the title back");

  const page = await openPage(session, server.url);
  check((await page.title()) === "Giudizio Sapientoso", "the page's title");
  await expectFrame(page, frames[0], "the title's credit");
  let unchanged = 0;
  for (let i = 0; i < KEYS.length; ++i) {
    const drawn = (await status(page)).frames;
    await sendKey(page, KEYS[i]);
    await settled(page);
    await expectFrame(page, frames[i + 1], `after key ${i + 1} (${KEYS[i]})`);
    await checkTextView(page, opts.frames, i);
    // The canvas is drawn only when the picture changed.
    if (frames[i + 1].equals(frames[i])) {
      ++unchanged;
      const now = (await status(page)).frames;
      check(now === drawn, `key ${i + 1} (${KEYS[i]}) left the screen as it was, yet the canvas was drawn ${now - drawn} times`);
    }
    if (i + 1 === FIRST_PUPIL.length) await savePicture(page, opts, "web-desktop.png");
  }
  check(unchanged > 0, "no key left the screen as it was");
  const s = await status(page);
  // The bells: a quarter of a second each, the sex box's two back to back.
  check(s.bells.length >= 4, `${s.bells.length} bells rang`);
  check(s.bells.every(([start, end]) => Math.abs(end - start - 0.25) < 1e-6), "a bell is not 0.25 s long");
  check(s.bells.every(([start], i) => i === 0 || start >= s.bells[i - 1][1] - 1e-9), "two bells overlap");
  check(s.bells.some(([start], i) => i > 0 && Math.abs(start - s.bells[i - 1][1]) < 1e-9),
    "no bell waited for the one before it");
  check(s.ended && s.ended.status === 0, `the run ended with ${JSON.stringify(s.ended)}`);
  const endText = await page.$eval("#fine", (e) => (e.hidden ? "" : e.innerText));
  check(/terminato/.test(endText) && /Ricomincia/.test(endText), `the end notice reads "${endText}"`);
  // After the end the last judgments and the history stay, with their copy
  // buttons on the screen.
  const last = await textView(page);
  check(last.length === 2 && last.every((j) => j.header === ANNA), "the last judgments are gone after the end");
  const buttons = await page.$$eval("#testo button, #cronologia button", (all) =>
    all.filter((b) => b.getBoundingClientRect().width > 0).length);
  check(buttons >= 2 + 9 + 1, `only ${buttons} copy and history buttons show after the end`);
  const historyAtEnd = await historyView(page);
  check(historyAtEnd[0] === ANNA + " S" && historyAtEnd[1] === ANNA + " N" && historyAtEnd[2] === LUIGI + " N" &&
    historyAtEnd[8] === MARIO + " N", `the history, newest first, reads ${JSON.stringify(historyAtEnd)}`);

  // Starting again from the end notice gives the title anew.
  await Promise.all([page.waitForNavigation(), page.click("#ricomincia")]);
  await settled(page);
  await expectFrame(page, frames[0], "the title after Ricomincia");
  const historyAfter = await historyView(page);
  check(JSON.stringify(historyAfter) === JSON.stringify(historyAtEnd),
    `after Ricomincia's reload the history reads ${JSON.stringify(historyAfter)}`);
  check((await textView(page)).length === 0, "judgments in the text view before the new run has any");
  // Cleared, it stays cleared across a reload.
  await page.click("#cancella");
  check((await historyView(page)).length === 0, "Cancella la cronologia left judgments in the history");
  await page.reload();
  await settled(page);
  check((await historyView(page)).length === 0, "the cleared history came back after a reload");

  const foreign = foreignRequests(session);
  check(foreign.length === 0, `requests left this machine: ${foreign.join(", ")}`);
});
