// The copy button and Ctrl+Shift+C put both judgments on the clipboard as
// text in --print's form: the narrative's lines and the synthetic's as the
// screen shows them (the headless program's screen for the same keys and
// clock), without trailing blanks, one empty line between the two. Before
// there are judgments the page says so and copies nothing.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { check, fail, headlessFrames, openPage, sendKey, settled, status, withBrowser } from "./harness.mjs";

const KEYS = ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"];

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
  fs.rmSync(path.dirname(textFile), { recursive: true, force: true });
  const printed = panelText(screen, 4, 19, 3, 48) + "\n" + panelText(screen, 6, 19, 55, 76);
  check(/Ah, Rossi, Rossi!/.test(printed) && /Come dice/.test(printed), `the headless screen reads\n${screen}`);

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
});
