// A fault in the middle of a run (an exception the page's side throws while
// the program reads a key) ends the run: the page shows the message, takes no
// more keys, and Ricomincia starts the program again from its title. Another
// site's script failing (as one a browser extension adds) leaves the run be.
import { check, expectFrame, headlessFrames, openPage, sendKey, settled, status, withBrowser } from "./harness.mjs";

await withBrowser(async ({ opts, server, session }) => {
  const { frames } = headlessFrames(opts.frames, ["x"]);
  const page = await openPage(session, server.url);
  // The test tools' own scripts count as another site's.
  await page.evaluate(() => setTimeout(() => { throw new Error("di un altro sito"); }, 0));
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
  check((await status(page)).ended === null, "another site's error ended the run");
  await sendKey(page, "x");
  await settled(page);
  await expectFrame(page, frames[1], "the presentation");
  // A script of the page's own.
  await page.addScriptTag({
    content: "giudizioPage.takeKey = function () { throw new Error('la coda dei tasti è guasta'); };",
  });
  await sendKey(page, "x");
  await page.waitForFunction(() => giudizioPage.status.ended !== null);
  const s = await status(page);
  check(s.ended.status === 1, `the run ended with ${JSON.stringify(s.ended)}`);
  const text = await page.$eval("#fine", (e) => (e.hidden ? "" : e.innerText));
  check(/errore/.test(text) && /la coda dei tasti è guasta/.test(text) && /Ricomincia/.test(text),
    `the end notice reads "${text}"`);
  check(await page.evaluate(() => document.activeElement.id === "ricomincia"), "Ricomincia has not the focus");

  await sendKey(page, "x");
  check((await status(page)).keysSent === s.keysSent, "a key after the end went to the program");

  await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
  await settled(page);
  await expectFrame(page, frames[0], "the title after Ricomincia");
});
