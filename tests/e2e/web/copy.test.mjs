// The copy button and Ctrl+Shift+C put both judgments on the clipboard as
// text in --print's form: the narrative's lines and the synthetic's as the
// screen shows them (the headless program's screen for the same keys and
// clock), without trailing blanks, one empty line between the two. Before
// there are judgments the page says so and copies nothing. After a change of
// pupil and "1" the panels hold two pupils' judgments: the copy heads each
// with whom it is for. Each judgment's own "Copia" gives its plain form: the
// header "Nome Cognome, materia", then each paragraph on one line.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { check, fail, headlessFrames, openPage, sendKey, settled, status, withBrowser } from "./harness.mjs";

const KEYS = ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"];
const NEW_PUPIL = ["3", ..."luigi", "Enter", ..."verdi", "Enter", "m", "1"];

// A panel's text area on the 25 lines of a text screen, as --print writes it.
function panelText(screen, firstRow, lastRow, firstColumn, lastColumn) {
  const lines = screen.split("\n").slice(firstRow - 1, lastRow)
    .map((line) => [...line].slice(firstColumn - 1, lastColumn).join("").trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
  return lines.map((line) => line + "\n").join("");
}

await withBrowser(async ({ opts, server, session }) => {
  const textFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-copy-")), "screen.txt");
  headlessFrames(opts.frames, KEYS, "12:00:00.00", textFile);
  const screen = fs.readFileSync(textFile, "utf8");
  const printed = panelText(screen, 4, 19, 3, 48) + "\n" + panelText(screen, 6, 19, 55, 76);
  check(/Ah, Rossi, Rossi!/.test(printed) && /Come dice/.test(printed), `the headless screen reads\n${screen}`);
  headlessFrames(opts.frames, [...KEYS, ...NEW_PUPIL], "12:00:00.00", textFile);
  const mixedScreen = fs.readFileSync(textFile, "utf8");
  fs.rmSync(path.dirname(textFile), { recursive: true, force: true });
  const mixedNarrative = panelText(mixedScreen, 4, 19, 3, 48);
  const mixed = "Luigi Verdi, storia\n" + mixedNarrative + "\nMario Rossi, storia\n" + panelText(mixedScreen, 6, 19, 55, 76);
  check(/Ah, Verdi, Verdi!/.test(mixed) && /Ross/.test(panelText(mixedScreen, 6, 19, 55, 76)),
    `the headless screen after the change of pupil reads\n${mixedScreen}`);

  await session.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin,
    ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await openPage(session, server.url);
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  // Every text the notice shows, kept: it clears itself after a few seconds,
  // which a loaded machine can let pass before the test reads it.
  await page.evaluate(() => {
    const notice = document.getElementById("avviso");
    window.noticesShown = [];
    new MutationObserver(() => window.noticesShown.push(notice.textContent))
      .observe(notice, { childList: true, characterData: true, subtree: true });
  });
  const expectNotice = async (pattern, when) => {
    try {
      await page.waitForFunction((p) => window.noticesShown.some((text) => new RegExp(p).test(text)), {}, pattern);
    } catch {
      fail(`${when} the notice read ${JSON.stringify(await page.evaluate(() => window.noticesShown))}`);
    }
  };
  await page.evaluate(() => navigator.clipboard.writeText("prima"));

  await page.click("#copia");
  await expectNotice("Non ci sono ancora giudizi", "before the judgments");
  check((await clipboard()) === "prima", "the clipboard changed before there were judgments");

  for (const key of KEYS) {
    await sendKey(page, key);
    await settled(page);
  }
  await page.click("#copia");
  await page.waitForFunction(() => giudizioPage.status.copies === 1);
  const copied = await clipboard();
  check(copied === printed, `the button copied\n${copied}\ninstead of the screen's\n${printed}`);
  await expectNotice("copiati", "after the copy");

  await page.evaluate(() => navigator.clipboard.writeText(""));
  const sentBefore = (await status(page)).keysSent;
  await page.keyboard.down("Control");
  await page.keyboard.down("Shift");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Shift");
  await page.keyboard.up("Control");
  await page.waitForFunction(() => giudizioPage.status.copies === 2);
  check((await clipboard()) === printed, "Ctrl+Shift+C did not copy the judgments");
  check((await status(page)).keysSent === sentBefore, "Ctrl+Shift+C went to the program too");

  // Another pupil, only the narrative composed again.
  for (const key of NEW_PUPIL) {
    await sendKey(page, key);
    await settled(page);
  }
  await page.click("#copia");
  await page.waitForFunction(() => giudizioPage.status.copies === 3);
  const copiedMixed = await clipboard();
  check(copiedMixed === mixed, `after the change of pupil the button copied\n${copiedMixed}\ninstead of\n${mixed}`);

  // One judgment in the plain form.
  await page.click("#testo .giudizio-narrativo button");
  await page.waitForFunction(() => giudizioPage.status.copies === 4);
  const plain = (await clipboard()).split("\n");
  check(plain[0] === "Luigi Verdi, storia", `the plain form's header reads ${JSON.stringify(plain[0])}`);
  while (plain.length > 0 && plain[plain.length - 1] === "") plain.pop();
  const paragraphs = plain.slice(1);
  check(paragraphs.length === 5, `the plain narrative has ${paragraphs.length} paragraphs:\n${plain.join("\n")}`);
  check(paragraphs.every((line) => line === line.trim() && !/  /.test(line)),
    `the plain narrative keeps indents or double blanks:\n${plain.join("\n")}`);
  check(paragraphs.join(" ") === mixedNarrative.replace(/\s+/g, " ").trim(),
    `the plain narrative's words differ from the screen's:\n${plain.join("\n")}`);
});
