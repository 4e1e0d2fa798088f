// The PC's view on a table of screens: phones and tablets upright and on
// their side, with and without the on-screen keyboard (emulated by the
// smaller visible height it leaves), and desktops. On every one no element
// is wider than the screen, the picture and every button shown lie on it,
// each button at least 44 x 44 CSS px (the text panel's buttons within its
// scrolling box), the picture is whole at 4:3, so the field being typed is
// on the screen, and the menu's labels keep to one line. The picture is
// drawn at whole multiples where a desktop shows it at twice its size or
// more. Checked on the main screen with the name field open, and with the
// judgments on the panels. Then the class view's cards on each screen: the
// judgments' text at 12 CSS px or more, wholly inside its card and the card
// on the screen (the panels where their 46 columns fit at that size, the
// plain form wrapped where they do not).
import { check, openPage, sendKey, settled, withBrowser } from "./harness.mjs";

const phone = (name, width, height, keyboards) => ({ name, width, height, touch: true, ratio: 3, keyboards });
const tablet = (name, width, height, keyboards) => ({ name, width, height, touch: true, ratio: 2, keyboards });
const desktop = (name, width, height, ratio = 1) => ({ name, width, height, touch: false, ratio, keyboards: [] });

// Each device's size without a keyboard and the visible heights it leaves
// with one up.
const DEVICES = [
  phone("iPhone SE", 320, 568, [260, 308]),
  phone("iPhone SE on its side", 568, 320, [190]),
  phone("Galaxy S5", 360, 640, [340, 360, 380]),
  phone("Galaxy S5 on its side", 640, 360, [200]),
  phone("Pixel 5", 393, 851, [300, 380]),
  phone("iPhone 13", 390, 844, [300, 380]),
  phone("iPhone 13 on its side", 844, 390, [190]),
  phone("Galaxy S20 Ultra", 412, 915, [380]),
  tablet("iPad", 768, 1024, [300, 400]),
  tablet("iPad on its side", 1024, 768, [300, 400]),
  tablet("iPad Pro", 1024, 1366, [400]),
  tablet("Galaxy Tab S4 on its side", 1138, 712, [300]),
  desktop("laptop", 1280, 700),
  desktop("small window", 800, 600),
  desktop("full HD", 1920, 1080),
  desktop("HiDPI laptop", 1440, 900, 2),
];

const laidOut = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function problemsOn(page, touch) {
  return page.evaluate((touch) => {
    const problems = [];
    const W = innerWidth, H = innerHeight;
    const inside = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= W + 0.5 && r.bottom <= H + 0.5;
    const shown = (e) => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
    if (document.documentElement.scrollWidth > W + 0.5) problems.push(`the page is ${document.documentElement.scrollWidth} px wide`);
    for (const e of document.querySelectorAll("body *")) {
      if (!shown(e) || e.id === "tastiera") continue;
      const r = e.getBoundingClientRect();
      if (r.width > W + 0.5) problems.push(`${e.tagName}#${e.id}.${e.className} is ${r.width} px wide`);
    }
    const canvas = document.getElementById("tela").getBoundingClientRect();
    if (!inside(canvas)) problems.push(`the picture ${JSON.stringify(canvas)} leaves the screen`);
    if (Math.abs(canvas.width / canvas.height - 4 / 3) > 0.02) problems.push(`the picture is ${canvas.width} x ${canvas.height}`);
    // The text rows stay readable: at least 6 px a row.
    if (canvas.height / 25 < 6) problems.push(`the picture is only ${canvas.height} px high`);
    const panel = document.getElementById("pannello");
    for (const button of document.querySelectorAll("button")) {
      if (!shown(button)) continue;
      const r = button.getBoundingClientRect();
      const name = button.getAttribute("aria-label") || button.textContent;
      if (r.width < 44 - 0.01 || r.height < 44 - 0.01) problems.push(`the button ${name} is ${r.width} x ${r.height}`);
      if (panel.contains(button)) {
        const box = panel.getBoundingClientRect();
        if (!inside(box)) problems.push(`the text panel ${JSON.stringify(box)} leaves the screen`);
        if (r.left < box.left - 0.5 || r.right > box.right + 0.5) problems.push(`the button ${name} leaves the panel`);
      } else if (!inside(r)) {
        problems.push(`the button ${name} ${JSON.stringify(r)} leaves the screen`);
      }
      if (button.classList.contains("menu") && r.height > 60) problems.push(`the label ${name} takes two lines`);
    }
    if (touch && document.getElementById("tasti").getBoundingClientRect().height === 0) problems.push("no keys");
    // Where the screen is not low, the views' switch and some text show.
    if (H >= 420 && !shown(document.getElementById("viste"))) problems.push("no switch to the class view");
    if (H >= 420 && panel.getBoundingClientRect().height < 56) problems.push("no room for the judgments as text");
    return problems;
  }, touch);
}

await withBrowser(async ({ server, session }) => {
  const failures = [];
  const stages = [["the name field", ["x", "x"]],
    ["the judgments", ["x", "x", ..."ada", "Enter", ..."neri", "Enter", "f", ..."arte", "Enter"]]];
  // Touch screens and desktops each on a page of their own: a change of the
  // one to the other reloads the page.
  for (const touch of [true, false]) {
    for (const [stage, keys] of stages) {
      const devices = DEVICES.filter((d) => d.touch === touch);
      const viewport = (device, height) => ({ width: device.width, height, deviceScaleFactor: device.ratio,
        isMobile: touch, hasTouch: touch });
      const opened = await openPage(session, server.url, { device: { viewport: viewport(devices[0], devices[0].height),
        userAgent: await session.browser.userAgent() } });
      for (const key of keys) {
        await sendKey(opened, key);
        await settled(opened);
      }
      for (const device of devices) {
        for (const height of [device.height, ...device.keyboards]) {
          await opened.setViewport(viewport(device, height));
          await laidOut(opened);
          const what = `${device.name} ${device.width} x ${height}${height !== device.height ? " (keyboard up)" : ""}, ${stage}`;
          const onScreen = await opened.evaluate(() => giudizioPage.status.graphics);
          if (onScreen) failures.push(`${what}: the title is on the screen, not ${stage}`);
          for (const problem of await problemsOn(opened, touch)) failures.push(`${what}: ${problem}`);
          if (!touch) {
            // At twice the picture or more, whole multiples of 640 x 480 device pixels.
            const [w, h, ratio] = await opened.$eval("#tela", (c) =>
              [c.getBoundingClientRect().width, c.getBoundingClientRect().height, devicePixelRatio]);
            const multiple = (w * ratio) / 640;
            if (multiple >= 2 && (Math.abs(multiple - Math.round(multiple)) > 1e-3 || Math.abs(h * ratio - 480 * multiple) > 0.5)) {
              failures.push(`${what}: the picture is ${w * ratio} x ${h * ratio} device pixels`);
            }
          }
          console.log(`${what}: ${await opened.evaluate(() => {
            const c = document.getElementById("tela").getBoundingClientRect();
            return `${giudizioPage.status.layout}, picture ${Math.round(c.width)} x ${Math.round(c.height)}`;
          })}`);
        }
      }
      await opened.close();
    }
    // The class view's cards.
    const devices = DEVICES.filter((d) => d.touch === touch);
    const viewport = (device) => ({ width: device.width, height: device.height, deviceScaleFactor: device.ratio,
      isMobile: touch, hasTouch: touch });
    const opened = await openPage(session, server.url, { device: { viewport: viewport(devices[0]),
      userAgent: await session.browser.userAgent() } });
    await opened.evaluate(() => giudizioPage.showView("classe"));
    await opened.$eval("#cv-incolla", (area) => { area.value = "Mario;Rossi;m;storia\nAnna;Bianchi;f;arte"; });
    await opened.evaluate(() => document.getElementById("cv-usa").click());
    await opened.waitForFunction(() => giudizioClass.pupils === 2);
    for (const device of devices) {
      await opened.setViewport(viewport(device));
      await laidOut(opened);
      const what = `${device.name} ${device.width} x ${device.height}, the class's cards`;
      const cards = await opened.evaluate(() => {
        const W = innerWidth;
        const card = document.querySelector("#cv-schede article.card");
        const box = card.getBoundingClientRect();
        const texts = [...card.querySelectorAll(".judgments pre, .judgments p")].filter((e) => e.getBoundingClientRect().width > 0);
        return {
          outside: box.left < -0.5 || box.right > W + 0.5,
          sizes: texts.map((e) => parseFloat(getComputedStyle(e).fontSize)),
          overflowing: texts.filter((e) => e.scrollWidth > e.clientWidth + 0.5 ||
            e.getBoundingClientRect().right > box.right + 0.5).length,
          form: texts.some((e) => e.tagName === "PRE") ? "panels" : "plain",
        };
      });
      if (cards.sizes.length === 0) failures.push(`${what}: no judgment is shown`);
      if (cards.outside) failures.push(`${what}: the card leaves the screen`);
      if (cards.sizes.some((size) => size < 12)) failures.push(`${what}: the text is ${Math.min(...cards.sizes)} px`);
      if (cards.overflowing > 0) failures.push(`${what}: ${cards.overflowing} judgments overrun the card`);
      console.log(`${what}: ${cards.form} at ${Math.min(...cards.sizes)} px`);
    }
    await opened.close();
  }
  check(failures.length === 0, failures.join("\n"));
});
