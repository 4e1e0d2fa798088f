// The class view against the command line: each roster of the table, given
// to the page as a teacher gives it (chosen, or pasted), brings the same
// pupils and judgments as `giudizio --print --class` with the same seed (the
// page's CSV download is the command line's CSV, byte for byte, its .xlsx
// the command line's parts, both deflated), or the same bad-line messages,
// each shown beside its line and nothing written. Then, on one class: a card
// copied, a pupil drawn again, the downloads read back (CSV parsed, the HTML
// page loaded, the .xlsx read by LibreOffice), and the print, on A4, with no
// card split across pages. No request leaves the page.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { check, fail, openPage, reachFirstJudgments, savePicture, withBrowser, WAIT_MS } from "./harness.mjs";
import { classFixtures, parseCsv } from "./class_fixtures.mjs";

const SEED = "4242";

// The command line's run on a roster: status, standard output and error.
function commandLine(giudizio, file, { subject = "", which = "entrambi", format = "csv", output = "", words = "" } = {}) {
  // No teacher's words file of the machine: only the one given.
  const args = ["--print", "--class", path.basename(file), "--format", format, "--seed", SEED, "--words", words];
  if (output) args.push("--output", output);
  if (subject) args.push("--subject", subject);
  if (which === "sapientoso") args.push("--narrative");
  if (which === "sintetico") args.push("--synthetic");
  const run = spawnSync(giudizio, args, { encoding: "utf8", cwd: path.dirname(file) });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// The parts of an .xlsx by name, read by Python's zipfile, which checks
// every entry's CRC, and whether every part is deflated.
function xlsxParts(file) {
  const script = "import json, sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n" +
    "print(json.dumps([{n: z.read(n).decode('utf-8') for n in z.namelist()}, " +
    "all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist())]))";
  const [parts, deflated] = JSON.parse(execFileSync("python3", ["-c", script, file], { encoding: "utf8", maxBuffer: 1 << 28 }));
  return { parts, deflated };
}

// Every request the page makes must be the page itself, data: or blob:;
// any other is stopped and kept.
async function guardRequests(page, pageUrl) {
  const foreign = [];
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = request.url();
    if (url === pageUrl || url.startsWith("data:") || url.startsWith("blob:")) request.continue();
    else { foreign.push(url); request.abort(); }
  });
  return foreign;
}

async function openClassView(page) {
  await page.evaluate(() => {
    for (const button of document.querySelectorAll("button")) {
      if (button.textContent.trim() === "Tutta la classe") { button.click(); return; }
    }
  });
  await page.waitForSelector("#cv-file", { visible: false });
  await page.waitForFunction(() => document.getElementById("class-view").offsetParent !== null);
}

// The view's settings, then the roster chosen as a file.
async function giveFile(page, file, { subject = "", which = "entrambi" } = {}) {
  const before = await page.evaluate(() => giudizioClass.status.reads);
  await page.$eval("#cv-materia", (input, value) => { input.value = value; }, subject);
  await page.$eval("#cv-seme", (input, value) => { input.value = value; }, SEED);
  await page.click(`input[name="cv-quali"][value="${which}"]`);
  const chooser = await page.$("#cv-file");
  await chooser.uploadFile(file);
  await page.waitForFunction((n) => giudizioClass.status.reads > n, {}, before);
}

// The command line's messages as the page says them: its field where the
// command line names its option.
const inPageWords = (message) => message
  .replace(/con --subject\b/g, "nel campo «Materia per chi non ne ha una»")
  .replace(/di --subject\b/g, "del campo «Materia per chi non ne ha una»")
  .replace(/solo il sintetico \(--synthetic\)/g, "«solo il sintetico»");

// The messages the page shows, in order, as the command line writes them.
const shownMessages = (page) => page.$$eval("#cv-errori li", (items) => items.map((item) => ({
  line: item.dataset.riga || null,
  text: item.querySelector(".cv-testo").textContent,
  message: item.querySelector(".cv-messaggio").textContent,
})));

async function downloadsTo(page, dir) {
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
}

async function download(page, dir, buttonId, name) {
  const file = path.join(dir, name);
  fs.rmSync(file, { force: true });
  await page.click(buttonId);
  const deadline = Date.now() + WAIT_MS;
  while (!fs.existsSync(file) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
  check(fs.existsSync(file), `the download ${name} did not arrive: ${fs.readdirSync(dir).join(", ")}`);
  return fs.readFileSync(file);
}

await withBrowser(async ({ opts, server, session }) => {
  const giudizio = path.resolve(opts.giudizio);
  const sheetRows = path.resolve(opts["sheet-rows"]);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-class-view-"));
  try {
    await session.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin,
      ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await openPage(session, server.url);
    const foreign = await guardRequests(page, server.url);
    await downloadsTo(page, work);
    await openClassView(page);

    // ---- a spreadsheet read after the PC's screen was used --------------------
    {
      const pcFirst = await openPage(session, server.url);
      // The PC's screen used first, as a teacher may before the class, so that the
      // program's own memory has come and gone when the class view reads its roster.
      await reachFirstJudgments(pcFirst);
      await openClassView(pcFirst);
      const file = path.join(path.dirname(new URL(import.meta.url).pathname), "fixtures/classe.xlsx");
      await giveFile(pcFirst, file, { subject: "musica" });
      const cards = (await pcFirst.$$("#cv-schede article")).length;
      const said = (await shownMessages(pcFirst)).map((m) => m.message);
      check(cards === 4, `classe.xlsx after the PC's screen: ${cards} cards, the page says ${JSON.stringify(said)}`);
      await pcFirst.close();
    }

    // ---- every roster of the table, as the command line reads it --------------
    for (const fixture of classFixtures(work)) {
      const cli = commandLine(giudizio, fixture.file, fixture);
      await giveFile(page, fixture.file, fixture);
      const what = path.basename(fixture.file);
      if (fixture.bad) {
        check(cli.status === 2, `${what}: the command line ended with ${cli.status}: ${cli.err}`);
        // The command line's messages about the roster, without its own name
        // before those about the whole file and without its closing line.
        const expected = cli.err.trimEnd().split("\n")
          .map((line) => (line.startsWith(`giudizio: ${what}:`) ? line.slice("giudizio: ".length) : line))
          .filter((line) => !line.startsWith("giudizio: ")).map(inPageWords);
        const shown = await shownMessages(page);
        const said = shown.map((m) => (m.line ? `${what}:${m.line}: ` : `${what}: `) + m.message);
        check(!said.some((m) => m.includes("--")), `${what}: the page names a command-line option:\n${said.join("\n")}`);
        check(JSON.stringify(said) === JSON.stringify(expected),
          `${what}: the page says\n${said.join("\n")}\ninstead of the command line's\n${expected.join("\n")}`);
        for (const [line, text] of fixture.bad) {
          const item = shown.find((m) => m.line === String(line));
          check(item && item.text.includes(text), `${what}: line ${line} is not shown beside its message: ${JSON.stringify(item)}`);
        }
        const heading = await page.$eval("#cv-errori h3", (h) => h.textContent);
        check(heading.includes("Correggi queste righe") === !fixture.refused, `${what}: the messages are headed «${heading}»`);
        check((await page.$$("#cv-schede article")).length === 0, `${what}: cards were written for a bad roster`);
        check(await page.$eval("#cv-comandi", (e) => e.hidden), `${what}: the downloads are offered for a bad roster`);
        continue;
      }
      check(cli.status === 0, `${what}: the command line ended with ${cli.status}: ${cli.err}`);
      // The command line's warnings (a hidden row, a name split in doubt) are the page's.
      const warned = cli.err.trimEnd().split("\n").filter((line) => line !== "").map(inPageWords);
      const shownWarnings = (await shownMessages(page)).map((m) => (m.line ? `${what}:${m.line}: ` : `${what}: `) + m.message);
      const pageWarned = (await page.$eval("#cv-errori", (e) => e.hidden)) ? [] : shownWarnings;
      check(JSON.stringify(pageWarned) === JSON.stringify(warned),
        `${what}: the page warns\n${pageWarned.join("\n")}\ninstead of the command line's\n${warned.join("\n")}`);
      if (fixture.sheet) {
        // The rows the page read are the rows the command line reads.
        const native = JSON.parse(execFileSync(sheetRows, [fixture.file], { encoding: "utf8" }));
        const read = await page.evaluate(() => giudizioClass.rows());
        check(JSON.stringify(read) === JSON.stringify(native),
          `${what}: the page read the rows\n${JSON.stringify(read)}\nthe command line\n${JSON.stringify(native)}`);
      }
      const rows = parseCsv(cli.out);
      const cards = await page.$$eval("#cv-schede article h2", (hs) => hs.map((h) => h.textContent));
      check(cards.length === rows.length - 1 && cards.length === fixture.pupils,
        `${what}: ${cards.length} cards, the command line wrote ${rows.length - 1} pupils, the fixture has ${fixture.pupils}`);
      const csv = await download(page, work, "#cv-csv", `giudizi ${path.basename(what, path.extname(what))}.csv`);
      const pageCsv = csv.toString("utf8");
      if (pageCsv !== cli.out) {
        let at = 0;
        while (pageCsv[at] === cli.out[at]) ++at;
        fail(`${what}: the page's CSV differs from the command line's at ${at}:\n` +
          `${pageCsv.slice(Math.max(0, at - 200), at + 200)}\n---\n${cli.out.slice(Math.max(0, at - 200), at + 200)}`);
      }
      // The page's .xlsx holds the command line's parts, deflated by the
      // browser where the command line deflates them with ISA-L.
      const cliXlsx = path.join(work, "command-line.xlsx");
      const written = commandLine(giudizio, fixture.file, { ...fixture, format: "xlsx", output: cliXlsx });
      check(written.status === 0, `${what}: the command line's .xlsx ended with ${written.status}: ${written.err}`);
      const pageXlsx = path.join(work, "page.xlsx");
      fs.writeFileSync(pageXlsx, await download(page, work, "#cv-xlsx", `giudizi ${path.basename(what, path.extname(what))}.xlsx`));
      const [pageZip, cliZip] = [xlsxParts(pageXlsx), xlsxParts(cliXlsx)];
      const [pageParts, cliParts] = [pageZip.parts, cliZip.parts];
      check(pageZip.deflated && cliZip.deflated, `${what}: the page's .xlsx is deflated: ${pageZip.deflated}, ` +
        `the command line's: ${cliZip.deflated}`);
      const sheet = "xl/worksheets/sheet1.xml";
      check(pageParts[sheet] && pageParts[sheet] === cliParts[sheet],
        `${what}: the page's sheet differs from the command line's:\n${(pageParts[sheet] || "").slice(0, 600)}\n---\n` +
        `${cliParts[sheet].slice(0, 600)}`);
      check(JSON.stringify(pageParts) === JSON.stringify(cliParts),
        `${what}: the page's .xlsx has the parts ${Object.keys(pageParts).join(", ")}, the command line's ` +
        Object.keys(cliParts).join(", "));
    }

    // ---- the pasted list ------------------------------------------------------
    const pasted = "ROSSI MARIO\nDE LUCA ANNA MARIA\nDell'Acqua Luca\n";
    await page.click("#class-view details summary");
    await page.type("#cv-incolla", pasted);
    // A register's names carry no sex: the synthetic judgment alone.
    await page.$eval("#cv-materia", (input) => { input.value = ""; });
    await page.click('input[name="cv-quali"][value="sintetico"]');
    const reads = await page.evaluate(() => giudizioClass.status.reads);
    await page.click("#cv-usa");
    await page.waitForFunction((n) => giudizioClass.status.reads > n, {}, reads);
    const names = await page.$$eval("#cv-schede article h2", (hs) => hs.map((h) => h.textContent.trim()));
    check(JSON.stringify(names) === JSON.stringify(["Mario Rossi", "Anna Maria De Luca", "Luca Dell'Acqua"]),
      `the pasted list gave ${JSON.stringify(names)}: ${await page.$eval("#cv-errori", (e) => e.innerText)}`);

    // The seed's field takes the command line's range, and says it.
    for (const [seed, takes] of [["16777215", true], ["16777216", false]]) {
      await page.$eval("#cv-seme", (input, value) => { input.value = value; }, seed);
      await page.click("#cv-scrivi");
      const said = await page.$eval("#cv-stato", (p) => p.textContent);
      check(takes ? said.includes("seme " + seed) : said.includes("da 0 a 16777215") && !said.includes("seme " + seed),
        `the seed ${seed} gave «${said}»`);
    }

    // ---- one class: copy, redraw, downloads, print ------------------------------
    const main = classFixtures(work).find((f) => f.main);
    await giveFile(page, main.file, main);
    const base = path.basename(main.file, path.extname(main.file));
    // The README's picture: the view with its first cards.
    await page.evaluate(() => { document.querySelector("#class-view details").open = false; });
    await page.setViewport({ width: 1100, height: 1250 });
    await savePicture(page, opts, "web-class.png");
    await page.setViewport({ width: 1280, height: 700 });
    const cardText = (i) => page.$eval(`#cv-schede article[data-alunno="${i}"]`, (a) =>
      [...a.querySelectorAll("pre")].map((p) => p.textContent).join("\n---\n"));

    // Copia: the pupil's plain form, as the command line's CSV has it.
    const table = parseCsv(commandLine(giudizio, main.file, { ...main, format: "csv" }).out);
    const column = (name) => table[0].indexOf(name);
    check(column("sapientoso semplice") >= 0 && column("sintetico semplice") >= 0,
      `the command line's CSV has the columns ${table[0].join(", ")}`);
    await page.evaluate(() => navigator.clipboard.writeText("prima"));
    await page.click('#cv-schede article[data-alunno="1"] button[data-azione="copia"]');
    await page.waitForFunction(() => giudizioClass.status.copies === 1);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const plain = table[2][column("sapientoso semplice")] + "\n\n" + table[2][column("sintetico semplice")] + "\n";
    check(copied === plain, `the copy of the second card reads\n${copied}\ninstead of\n${plain}`);

    // Nuovo: that pupil's judgments change, the others stay, the downloads follow.
    const before = [await cardText(0), await cardText(1), await cardText(2)];
    await page.click('#cv-schede article[data-alunno="1"] button[data-azione="nuovo"]');
    await page.waitForFunction(() => giudizioClass.status.redraws === 1);
    const after = [await cardText(0), await cardText(1), await cardText(2)];
    check(after[1] !== before[1], "Nuovo did not draw the pupil's judgments again");
    check(after[0] === before[0] && after[2] === before[2], "Nuovo changed another pupil's judgments");

    const csv = parseCsv((await download(page, work, "#cv-csv", `giudizi ${base}.csv`)).toString("utf8"));
    check(csv.length === main.pupils + 1, `the CSV download has ${csv.length - 1} pupils`);
    const firstLine = after[1].split("\n")[0].trim();
    check(csv[2].some((cell) => cell.includes(firstLine)), "the CSV download lacks the new judgment of the second pupil");
    check(csv[1].join("|") === table[1].join("|") && csv[3].join("|") === table[3].join("|"),
      "the CSV download changed another pupil");

    const html = await download(page, work, "#cv-html", `giudizi ${base}.html`);
    const loaded = await session.browser.newPage();
    await loaded.setRequestInterception(true);
    const htmlForeign = [];
    loaded.on("request", (r) => { if (r.url().startsWith("data:") || r.url().startsWith("file:")) r.continue(); else { htmlForeign.push(r.url()); r.abort(); } });
    const htmlFile = path.join(work, "loaded.html");
    fs.writeFileSync(htmlFile, html);
    await loaded.goto("file://" + htmlFile);
    const loadedCards = await loaded.$$eval("article.card", (as) => as.map((a) => a.textContent));
    check(loadedCards.length === main.pupils, `the HTML download shows ${loadedCards.length} cards`);
    check(loadedCards[1].includes(firstLine), "the HTML download lacks the new judgment of the second pupil");
    check(htmlForeign.length === 0, `the HTML download asked for ${htmlForeign.join(", ")}`);
    await loaded.close();

    if (await page.$("#cv-xlsx")) {
      const xlsx = await download(page, work, "#cv-xlsx", `giudizi ${base}.xlsx`);
      const xlsxFile = path.join(work, "read-back.xlsx");
      fs.writeFileSync(xlsxFile, xlsx);
      // LibreOffice reads it as a spreadsheet: the same rows as the CSV.
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), "giudizio-lo-"));
      execFileSync("soffice", [`-env:UserInstallation=file://${profile}`, "--headless", "--convert-to",
        "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,false,false", "--outdir", work, xlsxFile],
      { stdio: "ignore", timeout: WAIT_MS });
      fs.rmSync(profile, { recursive: true, force: true });
      const sheet = parseCsv(fs.readFileSync(path.join(work, "read-back.csv"), "utf8"));
      const trim = (rows) => rows.map((row) => { const r = [...row]; while (r.length && r[r.length - 1] === "") r.pop(); return r; });
      check(JSON.stringify(trim(sheet)) === JSON.stringify(trim(csv)),
        `LibreOffice reads the .xlsx as\n${JSON.stringify(sheet).slice(0, 800)}\ninstead of\n${JSON.stringify(csv).slice(0, 800)}`);
      // A browser that cannot deflate gets the same parts stored.
      await page.evaluate(() => { window.CompressionStream = undefined; });
      const storedFile = path.join(work, "stored.xlsx");
      fs.writeFileSync(storedFile, await download(page, work, "#cv-xlsx", `giudizi ${base}.xlsx`));
      const [deflatedZip, storedZip] = [xlsxParts(xlsxFile), xlsxParts(storedFile)];
      check(!storedZip.deflated && JSON.stringify(storedZip.parts) === JSON.stringify(deflatedZip.parts),
        `without CompressionStream the .xlsx is deflated: ${storedZip.deflated}, or has other parts`);
    }

    // Stampa: only the cards, on A4, none split across two pages.
    await page.evaluate(() => { window.print = () => { window.printed = (window.printed || 0) + 1; }; });
    await page.click("#cv-stampa-bottone");
    check(await page.evaluate(() => window.printed === 1), "Stampa did not print");
    const pdfFile = path.join(work, "class.pdf");
    await page.pdf({ path: pdfFile, format: "A4", preferCSSPageSize: true, printBackground: true });
    if (opts.pictures) fs.copyFileSync(pdfFile, path.join(opts.pictures, "web-class-print.pdf"));
    const pages = execFileSync("pdftotext", ["-layout", pdfFile, "-"], { encoding: "utf8" }).split("\f").filter((p) => p.trim() !== "");
    check(pages.length >= 2, `the print of ${main.pupils} pupils takes ${pages.length} page(s): choose a larger class`);
    check(!pages.join("").includes("Tutta la classe") && !pages.join("").includes("Scarica"), "the print shows more than the cards");
    const cards = await page.$$eval("#cv-stampa article.card", (articles) => articles.map((a) => ({
      name: a.querySelector("h2").firstChild.textContent.trim(),
      lastLines: [...a.querySelectorAll("pre")].map((p) => p.textContent.trimEnd().split("\n").pop().trim()),
    })));
    check(cards.length === main.pupils, `the print holds ${cards.length} cards`);
    for (const card of cards) {
      const holding = pages.filter((p) => p.includes(card.name));
      check(holding.length === 1, `${card.name} is on ${holding.length} pages of the print`);
      for (const line of card.lastLines) {
        check(holding[0].includes(line), `${card.name}'s card is split across pages: "${line}" is not beside the name`);
      }
    }
    await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));

    // ---- a judgment edited: Copia and the downloads use it, Ripristina undoes it
    const edit = "Un giudizio scritto da me,\ncon due righe.";
    const third = '#cv-schede article[data-alunno="2"]';
    await page.click(`${third} button[data-azione="modifica"]`);
    const drawnText = await page.$eval(`${third} .cv-modifica textarea`, (area) => area.value);
    check(drawnText === table[3][column("sapientoso semplice")].replace(/\n$/, ""),
      `the field to edit holds\n${drawnText}\ninstead of the plain form\n${table[3][column("sapientoso semplice")]}`);
    await page.$eval(`${third} .cv-modifica textarea`, (area, text) => { area.value = text; }, edit);
    await page.click(`${third} button[data-azione="usa"]`);
    const copies = await page.evaluate(() => giudizioClass.status.copies);
    await page.click(`${third} button[data-azione="copia"]`);
    await page.waitForFunction((n) => giudizioClass.status.copies > n, {}, copies);
    const copiedEdit = await page.evaluate(() => navigator.clipboard.readText());
    const expectedEdit = edit + "\n\n" + table[3][column("sintetico semplice")] + "\n";
    check(copiedEdit === expectedEdit, `the edited card copies\n${copiedEdit}\ninstead of\n${expectedEdit}`);
    const editedCsv = parseCsv((await download(page, work, "#cv-csv", `giudizi ${base}.csv`)).toString("utf8"));
    check(editedCsv[3][column("sapientoso semplice")].replace(/\n$/, "") === edit &&
      editedCsv[3][column("sintetico semplice")] === table[3][column("sintetico semplice")] &&
      editedCsv[4].join("|") === table[4].join("|"), `the CSV after the edit: ${JSON.stringify(editedCsv[3])}`);
    await page.click(`${third} button[data-azione="ripristina"]`);
    const restoredCsv = parseCsv((await download(page, work, "#cv-csv", `giudizi ${base}.csv`)).toString("utf8"));
    check(restoredCsv[3].join("|") === table[3].join("|"), `the CSV after Ripristina: ${JSON.stringify(restoredCsv[3])}`);
    check(!(await page.$(`${third} button[data-azione="ripristina"]`)), "Ripristina stays after its use");

    // ---- the teacher's words: the command line's judgments with --words ------
    // A replacing list and an added one; a letter the PC's screen lacks,
    // which the class's text takes.
    const words = "[Epiteti]\nzuccōne\nbirbone\n[Comportamenti +]\nfischietta\n";
    const wordsFile = path.join(work, "parole.txt");
    fs.writeFileSync(wordsFile, words);
    await page.click("#cv-parole");
    const checks = await page.evaluate(() => giudizioWords.status.checks);
    await page.$eval("#wv-testo", (editor, value) => {
      editor.value = value;
      editor.dispatchEvent(new Event("input", { bubbles: true }));
    }, words);
    await page.waitForFunction((n) => giudizioWords.status.checks > n, {}, checks);
    check((await page.evaluate(() => giudizioWords.status.taken)) === 1, "the class view did not take the words");
    await openClassView(page);
    await giveFile(page, main.file, main);
    const withWords = commandLine(giudizio, main.file, { ...main, words: wordsFile });
    check(withWords.status === 0 && withWords.out.includes("zuccōne"),
      `the command line's judgments with the words: ${withWords.status} ${withWords.err}`);
    const wordsCsv = (await download(page, work, "#cv-csv", `giudizi ${base}.csv`)).toString("utf8");
    check(wordsCsv === withWords.out, `with the words the page's CSV differs from the command line's:\n` +
      `${wordsCsv.slice(0, 800)}\n---\n${withWords.out.slice(0, 800)}`);

    check(foreign.length === 0, `requests left the page: ${foreign.join(", ")}`);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
