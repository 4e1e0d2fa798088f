// A judgment of the text view edited in its plain form: "Usa la modifica"
// keeps the edit, which the judgment's "Copia" and "Copia i giudizi" give;
// the history's entry carries it across a reload; "Ripristina" brings back
// the drawn text. The canvas keeps showing what the program drew (the
// headless program's frame for the same keys and clock).
import { check, expectFrame, headlessFrames, openPage, sendKey, settled, withBrowser } from "./harness.mjs";

const KEYS = ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"];
const HEADER = "Mario Rossi, storia";
const EDIT = "Mario è un ragazzo d'oro.\nStudia la storia con passione.";

await withBrowser(async ({ opts, server, session }) => {
  const { frames } = headlessFrames(opts.frames, KEYS);
  const drawnFrame = frames[KEYS.length];
  await session.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin,
    ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await openPage(session, server.url);
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  let copies = 0;
  const copyWith = async (selector) => {
    await page.click(selector);
    ++copies;
    await page.waitForFunction((n) => giudizioPage.status.copies === n, {}, copies);
    return clipboard();
  };
  for (const key of KEYS) {
    await sendKey(page, key);
    await settled(page);
  }
  const NARRATIVE = "#testo .giudizio-narrativo";
  const drawnAll = await copyWith("#copia");
  const drawnPlain = await copyWith(`${NARRATIVE} button[data-azione=copia]`);
  check(drawnPlain.startsWith(HEADER + "\n"), `the plain narrative reads\n${drawnPlain}`);

  // The field holds the plain form as drawn; the edit replaces it.
  await page.click(`${NARRATIVE} button[data-azione=modifica]`);
  const field = await page.$eval(`${NARRATIVE} textarea`, (area) => area.value);
  check(field === drawnPlain.slice(HEADER.length + 1).replace(/\n$/, ""), `the field to edit holds\n${field}`);
  await page.$eval(`${NARRATIVE} textarea`, (area, text) => { area.value = text; }, EDIT);
  await page.click(`${NARRATIVE} button[data-azione=usa]`);
  const shown = await page.$$eval(`${NARRATIVE} .testo p`, (lines) => lines.map((p) => p.textContent).join("\n"));
  check(shown === EDIT, `the text view shows\n${shown}\ninstead of the edit`);
  check((await copyWith(`${NARRATIVE} button[data-azione=copia]`)) === HEADER + "\n" + EDIT,
    "the judgment's Copia does not give the edit");
  const editedAll = await copyWith("#copia");
  const rest = editedAll.startsWith(EDIT + "\n\n") ? editedAll.slice(EDIT.length + 2) : "";
  check(rest !== "" && drawnAll.endsWith("\n" + rest) && !rest.includes("Rossi, Rossi"),
    `Copia i giudizi gives\n${editedAll}\ninstead of the edit and the drawn synthetic of\n${drawnAll}`);
  await expectFrame(page, drawnFrame, "the screen after the edit");

  // The history's entry keeps the edit across a reload.
  await page.reload();
  await settled(page);
  copies = 0;
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem("giudizio.cronologia"))
    .find((entry) => entry.kind === "narrativo").edit);
  check(kept === EDIT, `the history keeps ${JSON.stringify(kept)} after the reload`);
  const ENTRY = "#cronologia-voci .giudizio-narrativo";
  check((await copyWith(`${ENTRY} button[data-azione=copia]`)) === HEADER + "\n" + EDIT,
    "the history's Copia does not give the edit after the reload");

  // Ripristina: the drawn text again, in the history and its copy.
  await page.click(`${ENTRY} button[data-azione=ripristina]`);
  check((await copyWith(`${ENTRY} button[data-azione=copia]`)) === drawnPlain,
    "after Ripristina the history's Copia does not give the drawn text");
  const after = await page.evaluate(() => JSON.parse(localStorage.getItem("giudizio.cronologia"))
    .find((entry) => entry.kind === "narrativo"));
  check(!("edit" in after), "the history keeps the edit after Ripristina");
  check((await page.$$(`${ENTRY} button[data-azione=ripristina]`)).length === 0, "Ripristina stays after its use");
});
