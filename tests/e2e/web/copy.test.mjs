// The copy button and Ctrl+Shift+C put both judgments on the clipboard as
// text, exactly as `giudizio --print` writes them for the same pupil and the
// same draws (the page's clock and the program's frozen at the same time).
// Before there are judgments the page says so and copies nothing.
import { execFileSync } from "node:child_process";
import { check, openPage, sendKey, settled, status, withBrowser } from "./harness.mjs";

const FROZEN_CLOCK = {
  LD_PRELOAD: "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
  FAKETIME: "2026-12-30 12:00:00",
  FAKETIME_DONT_FAKE_MONOTONIC: "1",
  TZ: "UTC",
};

await withBrowser(async ({ opts, server, session }) => {
  const printed = execFileSync(opts.program,
    ["--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject", "storia"],
    { encoding: "utf8", env: { ...process.env, ...FROZEN_CLOCK } });
  check(printed.length > 100, `--print wrote "${printed}"`);

  await session.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin,
    ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await openPage(session, server.url);
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const notice = () => page.$eval("#avviso", (e) => e.textContent);
  await page.evaluate(() => navigator.clipboard.writeText("prima"));

  await page.click("#copia");
  check(/Non ci sono ancora giudizi/.test(await notice()), `before the judgments the notice reads "${await notice()}"`);
  check((await clipboard()) === "prima", "the clipboard changed before there were judgments");

  for (const key of ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"]) {
    await sendKey(page, key);
    await settled(page);
  }
  await page.click("#copia");
  await page.waitForFunction(() => giudizioPage.status.copies === 1);
  const copied = await clipboard();
  check(copied === printed, `the button copied\n${copied}\ninstead of --print's\n${printed}`);
  check(/copiati/.test(await notice()), `after the copy the notice reads "${await notice()}"`);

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
