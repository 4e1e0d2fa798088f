// The page for everyone: axe-core finds nothing moderate or worse in any
// view, the page has one main landmark and one h1, Tab in the class view
// never reaches the hidden key field, the focus stays on a card's Nuovo
// after it draws the pupil again, the focus ring on the white cards stands
// out at 3:1 or more, and "Cancella la cronologia" can be taken back.
import { createRequire } from "node:module";
import fs from "node:fs";
import { check, openPage, sendKey, settled, withBrowser, WAIT_MS } from "./harness.mjs";

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const ROSTER = "Mario;Rossi;m;storia\nAnna;Bianchi;f;storia\nLuca;Verdi;m;arte";

async function axeFindings(page) {
  if (!(await page.evaluate(() => typeof axe === "object"))) await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async () => (await axe.run(document, { resultTypes: ["violations"] })).violations
    .map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(" ")).slice(0, 3) })));
  return violations.filter((v) => ["moderate", "serious", "critical"].includes(v.impact));
}

// WCAG's contrast ratio of two CSS colours rgb(...)/rgba(...).
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map(Number).map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return { id: e.id, tag: e.tagName, action: e.dataset.azione || "", card: e.closest("article.card")?.dataset.alunno ?? null };
});

await withBrowser(async ({ server, session }) => {
  const page = await openPage(session, server.url);

  // ---- the PC's view, with judgments and a history ---------------------------
  for (const key of ["x", "x", ..."ada", "Enter", ..."neri", "Enter", "f", ..."arte", "Enter"]) {
    await sendKey(page, key);
    await settled(page);
  }
  await page.waitForFunction(() => document.querySelectorAll("#cronologia-voci li").length > 0, { timeout: WAIT_MS });
  const landmarks = await page.evaluate(() => ({ main: document.querySelectorAll("main").length,
    h1: document.querySelectorAll("h1").length }));
  check(landmarks.main === 1 && landmarks.h1 === 1, `the page has ${landmarks.main} main and ${landmarks.h1} h1`);
  const pcFindings = await axeFindings(page);
  check(pcFindings.length === 0, `axe in the PC's view: ${JSON.stringify(pcFindings)}`);

  // Cancella, then Annulla la cancellazione: the same history back, kept.
  const before = await page.evaluate(() => localStorage.getItem("giudizio.cronologia"));
  await page.click("#cancella");
  check(await page.$$eval("#cronologia-voci li", (l) => l.length) === 0, "Cancella left the history shown");
  check((await focused(page)).id === "ripristina", `after Cancella the focus is on ${JSON.stringify(await focused(page))}`);
  await page.keyboard.press("Enter");
  check(await page.evaluate(() => localStorage.getItem("giudizio.cronologia")) === before,
    "Annulla la cancellazione did not bring the history back as it was");
  check(await page.$$eval("#cronologia-voci li", (l) => l.length) > 0, "the history brought back is not shown");
  check(await page.$eval("#ripristina", (b) => b.hidden), "Annulla la cancellazione stays after its use");

  // ---- the class view, with cards ---------------------------------------------
  await page.evaluate(() => giudizioPage.showView("classe"));
  await page.$eval("#cv-incolla", (area, text) => { area.value = text; }, ROSTER);
  await page.evaluate(() => document.getElementById("cv-usa").click());
  await page.waitForFunction(() => giudizioClass.pupils === 3, { timeout: WAIT_MS });
  const classFindings = await axeFindings(page);
  check(classFindings.length === 0, `axe in the class view: ${JSON.stringify(classFindings)}`);

  // ---- the teacher's words, with a message shown -------------------------------
  await page.evaluate(() => giudizioPage.showView("parole"));
  await page.$eval("#wv-testo", (editor) => { editor.value = "[Epitetti]\nfoo\n"; });
  await page.evaluate(() => giudizioWords.checkNow());
  const wordsFindings = await axeFindings(page);
  check(wordsFindings.length === 0 && (await page.$$("h1")).length === 1,
    `axe in the words view: ${JSON.stringify(wordsFindings)}`);
  await page.evaluate(() => document.getElementById("wv-originali").click());
  await page.evaluate(() => giudizioPage.showView("classe"));

  // Tab from the top through the whole view, round to the start: never the
  // hidden key field, and every card's buttons reached.
  await page.evaluate(() => document.activeElement.blur());
  const reached = [];
  for (let i = 0; i < 60; i++) {
    await page.keyboard.press("Tab");
    const now = await focused(page);
    reached.push(now);
    if (now.tag === "BODY") break;
  }
  check(!reached.some((f) => f.id === "tastiera"), "Tab reaches the hidden key field in the class view");
  check(reached.filter((f) => f.action === "nuovo").length === 3, `Tab reached ${JSON.stringify(reached)}`);

  // Nuovo by the keyboard: a new card, the focus on its Nuovo.
  const firstText = await page.$eval('article.card[data-alunno="1"] pre', (p) => p.textContent);
  await page.focus('article.card[data-alunno="1"] button[data-azione="nuovo"]');
  let redrawn = false;
  for (let i = 0; i < 5 && !redrawn; i++) {
    await page.keyboard.press("Enter");
    redrawn = await page.$eval('article.card[data-alunno="1"] pre', (p, was) => p.textContent !== was, firstText);
    const now = await focused(page);
    check(now.action === "nuovo" && now.card === "1", `after Nuovo the focus is on ${JSON.stringify(now)}`);
  }
  check(redrawn, "Nuovo gave the same judgment five times");

  // The focus ring on a card against the card.
  const ring = await page.evaluate(() => {
    const button = document.activeElement;
    const style = getComputedStyle(button);
    return { outline: style.outlineColor, width: parseFloat(style.outlineWidth), style: style.outlineStyle,
      card: getComputedStyle(button.closest("article.card")).backgroundColor };
  });
  const ratio = contrast(ring.outline, ring.card);
  check(ring.style !== "none" && ring.width >= 2 && ratio >= 3,
    `the focus ring on a card is ${ring.width}px ${ring.style} ${ring.outline} on ${ring.card}, ${ratio.toFixed(2)}:1`);
});
