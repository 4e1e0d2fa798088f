// The class view's own ways: a paste on the page outside its fields (the
// text of a register's rows, or a file copied in the file manager) reads
// the roster, and a name in capitals of three words has the note of how it
// was split beside its card, and only that card. The print of a class of 28
// packs its cards four to a page or so, none split, under the class's name
// (the sheet's title row).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { check, openPage, withBrowser, WAIT_MS } from "./harness.mjs";

// A paste of `what` ({ text } or { file: [name, text] }) on `selector`, as
// Ctrl+V gives it.
async function pasteOn(page, selector, what) {
  const before = await page.evaluate(() => giudizioClass.status.reads);
  await page.$eval(selector, (target, what) => {
    const data = new DataTransfer();
    if (what.text !== undefined) data.setData("text/plain", what.text);
    if (what.file) data.items.add(new File([what.file[1]], what.file[0], { type: "text/csv" }));
    target.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, what);
  await page.waitForFunction((n) => giudizioClass.status.reads > n, { timeout: WAIT_MS }, before);
}

const cardNames = (page) => page.$$eval("#cv-schede article.card h2", (heads) => heads.map((h) => h.firstChild.textContent.trim()));

await withBrowser(async ({ server, session }) => {
  const page = await openPage(session, server.url);
  await page.evaluate(() => giudizioPage.showView("classe"));
  await page.$eval("#cv-materia", (input) => { input.value = "storia"; });

  // A register's names pasted on the page, rows on the drop zone, a file.
  const cases = [
    ["the page", "body", { text: "ROSSI MARIO;m\nRUSSO VENTURA GIOVANNI;m\n" },
      ["Mario Rossi", "Ventura Giovanni Russo"]],
    ["the drop zone", "#cv-trascina", { text: "Anna;Bianchi;f\nLuca;Verdi;m\n" }, ["Anna Bianchi", "Luca Verdi"]],
    ["the page, a file", "body", { file: ["3B.csv", "Nome;Cognome;Sesso\nSara;Neri;f\n"] }, ["Sara Neri"]],
  ];
  for (const [where, selector, what, names] of cases) {
    await pasteOn(page, selector, what);
    const shown = await cardNames(page);
    const problems = await page.$eval("#cv-errori", (e) => (e.hidden ? "" : e.textContent));
    check(JSON.stringify(shown) === JSON.stringify(names),
      `a paste on ${where} gave the cards ${JSON.stringify(shown)} ${problems}`);
  }

  // A paste inside a field stays the field's.
  const reads = await page.evaluate(() => giudizioClass.status.reads);
  await page.$eval("#cv-seme", (input) => {
    const data = new DataTransfer();
    data.setData("text/plain", "Anna;Bianchi;f");
    input.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  });
  check(await page.evaluate((n) => giudizioClass.status.reads === n, reads), "a paste in the Seme field read a roster");

  // The note beside the card of the name of three words, and no other.
  await pasteOn(page, "body", cases[0][2]);
  const notes = await page.$$eval("#cv-schede article.card", (cards) =>
    cards.map((card) => (card.querySelector(".cv-nota") ? card.querySelector(".cv-nota").textContent : "")));
  check(notes[0] === "" && /«Russo»/.test(notes[1]) && /«Ventura Giovanni»/.test(notes[1]),
    `the notes beside the cards are ${JSON.stringify(notes)}`);

  // The print of 28 pupils, their class's name in a title row.
  const letters = (n) => String.fromCharCode(97 + (n % 26)) + String.fromCharCode(97 + Math.floor(n / 26));
  const roster = "Classe 3ª B;;\nNome;Cognome;Sesso\n" + Array.from({ length: 28 }, (_, i) => `Ada${letters(i)};Neri${letters(i)};${"mf"[i % 2]}`).join("\n");
  await page.$eval("#cv-seme", (input) => { input.value = "4242"; });
  await pasteOn(page, "body", { file: ["Classe 3B.csv", roster] });
  check(await page.evaluate(() => giudizioClass.pupils) === 28, "the class of 28 was not read");
  await page.evaluate(() => { window.print = () => {}; });
  await page.click("#cv-stampa-bottone");
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-print-"));
  try {
    const pdfFile = path.join(work, "class.pdf");
    await page.pdf({ path: pdfFile, format: "A4", preferCSSPageSize: true, printBackground: true });
    const pages = execFileSync("pdftotext", ["-layout", pdfFile, "-"], { encoding: "utf8" }).split("\f").filter((p) => p.trim() !== "");
    check(pages.length <= 8, `28 cards take ${pages.length} A4 pages`);
    check(pages[0].trimStart().startsWith("Classe 3ª B"), `the print does not begin with the class's name: ${pages[0].slice(0, 80)}`);
    for (let i = 0; i < 28; i++) {
      const holding = pages.filter((p) => p.includes(`Ada${letters(i)} Neri${letters(i)}`)).length;
      check(holding === 1, `Ada${letters(i)}'s card is on ${holding} pages`);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
