// The README's pictures of the page: on a desktop (1280 x 700) and on a phone
// (Pixel 5, portrait), each at the main screen with both judgments.
//
//   node tests/e2e/web/pictures.mjs --page build-web/giudizio.html --out docs
import path from "node:path";
import { KnownDevices } from "puppeteer-core";
import { openPage, sendKey, settled, withBrowser } from "./harness.mjs";

const KEYS = ["x", "x", ..."mario", "Enter", ..."rossi", "Enter", "m", ..."storia", "Enter"];

await withBrowser(async ({ opts, server, session }) => {
  const out = opts.out || "docs";
  // The phone at one pixel a CSS pixel, to keep the picture small.
  const phone = KnownDevices["Pixel 5"];
  const smallPhone = { ...phone, viewport: { ...phone.viewport, deviceScaleFactor: 1 } };
  for (const [name, device] of [["web-desktop.png", null], ["web-phone.png", smallPhone]]) {
    const page = await openPage(session, server.url, { device });
    for (const key of KEYS) {
      await sendKey(page, key);
      await settled(page);
    }
    await page.screenshot({ path: path.join(out, name) });
    await page.close();
    console.log(path.join(out, name));
  }
});
