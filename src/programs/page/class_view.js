// The class view ("Tutta la classe"): a roster chosen, dropped or pasted,
// its rows handed to the class layer compiled into the page (the same one
// as the command line's --print --class), the bad lines shown beside their
// text, and the judgments as cards to copy, draw again, print and download.
// Nothing leaves the device: files are read, and downloads made, in the page.
var giudizioClass = (function () {
  "use strict";
  const view = document.getElementById("class-view");

  // ---- the bridge to the class layer (class_bridge.cpp) ----
  // The layer reads its inputs from `inputs` and hands back its answer
  // through take(); every call returns at once (none suspends the program).
  // `given` names the inputs ({ name, data, subject, title }); the layer
  // numbers them, and tells the page its other numbers too (numbers()).
  let inputs = [];
  let answerBytes = new Uint8Array(0);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  let layerNumbers = null;
  function call(name, args, given) {
    inputs = [];
    if (given) for (const key of Object.keys(given)) inputs[numbers().input[key]] = given[key];
    answerBytes = new Uint8Array(0);
    const result = Module["_giudizio_class_" + name].apply(null, args || []);
    inputs = [];
    return result;
  }
  // The answer as text, or as it came for a download.
  const answer = () => decoder.decode(answerBytes);
  const ready = () => typeof Module === "object" && Module.calledRun && typeof Module._giudizio_class_read === "function";
  // The layer's numbers, asked once: { input, source, form, kind, limit }.
  function numbers() {
    if (!layerNumbers) {
      answerBytes = new Uint8Array(0);
      Module._giudizio_class_numbers();
      layerNumbers = JSON.parse(answer());
    }
    return layerNumbers;
  }

  // A pasted list's rows for the layer: each row its line number and its
  // cells, split by the unit separator and ended by the record separator,
  // which no pasted text holds.
  function encodeRows(rows) {
    let text = "";
    for (const row of rows) text += row.line + "\x1f" + row.cells.map((c) => c.replace(/[\x1e\x1f]/g, " ")).join("\x1f") + "\x1e";
    return encoder.encode(text);
  }

  // ---- the view's parts -------------------------------------------------------
  if (!view) return null;
  view.innerHTML = `
    <h2>Tutta la classe</h2>
    <p class="cv-privato">L'elenco e i giudizi restano su questo dispositivo: nulla viene inviato.</p>
    <p><button type="button" class="apri-parole" id="cv-parole">Le tue parole</button></p>
    <div class="cv-campi">
      <div class="cv-riga">
        <label>Materia per chi non ne ha una:<input type="text" id="cv-materia" autocomplete="off"></label>
        <label>Seme (facoltativo, per rifare gli stessi giudizi):<input type="text" id="cv-seme" inputmode="numeric" autocomplete="off"></label>
      </div>
      <fieldset><legend>Giudizi da scrivere</legend>
        <label><input type="radio" name="cv-quali" value="entrambi" checked>sapientoso e sintetico</label>
        <label><input type="radio" name="cv-quali" value="sapientoso">solo il sapientoso</label>
        <label><input type="radio" name="cv-quali" value="sintetico">solo il sintetico</label>
      </fieldset>
      <div class="cv-trascina" id="cv-trascina">
        <span>Trascina qui l'elenco della classe (CSV, .xlsx, .ods, .fods)</span>
        <label class="cv-file">oppure scegli il file…<input type="file" id="cv-file"
          accept=".csv,.tsv,.txt,.xlsx,.ods,.fods,text/csv,text/plain,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet,application/vnd.oasis.opendocument.spreadsheet,application/vnd.oasis.opendocument.spreadsheet-flat-xml"></label>
      </div>
      <details class="cv-incolla"><summary>Oppure incolla i nomi</summary>
        <label>Un alunno per riga: nome;cognome;sesso;materia, oppure COGNOME NOME;sesso;materia, o le righe copiate dal registro.
          <textarea id="cv-incolla" spellcheck="false" autocomplete="off" autocapitalize="off"
            placeholder="Mario;Rossi;m;storia&#10;BIANCHI ANNA;f;storia"></textarea></label>
        <div class="cv-scelta"><button type="button" id="cv-usa">Usa questo elenco</button></div>
      </details>
      <div class="cv-scelta"><button type="button" id="cv-scrivi">Scrivi i giudizi</button></div>
    </div>
    <p class="cv-stato" id="cv-stato" role="status" aria-live="polite"></p>
    <div class="cv-errori" id="cv-errori" role="alert" hidden></div>
    <div class="cv-comandi" id="cv-comandi" hidden>
      <button type="button" id="cv-stampa-bottone">Stampa</button>
      <button type="button" id="cv-csv">Scarica CSV</button>
      <button type="button" id="cv-xlsx">Scarica .xlsx</button>
      <button type="button" id="cv-html">Scarica la pagina da stampare</button>
    </div>
    <div class="cv-schede" id="cv-schede"></div>`;
  const $ = (id) => document.getElementById(id);
  const stato = $("cv-stato"), errori = $("cv-errori"), comandi = $("cv-comandi"), schede = $("cv-schede");
  const printArea = document.createElement("div");
  printArea.id = "cv-stampa";
  document.body.appendChild(printArea);

  // What the teacher last gave: the roster and how to show its lines.
  // { name, title, source ("text", "rows" or "sheet", numbers().source), data, lineText(line) }
  let source = null;
  let pupils = 0;
  const edited = new Set();  // the pupils whose judgments the teacher edited
  const counters = { reads: 0, writes: 0, redraws: 0, edits: 0, copies: 0, downloads: 0, lastMs: null };

  function say(text) { stato.textContent = text; }

  function titleOf(fileName) {
    const dot = fileName.lastIndexOf(".");
    return dot > 0 ? fileName.slice(0, dot) : fileName;
  }

  // The lines of a text, for the messages that name them.
  function linesOf(text) {
    const lines = text.replace(/^\ufeff/, "").split(/\r\n|\n|\r/);
    return (line) => lines[line - 1];
  }

  // The layer's messages name the command line's option where the page has
  // its own field: the page names the field.
  const FIELD_WORDS = [
    [/con --subject\b/g, "nel campo «Materia per chi non ne ha una»"],
    [/di --subject\b/g, "del campo «Materia per chi non ne ha una»"],
    [/solo il sintetico \(--synthetic\)/g, "«solo il sintetico»"],
  ];
  const inPageWords = (message) => FIELD_WORDS.reduce((text, [option, field]) => text.replace(option, field), message);

  // The headings of the messages: the roster's lines to mend, the lines only
  // worth a look (the roster was read), a file that is no roster at all.
  const HEADINGS = {
    errors: "L'elenco ha degli errori: nessun giudizio è stato scritto. Correggi queste righe e riprova.",
    warning: "Attenzione: i giudizi sono scritti, ma controlla queste righe.",
    refused: "Questo file non è un elenco della classe che la pagina sappia leggere.",
  };

  // The layer's messages ("NAME:LINE: text"), each beside the line it names,
  // under the heading of `kind` (a key of HEADINGS).
  function showMessages(messages, kind) {
    errori.textContent = "";
    errori.classList.toggle("cv-attenzione", kind === "warning");
    const heading = document.createElement("h3");
    heading.textContent = HEADINGS[kind];
    const list = document.createElement("ol");
    const prefix = source.name + ":";
    for (const message of messages) {
      const item = document.createElement("li");
      const rest = inPageWords(message.startsWith(prefix) ? message.slice(prefix.length) : message);
      const numbered = /^(\d+): ([\s\S]*)$/.exec(rest);
      const number = document.createElement("span");
      number.className = "cv-numero";
      const text = document.createElement("span");
      text.className = "cv-testo";
      const said = document.createElement("span");
      said.className = "cv-messaggio";
      if (numbered) {
        // Line 0: the header the page puts above a pasted list of names.
        number.textContent = numbered[1] === "0" ? "elenco" : "riga " + numbered[1];
        const line = source.lineText(Number(numbered[1]));
        text.textContent = line === undefined ? "" : line;
        said.textContent = numbered[2];
        item.dataset.riga = numbered[1];
      } else {
        said.textContent = rest.replace(/^ /, "");
        said.classList.add("cv-intera");
      }
      item.append(number, text, said);
      list.appendChild(item);
    }
    errori.append(heading, list);
    errori.hidden = false;
  }

  // A file the page cannot take as a roster: its one message.
  function refuse(name, message) {
    clearResult();
    source = { name, lineText: () => undefined };
    showMessages([name + ": " + message], "refused");
    source = null;
    say("");
    counters.reads++;
  }

  function clearResult() {
    errori.hidden = true;
    errori.textContent = "";
    comandi.hidden = true;
    schede.textContent = "";
    printArea.textContent = "";
    pupils = 0;
  }

  function which() {
    const value = view.querySelector('input[name="cv-quali"]:checked').value;
    return { narrative: value !== "sintetico", synthetic: value !== "sapientoso" };
  }

  // The seed the teacher gave, a new one from the system's random source, or
  // null (with the reason said) when the field holds something else.
  function seed() {
    const text = $("cv-seme").value.trim();
    const largest = numbers().limit.seed;
    if (text === "") return { value: crypto.getRandomValues(new Uint32Array(1))[0] % (largest + 1), given: false };
    if (!/^\d+$/.test(text) || Number(text) > largest) return null;
    return { value: Number(text), given: true };
  }

  // ---- reading and writing the class -----------------------------------------
  // A fault of the class view's is said there; the PC's screen goes on.
  function write() {
    try {
      writeClass();
    } catch (error) {
      clearResult();
      say("Errore interno della vista della classe: " + ((error && error.message) || error));
    }
  }

  function writeClass() {
    if (!source) { say("Prima scegli, trascina o incolla l'elenco della classe."); return; }
    if (!ready()) { say("Il programma si sta ancora caricando: riprova tra un attimo."); return; }
    const start = performance.now();
    const chosen = which();
    const drawn = seed();
    if (!drawn) {
      clearResult();
      say("Il seme è un numero intero da 0 a " + numbers().limit.seed + ", oppure si lascia vuoto.");
      return;
    }
    clearResult();
    const subject = encoder.encode($("cv-materia").value);
    const count = call("read", [numbers().source[source.source], chosen.narrative ? 1 : 0, chosen.synthetic ? 1 : 0],
      { name: encoder.encode(source.name), data: source.data, subject, title: encoder.encode(source.title) });
    const messages = answer().split("\n").filter((line) => line !== "");
    // The lines beside the messages as the class layer read them: a text in
    // the encoding it found, a sheet's rows as it shows their cells.
    if (source.source === "text") { call("text"); source.lineText = linesOf(answer()); }
    else if (source.source === "sheet") source.lineText = decodedLines();
    counters.reads++;
    if (count < 0) {
      showMessages(messages, "errors");
      say("");
      counters.lastMs = performance.now() - start;
      return;
    }
    if (messages.length > 0) showMessages(messages, "warning");
    call("title");
    source.className = answer();
    call("compose", [drawn.value]);
    edited.clear();
    pupils = count;
    showCards();
    comandi.hidden = false;
    counters.writes++;
    say((count === 1 ? "1 alunno" : count + " alunni") + ", seme " + drawn.value +
      (drawn.given ? "" : " (scrivilo nel campo Seme per rifare gli stessi giudizi)") + ".");
    counters.lastMs = performance.now() - start;
  }

  // The whole class in a form of the layer's ("html", "csv").
  function document_(form) {
    call("document", [numbers().form[form]]);
    return answer();
  }
  function documentBytes(form) {
    call("document", [numbers().form[form]]);
    return answerBytes;
  }

  // The cards of the pupils from `first` to `last` (not included), as the
  // layer writes them in its HTML form, each an <article class="card">; with
  // `plain`, the judgments in the plain form.
  function cards(first, last, plain) {
    call("cards", [first, last, plain ? 1 : 0]);
    const template = document.createElement("template");
    template.innerHTML = answer();
    return Array.from(template.content.querySelectorAll("article.card"));
  }

  // The cards as the view shows them: each judgment's panel, and beside it
  // its plain form, which the styles show instead where the panel's 46
  // columns would be too small to read.
  function shownCards(first, last) {
    const plain = cards(first, last, true);
    return cards(first, last, false).map(function (card, index) {
      const paragraphs = plain[index].querySelectorAll(".judgments section");
      card.querySelectorAll(".judgments section").forEach(function (section, which) {
        const box = document.createElement("div");
        box.className = "cv-piano";
        box.append(...paragraphs[which].querySelectorAll("p"));
        section.appendChild(box);
      });
      return card;
    });
  }

  // The cards of the class, each with its two buttons.
  function showCards() {
    const fragment = document.createDocumentFragment();
    shownCards(0, pupils).forEach((card, index) => fragment.appendChild(withButtons(card, index)));
    schede.textContent = "";
    schede.appendChild(fragment);
  }

  function withButtons(card, index) {
    card.dataset.alunno = String(index);
    // How a name of three words in capitals was split, to check.
    call("note", [index]);
    const note = answer();
    if (note) {
      const said = document.createElement("p");
      said.className = "cv-nota";
      said.textContent = note;
      card.querySelector("h2").after(said);
    }
    const actions = document.createElement("div");
    actions.className = "cv-azioni";
    const name = card.querySelector("h2") ? card.querySelector("h2").firstChild.textContent.trim() : "";
    const offered = [["Copia", "copia", "Copia i giudizi di " + name + " per il registro"],
      ["Nuovo", "nuovo", "Scrivi di nuovo i giudizi di " + name],
      ["Modifica", "modifica", "Modifica i giudizi di " + name]];
    if (edited.has(index)) offered.push(["Ripristina", "ripristina", "Ripristina i giudizi estratti per " + name]);
    for (const [label, what, title] of offered) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.dataset.azione = what;
      button.setAttribute("aria-label", title);
      actions.appendChild(button);
    }
    card.appendChild(actions);
    return card;
  }

  // The card of pupil `index` written again from the layer, its focus on
  // the button `focus`.
  function replaceCard(index, focus) {
    const fresh = shownCards(index, index + 1)[0];
    const old = schede.querySelector(`article.card[data-alunno="${index}"]`);
    if (!fresh || !old) return "l'alunno";
    old.replaceWith(withButtons(fresh, index));
    const button = fresh.querySelector(`button[data-azione="${focus}"]`) || fresh.querySelector('button[data-azione="modifica"]');
    button.focus({ preventScroll: true });
    return fresh.querySelector("h2").firstChild.textContent.trim();
  }

  // The plain form of each judgment of a card in a field to edit; "Usa la
  // modifica" puts the text in place for Copia and the downloads.
  function openEditor(index) {
    const card = schede.querySelector(`article.card[data-alunno="${index}"]`);
    if (!card || card.querySelector(".cv-modifica")) return;
    const form = document.createElement("div");
    form.className = "cv-modifica";
    card.querySelectorAll(".judgments section").forEach(function (section) {
      const which = section.classList.contains("sintetico") ? 1 : 0;
      call("judgment", [index, which]);
      const label = document.createElement("label");
      label.textContent = (which ? "Giudizio sintetico" : "Giudizio sapientoso") + ", da modificare:";
      const area = document.createElement("textarea");
      area.dataset.quale = String(which);
      area.spellcheck = true;
      area.value = answer().replace(/\n$/, "");
      label.appendChild(area);
      form.appendChild(label);
    });
    const buttons = document.createElement("div");
    buttons.className = "cv-scelta";
    for (const [label, what] of [["Usa la modifica", "usa"], ["Annulla", "annulla"]]) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.dataset.azione = what;
      buttons.appendChild(button);
    }
    form.appendChild(buttons);
    card.querySelector(".cv-azioni").before(form);
    form.querySelector("textarea").focus();
  }
  function useEdit(index) {
    const card = schede.querySelector(`article.card[data-alunno="${index}"]`);
    for (const area of card.querySelectorAll(".cv-modifica textarea")) {
      call("edit", [index, Number(area.dataset.quale)], { data: encoder.encode(area.value) });
    }
    edited.add(index);
    counters.edits++;
    say("Giudizi modificati per " + replaceCard(index, "ripristina") + ": «Copia» e i file scaricati usano la modifica.");
  }
  function restore(index) {
    call("restore", [index]);
    edited.delete(index);
    say("Di nuovo i giudizi estratti per " + replaceCard(index, "modifica") + ".");
  }

  function redraw(index) {
    call("redraw", [index]);
    edited.delete(index);
    const fresh = shownCards(index, index + 1)[0];
    const old = schede.querySelector(`article.card[data-alunno="${index}"]`);
    if (fresh && old) {
      old.replaceWith(withButtons(fresh, index));
      // The focus stays where it was, on the new card's Nuovo.
      fresh.querySelector('button[data-azione="nuovo"]').focus({ preventScroll: true });
    }
    counters.redraws++;
    say("Nuovi giudizi per " + (fresh ? fresh.querySelector("h2").firstChild.textContent.trim() : "l'alunno") + ".");
  }

  async function copy(index, button) {
    call("plain", [index]);
    const copied = await giudizioPage.writeClipboard(answer());
    if (button) button.focus({ preventScroll: true });
    if (copied) counters.copies++;
    say(copied ? "Giudizi copiati: si possono incollare nel registro." : "Il browser non ha permesso di copiare i giudizi.");
  }

  schede.addEventListener("click", function (event) {
    const button = event.target.closest("button[data-azione]");
    if (!button) return;
    const index = Number(button.closest("article.card").dataset.alunno);
    const actions = {
      copia: () => copy(index, button),
      nuovo: () => redraw(index),
      modifica: () => openEditor(index),
      usa: () => useEdit(index),
      annulla: () => replaceCard(index, "modifica"),
      ripristina: () => restore(index),
    };
    if (actions[button.dataset.azione]) actions[button.dataset.azione]();
  });

  // ---- downloads and printing -------------------------------------------------
  function download(bytes, type, extension) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = "giudizi " + source.title + "." + extension;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    counters.downloads++;
  }
  $("cv-csv").addEventListener("click", function () { download(documentBytes("csv"), "text/csv;charset=utf-8", "csv"); });
  $("cv-html").addEventListener("click", function () { download(documentBytes("html"), "text/html;charset=utf-8", "html"); });
  // The class layer's spreadsheet, as the command line writes it: its parts
  // deflated by the browser (written twice round the deflate, which answers
  // later: browser_deflater.h), or stored where the browser cannot deflate.
  function splitParts(bytes) {
    const parts = [];
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let at = 0; at + 4 <= bytes.length; at += 4 + view.getUint32(at, true))
      parts.push(bytes.subarray(at + 4, at + 4 + view.getUint32(at, true)));
    return parts;
  }
  function joinParts(parts) {
    const joined = new Uint8Array(parts.reduce((size, part) => size + 4 + part.length, 0));
    const view = new DataView(joined.buffer);
    let at = 0;
    for (const part of parts) { view.setUint32(at, part.length, true); joined.set(part, at + 4); at += 4 + part.length; }
    return joined;
  }
  const deflated = async (part) => new Uint8Array(await new Response(
    new Blob([part]).stream().pipeThrough(new CompressionStream("deflate-raw"))).arrayBuffer());
  async function spreadsheet() {
    try {
      if (typeof CompressionStream === "function" && call("xlsx_parts")) {
        const parts = await Promise.all(splitParts(answerBytes).map(deflated));
        if (call("xlsx_pack", [], { data: joinParts(parts) })) return answerBytes;
      }
    } catch (e) { /* stored, below */ }
    return call("xlsx") ? answerBytes : null;
  }
  $("cv-xlsx").addEventListener("click", async function () {
    const bytes = await spreadsheet();
    if (!bytes) { say(answer()); return; }
    download(bytes, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx");
  });
  // The spreadsheets' zip reader arrives just after the page (see
  // page_shell.js); a browser without DecompressionStream has none.
  const haveSheets = () => typeof giudizioZip === "object";

  // Printing while the cards are shown prints them alone: a copy of them in
  // a part of the page that only the print shows.
  function preparePrint() {
    if (pupils === 0 || view.offsetParent === null) return false;
    printArea.textContent = "";
    const heading = document.createElement("h1");
    heading.className = "cv-classe";
    heading.textContent = source.className;
    printArea.appendChild(heading);
    for (const card of cards(0, pupils)) printArea.appendChild(card);
    document.documentElement.classList.add("cv-stampa-classe");
    document.body.classList.add("cv-stampa-classe");
    return true;
  }
  window.addEventListener("beforeprint", preparePrint);
  window.addEventListener("afterprint", function () {
    document.documentElement.classList.remove("cv-stampa-classe");
    document.body.classList.remove("cv-stampa-classe");
  });
  $("cv-stampa-bottone").addEventListener("click", function () { if (preparePrint()) window.print(); });

  // ---- the roster's ways in ---------------------------------------------------
  // Reads a spreadsheet into the class layer: it asks for each part it
  // needs by name, and is handed the part in pieces as it inflates (a flat
  // file is its own one part). A fault of the zip is the layer's message.
  // Resolves false when the file cannot be read as a sheet (damaged, or no
  // spreadsheet at all), with the layer's message as the answer.
  async function readSheet(bytes, list, format) {
    const take = (piece) => call("sheet_feed", [], { data: piece }) === 1;
    call("sheet_begin", [format], { name: encoder.encode(list ? [...list.keys()].join("\n") : "") });
    let next;
    while ((next = call("sheet_part")) === 1) {
      const part = answer();
      let fault = "";
      try {
        if (list) await giudizioZip.stream(bytes, list.get(part), take);
        else for (let at = 0; at < bytes.length && take(bytes.subarray(at, at + (1 << 16))); at += 1 << 16);
      } catch (error) {
        if (!(error instanceof giudizioZip.ZipError)) throw error;
        fault = error.fault || "rovinata";
      }
      call("sheet_end", [], { name: encoder.encode(part), data: encoder.encode(fault) });
    }
    return next === 0;
  }

  // The rows of the last spreadsheet read, as the class layer shows them.
  function decodedLines() {
    call("rows");
    const byLine = new Map(JSON.parse(answer()).map((row) => [row[0], row.slice(1).join(" │ ")]));
    return (line) => byLine.get(line);
  }

  async function readFile(file) {
    const name = file.name, title = titleOf(file.name);
    if (!ready()) { say("Il programma si sta ancora caricando: riprova tra un attimo."); return; }
    const { way, format, limit } = numbers();
    if (file.size > limit.rosterBytes) {
      refuse(name, "il file è più grande di " + limit.rosterBytes / (1 << 20) + " MiB: non è un elenco di classe.");
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const how = call("kind", [], { name: encoder.encode(name), data: bytes });
    if (how === way.text) {
      source = { name, title, source: "text", data: bytes, lineText: () => undefined };
      write();
      return;
    }
    if (how < 0) { refuse(name, answer()); return; }
    if (!haveSheets()) { refuse(name, "questo browser non sa aprire i fogli di calcolo: salva l'elenco come CSV e riprova."); return; }
    if (how === way.flatSheet) {
      if (!(await readSheet(bytes, null, format.flatOds))) { refuse(name, answer()); return; }
    } else {
      let list, mimetype = "";
      try {
        list = giudizioZip.entries(bytes);
        if (list.has("mimetype")) mimetype = await giudizioZip.head(bytes, list.get("mimetype"), 256);
      } catch (error) {
        if (!(error instanceof giudizioZip.ZipError)) throw error;
        call("zip_fault", [], { data: encoder.encode(error.fault) });
        refuse(name, answer());
        return;
      }
      const sheetFormat = call("zip_kind", [], { name: encoder.encode([...list.keys()].join("\n")), subject: encoder.encode(mimetype) });
      if (sheetFormat < 0) { refuse(name, answer()); return; }
      if (!(await readSheet(bytes, list, sheetFormat))) { refuse(name, answer()); return; }
    }
    source = { name, title, source: "sheet", data: new Uint8Array(0), lineText: () => undefined };
    write();
  }

  // A file's fault stays the class view's: the program on the PC's screen
  // goes on.
  async function takeFile(file) {
    try {
      await readFile(file);
    } catch (error) {
      refuse(file.name, "non riesco a leggere il file (" + ((error && error.message) || error) + ").");
    }
  }

  function takePasted() {
    const text = $("cv-incolla").value;
    if (text.trim() === "") { say("Incolla prima i nomi, un alunno per riga."); return; }
    const bytes = encoder.encode(text);
    const lines = text.split(/\r\n|\n|\r/);
    source = { name: "elenco", title: "Giudizi della classe", source: "text", data: bytes, lineText: (line) => lines[line - 1] };
    // One name a line without a separator is the register's "COGNOME NOME":
    // the rows under that column's header.
    if (!/[;,\t]/.test(text)) {
      const rows = [{ line: 0, cells: ["Cognome e nome"] }];
      lines.forEach((line, index) => { if (line.trim() !== "") rows.push({ line: index + 1, cells: [line] }); });
      source.source = "rows";
      source.data = encodeRows(rows);
    }
    write();
  }

  $("cv-file").addEventListener("change", function (event) {
    const file = event.target.files[0];
    if (file) takeFile(file).finally(function () { event.target.value = ""; });
  });
  $("cv-usa").addEventListener("click", takePasted);

  // A paste on the class view outside its fields (Ctrl+V on the drop zone or
  // the page) is the roster: a file copied in the file manager, or the text
  // of a sheet's or a register's rows, which goes into the paste box.
  document.addEventListener("paste", function (event) {
    if (view.hidden || !event.clipboardData) return;
    const target = event.target;
    if (target && target.closest && target.closest("input, textarea, [contenteditable]")) return;
    const file = event.clipboardData.files && event.clipboardData.files[0];
    const text = event.clipboardData.getData("text/plain");
    if (!file && text.trim() === "") return;
    event.preventDefault();
    if (file) { takeFile(file); return; }
    $("cv-incolla").value = text;
    view.querySelector(".cv-incolla").open = true;
    takePasted();
  });
  $("cv-scrivi").addEventListener("click", function () {
    if (!source && $("cv-incolla").value.trim() !== "") takePasted();
    else write();
  });

  const dropZone = $("cv-trascina");
  // A file dropped anywhere on the page never replaces it (the browser would
  // open the file instead); on the class view it is the roster.
  window.addEventListener("dragover", function (event) {
    if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes("Files")) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = view.contains(event.target) ? "copy" : "none";
    dropZone.classList.toggle("sopra", view.contains(event.target));
  });
  window.addEventListener("dragleave", function () { dropZone.classList.remove("sopra"); });
  window.addEventListener("drop", function (event) {
    if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes("Files")) return;
    event.preventDefault();
    dropZone.classList.remove("sopra");
    const file = event.dataTransfer.files[0];
    if (file && view.contains(event.target)) takeFile(file);
  });

  return {
    status: counters,
    get pupils() { return pupils; },
    takeFile,
    // The last spreadsheet's rows as the class layer read them (for the tests).
    rows: () => { call("rows"); return JSON.parse(answer()); },
    // For the layer's calls (class_bridge.cpp).
    inputSize: (which) => (inputs[which] ? inputs[which].length : 0),
    input: (which) => inputs[which],
    take: (bytes) => { answerBytes = bytes; },
  };
})();
