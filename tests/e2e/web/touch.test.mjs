// The page on an emulated phone: the row of buttons shows under the picture
// with the menu's labels, a tap on the title is the key it waits for (no
// on-screen keyboard there), a tap on the text screen brings up the
// on-screen keyboard (the hidden field takes the focus), and the buttons and the
// on-screen keyboard's text, words it composes included, drive a whole run,
// RICOMINCIO included, to Esc Esc, with the canvas equal to the headless
// frame after every step: the first pupil with the phone upright, the rest
// with it on its side, each fitting the picture and the buttons on the
// screen, upright also with the keyboard up. The bell sounds, the taps
// having unlocked the audio. The page with the first judgments is the
// README's picture of it on a phone.
import { KnownDevices } from "puppeteer-core";
import { check, expectFrame, headlessFrames, openPage, savePicture, settled, status, withBrowser }
  from "./harness.mjs";

const BUTTON = {
  Escape: "Esc", Enter: "Invio", ArrowUp: "↑", ArrowDown: "↓",
  1: "1 - GIUD. SAPIENTOSO", 2: "2 - GIUD. SINTETICO", 3: "3 - CAMBIO NOME", 4: "4 - CAMBIO MATERIA",
};
const tap = (key) => ({ tap: key, keys: [key] });
const type = (text) => ({ type: text, keys: [...text] });
// The phone's keyboard composing a word: the composition's text so far, and
// the keys the program gets for the change; then the word committed.
const compose = (text, keys) => ({ compose: text, keys });
const commit = (text, keys = []) => ({ type: text, keys });

const FIRST_PUPIL = [
  { picture: true, keys: ["Enter"] }, tap("Enter"), { picture: true, keys: [] },
  type("mario"), tap("Enter"),
  // A word composed, corrected on the way; Invio tapped before the keyboard
  // commits it, so that committing adds nothing.
  compose("ro", ["r", "o"]), compose("rox", ["x"]), compose("ro", ["Backspace"]), compose("rossi", [..."ssi"]),
  tap("Enter"), commit("rossi"),
  type("9"),  // the sex box refuses it with the bell, which the taps have let sound
  type("m"), type("storia"), tap("Enter"),
];
const PORTRAIT = [
  ...FIRST_PUPIL,
  tap("1"), tap("2"), tap("4"), type("arte"), tap("Enter"),
  tap("Escape"), tap("ArrowDown"), tap("ArrowDown"), tap("ArrowUp"), tap("Enter"),  // RICOMINCIO
];
const LANDSCAPE = [
  tap("Enter"), tap("Enter"),
  type("ann"), compose("`", []), commit("à", ["à"]), tap("Enter"),  // a dead key on a tablet's keyboard
  type("bianchi"), tap("Enter"), type("f"), type("arte"), tap("Enter"),
  tap("3"), tap("Enter"), tap("Enter"), type("f"),
  tap("Escape"), tap("Escape"),
];
const STEPS = [...PORTRAIT, ...LANDSCAPE];

// Resolves once the page has been laid out anew for a changed screen.
const laidOut = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Whether the picture and every button lie wholly on the screen, the picture
// at 4:3.
async function layoutProblems(page) {
  return page.evaluate(() => {
    const problems = [];
    const inside = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
    const canvas = document.getElementById("tela").getBoundingClientRect();
    if (!inside(canvas)) problems.push(`the picture ${JSON.stringify(canvas)} leaves the screen`);
    if (Math.abs(canvas.width / canvas.height - 4 / 3) > 0.02) problems.push(`the picture is ${canvas.width} x ${canvas.height}`);
    if (canvas.width < innerWidth * 0.5) problems.push(`the picture is only ${canvas.width} of ${innerWidth} wide`);
    for (const button of document.querySelectorAll("#tasti button")) {
      const r = button.getBoundingClientRect();
      if (r.width === 0 || !inside(r)) problems.push(`the button ${button.textContent} is not on the screen`);
    }
    return problems;
  });
}

await withBrowser(async ({ opts, server, session }) => {
  const { frames, outcome } = headlessFrames(opts.frames, STEPS.flatMap((s) => s.keys));
  check(outcome === "ended 0", `the headless run ended with "${outcome}"`);
  const restart = PORTRAIT.flatMap((s) => s.keys).length;
  check(frames[restart].equals(frames[0]), "RICOMINCIO did not bring the title back");
  const page = await openPage(session, server.url, { device: KnownDevices["Pixel 5"] });
  const cdp = await page.createCDPSession();

  const labels = await page.$$eval("#tasti button", (buttons) => buttons.map((b) => b.textContent));
  const expected = ["Escape", "Enter", "ArrowUp", "ArrowDown", "1", "2", "3", "4"].map((key) => BUTTON[key]);
  check(JSON.stringify(labels) === JSON.stringify(expected), `the buttons read ${JSON.stringify(labels)}`);
  let problems = await layoutProblems(page);
  check(problems.length === 0, "portrait: " + problems.join("; "));
  // The on-screen keyboard up: the page keeps half of the screen.
  const phone = KnownDevices["Pixel 5"].viewport;
  await page.setViewport({ ...phone, height: Math.round(phone.height / 2) });
  await laidOut(page);
  problems = await layoutProblems(page);
  check(problems.length === 0, "portrait with the keyboard up: " + problems.join("; "));
  await page.setViewport(phone);
  await laidOut(page);

  await expectFrame(page, frames[0], "the title's credit");
  let frame = 0;
  for (const [i, step] of STEPS.entries()) {
    if (i === PORTRAIT.length) {
      await page.emulate(KnownDevices["Pixel 5 landscape"]);
      await laidOut(page);
      problems = await layoutProblems(page);
      check(problems.length === 0, "landscape: " + problems.join("; "));
    }
    if (step.picture) {
      await page.tap("#tela");
      await settled(page);
      const focused = await page.evaluate(() => document.activeElement.id);
      const onTitle = i === 0;
      check((focused === "tastiera") !== onTitle, onTitle
        ? "a tap on the title brought up the on-screen keyboard"
        : "a tap on the text screen did not give the hidden field the focus");
    } else if (step.tap !== undefined) {
      const [button] = await page.$$(`xpath/.//div[@id="tasti"]/button[normalize-space(.)="${BUTTON[step.tap]}"]`);
      check(button, `no button ${BUTTON[step.tap]}`);
      await button.tap();
    } else if (step.compose !== undefined) {
      const end = step.compose.length;
      await cdp.send("Input.imeSetComposition", { text: step.compose, selectionStart: end, selectionEnd: end });
    } else {
      await cdp.send("Input.insertText", { text: step.type });
    }
    frame += step.keys.length;
    await settled(page);
    await expectFrame(page, frames[frame],
      `after ${step.picture ? "a tap on the picture" : JSON.stringify(step.tap ?? step.type ?? step.compose)} (frame ${frame})`);
    if (i + 1 === FIRST_PUPIL.length) await savePicture(page, opts, "web-phone.png");
  }
  const s = await status(page);
  check(s.ended && s.ended.status === 0, `the run ended with ${JSON.stringify(s.ended)}`);
  // After the end the keys go; the end's notice, the text and the history stay.
  const keysShown = await page.$$eval("#tasti button", (all) => all.filter((b) => b.getBoundingClientRect().width > 0).length);
  check(keysShown === 0, `${keysShown} keys still show after the end`);
  check(await page.$eval("#ricomincia", (b) => b.getBoundingClientRect().width > 0), "no Ricomincia after the end");
  check(s.bells.length > 0, "no bell rang on the phone");
});
