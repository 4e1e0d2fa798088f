// A new user's whole run in the page, from the title to Esc Esc with a
// RICOMINCIO on the way: after every key the canvas holds exactly the
// headless program's frame for the same keys and clock, and is drawn only
// when the picture changed. No request leaves this machine. The bells ring
// one after the other. The page with both judgments is the README's picture
// of it on a desktop.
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
  "Escape", "ArrowDown", "ArrowDown", "ArrowUp", "Enter",    // the exit dialog: RICOMINCIO, the title anew
];
const SECOND_PUPIL = [
  "x", "x",
  ..."anna", "Enter", ..."bianchi", "Enter", "f", ..."arte", "Enter",
  "Escape", "c",                             // CONTINUO
  "Escape", "Escape",                        // FINISCO
];
const KEYS = [...FIRST_RUN, ...SECOND_PUPIL];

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

  // Starting again from the end notice gives the title anew.
  await Promise.all([page.waitForNavigation(), page.click("#ricomincia")]);
  await settled(page);
  await expectFrame(page, frames[0], "the title after Ricomincia");

  const foreign = foreignRequests(session);
  check(foreign.length === 0, `requests left this machine: ${foreign.join(", ")}`);
});
