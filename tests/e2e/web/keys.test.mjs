// Keys in the page: accented letters from the key events, a dead key, an
// input method's composition and the on-screen keyboard's text into the name
// field; F1, F5 and Ctrl+F reach the program and not the browser (no
// reload, no find); F11 and the button fill the screen and give it back;
// Ctrl+Pause ends the run as a break. After every key the
// canvas equals the headless program's frame for the same keys.
import { check, expectFrame, headlessFrames, openPage, sendKey, settled, status, withBrowser } from "./harness.mjs";

// Each step: what the page is sent, and the key the headless program gets.
const STEPS = [
  ["x", "x"], ["x", "x"],
  ["l", "l"], ["à", "à"], ["è", "è"], ["ì", "ì"], ["ò", "ò"], ["ù", "ù"],
  [{ dead: "é" }, "é"],             // a dead key, then the letter
  [{ compose: "ò" }, "ò"],          // an input method's composition
  [{ insert: "à" }, "à"],           // the on-screen keyboard's text
  [{ insert: "\b" }, "Backspace"],  // and its delete key
  ["Enter", "Enter"],
  ..."rossi".split("").map((c) => [c, c]), ["Enter", "Enter"], ["m", "m"],
  ..."storia".split("").map((c) => [c, c]), ["Enter", "Enter"],
  ["F1", "F1"], ["F5", "F5"], ["Ctrl+f", "Ctrl+f"], ["ArrowUp", "ArrowUp"], ["F2", "F2"],
];
const TAKEN_BY_PROGRAM = ["F1", "F5", "f", "ArrowUp", "F2", "Backspace"];

async function send(page, cdp, what) {
  if (typeof what === "string") return sendKey(page, what);
  if (what.dead) {
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Dead", code: "BracketLeft" });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Dead", code: "BracketLeft" });
    return sendKey(page, what.dead);
  }
  // The hidden field takes the focus as a tap on the picture gives it.
  await page.focus("#tastiera");
  if (what.compose) {
    await cdp.send("Input.imeSetComposition", { text: "`", selectionStart: 1, selectionEnd: 1 });
    await cdp.send("Input.insertText", { text: what.compose });
  } else if (what.insert === "\b") {
    await page.keyboard.press("Backspace");
  } else {
    await cdp.send("Input.insertText", { text: what.insert });
  }
  await page.focus("#tela");
}

await withBrowser(async ({ opts, server, session }) => {
  const { frames } = headlessFrames(opts.frames, STEPS.map((s) => s[1]));
  check(frames.length === STEPS.length + 1, `the headless run gave ${frames.length} frames`);
  const page = await openPage(session, server.url);
  const cdp = await page.createCDPSession();
  await page.evaluate(() => {
    window.stillTheSamePage = true;
    window.prevented = [];
    // Registered after the page's own listener: it sees what that one did.
    window.addEventListener("keydown", (e) => window.prevented.push([e.key, e.defaultPrevented]));
  });
  await expectFrame(page, frames[0], "the title's credit");

  // F11 and the button fill the screen with the page and give it back; the
  // program never sees F11.
  const fullScreen = () => page.evaluate(() => document.fullscreenElement?.tagName ?? null);
  const waitFullScreen = (on) => page.waitForFunction((o) => (document.fullscreenElement !== null) === o, {}, on);
  await page.keyboard.press("F11");
  await waitFullScreen(true);
  check((await fullScreen()) === "BODY", `F11 made ${await fullScreen()} fill the screen`);
  await page.keyboard.press("F11");
  await waitFullScreen(false);
  await page.click("#intero");
  await waitFullScreen(true);
  await page.click("#intero");
  await waitFullScreen(false);
  check((await status(page)).keysSent === 0, "F11 went to the program");
  await page.focus("#tela");

  for (let i = 0; i < STEPS.length; ++i) {
    await send(page, cdp, STEPS[i][0]);
    await settled(page);
    await expectFrame(page, frames[i + 1], `after step ${i + 1} (${JSON.stringify(STEPS[i][0])})`);
  }
  check(await page.evaluate(() => window.stillTheSamePage === true), "the page was reloaded");
  const prevented = await page.evaluate(() => window.prevented);
  for (const key of TAKEN_BY_PROGRAM) {
    const seen = prevented.filter(([k]) => k === key);
    check(seen.length > 0 && seen.every(([, p]) => p), `${key} was left to the browser: ${JSON.stringify(seen)}`);
  }

  // Ctrl+Pause: the break.
  await page.keyboard.down("Control");
  await page.keyboard.press("Pause");
  await page.keyboard.up("Control");
  await settled(page);
  const s = await status(page);
  check(s.ended && s.ended.status === 130, `Ctrl+Pause ended the run with ${JSON.stringify(s.ended)}`);
  const text = await page.$eval("#fine", (e) => (e.hidden ? "" : e.innerText));
  check(/interrotto/.test(text), `the end notice after the break reads "${text}"`);
});
