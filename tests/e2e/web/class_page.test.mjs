// The class view's own ways: a paste on the page outside its fields (the
// text of a register's rows, or a file copied in the file manager) reads
// the roster, and a name in capitals of three words has the note of how it
// was split beside its card, and only that card.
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
});
