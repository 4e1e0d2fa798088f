// "Le tue parole": the teacher's words file in an editor, checked as it is
// typed by the words reader compiled into the page (the one --words uses,
// with its messages), opened from a file and saved as parole.txt, kept on
// this device and put in place for the class view at once and for the PC's
// screen at its next start. Nothing leaves the device.
var giudizioWords = (function () {
  "use strict";
  const STORE_KEY = "giudizio.parole";
  const CHECK_DELAY_MS = 300;  // typing pauses this long before a check
  const encoder = new TextEncoder();
  const decoder = new TextDecoder("utf-8");

  // The text kept on the device, "" when none (or when the browser keeps nothing).
  function storedText() {
    try { return localStorage.getItem(STORE_KEY) || ""; } catch (e) { return ""; }
  }
  function keep(text) {
    try {
      if (text) localStorage.setItem(STORE_KEY, text);
      else localStorage.removeItem(STORE_KEY);
    } catch (e) { /* a browser that keeps nothing: the words last while the page is open */ }
  }

  // ---- the bridge to the words reader (words_bridge.cpp) ----
  let inputBytes = new Uint8Array(0);
  let answerBytes = new Uint8Array(0);
  function call(name, text, args) {
    inputBytes = encoder.encode(text);
    answerBytes = new Uint8Array(0);
    const result = Module["_giudizio_words_" + name].apply(null, args || []);
    inputBytes = new Uint8Array(0);
    return result;
  }
  const ready = () => typeof Module === "object" && Module.calledRun && typeof Module._giudizio_words_check === "function";
  const answer = () => decoder.decode(answerBytes);
  // The reader's messages name the command line where the page has its own
  // button or view: the page names those.
  const PAGE_WORDS = [
    [/ \(giudizio --words-template\)/g, " (quelli di «Parti dal modello»)"],
    [/con --print e con la classe/g, "con «Tutta la classe»"],
  ];
  const inPageWords = (message) => PAGE_WORDS.reduce((text, [option, button]) => text.replace(option, button), message);
  const USE_TEXT = 0, USE_SCREEN = 1;  // giudizio_words_check's uses
  const TAKEN_TEXT = 1, TAKEN_SCREEN = 2;  // giudizio_words_set's answer

  const status = { checks: 0, taken: 0, stored: () => storedText() };

  const view = document.getElementById("words-view");
  if (!view) return { inputSize: () => 0, input: () => inputBytes, take: () => {}, stored: () => encoder.encode(storedText()), status };
  view.innerHTML = `
    <h2>Le tue parole</h2>
    <p class="wv-privato">Le tue parole restano su questo dispositivo: nulla viene inviato.</p>
    <p>Qui scrivi le tue liste di parole, una voce per riga. Un titolo tra parentesi quadre
      (<code>[Epiteti]</code>) mette la lista al posto di quella originale, <code>[Epiteti +]</code> la allunga;
      le liste che non nomini restano quelle originali. Le righe che cominciano con <code>#</code> sono note;
      una voce tra virgolette tiene gli spazi all'inizio e alla fine.
      «Parti dal modello» scrive le liste originali, con una nota su ciascuna.</p>
    <p class="wv-nota">Tutta la classe usa le tue parole appena sono senza errori. Lo schermo del PC le prende
      quando il programma ricomincia (Esc, poi RICOMINCIO) o quando riapri la pagina.</p>
    <div class="wv-comandi">
      <button type="button" id="wv-modello">Parti dal modello</button>
      <label class="wv-file">Apri un file di parole…<input type="file" id="wv-file" accept=".txt,text/plain"></label>
      <button type="button" id="wv-salva">Salva in parole.txt</button>
      <button type="button" id="wv-originali">Torna alle parole originali</button>
    </div>
    <label for="wv-testo">Il tuo file di parole</label>
    <textarea id="wv-testo" spellcheck="false" autocomplete="off" autocapitalize="off"
      aria-describedby="wv-stato"></textarea>
    <p class="wv-stato" id="wv-stato" role="status" aria-live="polite"></p>
    <div class="wv-errori" id="wv-errori" hidden>
      <p id="wv-errori-titolo"></p>
      <pre id="wv-errori-testo"></pre>
    </div>`;
  const $ = (id) => document.getElementById(id);
  const editor = $("wv-testo"), stato = $("wv-stato"), errori = $("wv-errori");
  editor.value = storedText();

  function showFaults(title, messages) {
    errori.hidden = !messages;
    $("wv-errori-titolo").textContent = title;
    $("wv-errori-testo").textContent = messages;
  }

  // Checks the editor's text, keeps it, and puts it in place where it has
  // no fault; says what each view uses.
  function check() {
    timer = null;
    if (!ready()) { timer = setTimeout(check, CHECK_DELAY_MS); return; }
    const text = editor.value;
    keep(text);
    status.checks++;
    const taken = call("set", text);
    status.taken = taken;
    if (!text) {
      stato.textContent = "Si usano le parole originali.";
      showFaults("", "");
    } else if (!(taken & TAKEN_TEXT)) {
      call("check", text, [USE_TEXT]);
      stato.textContent = "Il file ha degli errori: finché non li correggi si usano le parole originali.";
      showFaults("Da correggere:", inPageWords(answer()));
    } else if (!(taken & TAKEN_SCREEN)) {
      call("check", text, [USE_SCREEN]);
      stato.textContent = "Tutta la classe usa le tue parole; lo schermo del PC usa quelle originali, " +
        "perché non sa scrivere alcuni caratteri.";
      showFaults("Per lo schermo del PC:", inPageWords(answer()));
    } else {
      stato.textContent = "Nessun errore: le tue parole valgono per tutta la classe e per lo schermo del PC.";
      showFaults("", "");
    }
  }
  let timer = null;
  function checkSoon() {
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(check, CHECK_DELAY_MS);
  }
  function checkNow() {
    if (timer !== null) clearTimeout(timer);
    check();
  }
  editor.addEventListener("input", checkSoon);

  $("wv-modello").addEventListener("click", function () {
    if (!ready()) return;
    if (editor.value && !window.confirm("Il modello prende il posto del testo che hai scritto. Continuo?")) return;
    call("template", "");
    editor.value = answer();
    checkNow();
  });
  $("wv-originali").addEventListener("click", function () {
    editor.value = "";
    checkNow();
  });
  $("wv-file").addEventListener("change", async function (event) {
    const file = event.target.files && event.target.files[0];
    if (!file) return;
    try {
      editor.value = new TextDecoder("utf-8", { fatal: true }).decode(await file.arrayBuffer());
      checkNow();
    } catch (e) {
      stato.textContent = "Il file «" + file.name + "» non si legge come testo UTF-8: salvalo come testo UTF-8 e riaprilo.";
    } finally {
      event.target.value = "";
    }
  });
  $("wv-salva").addEventListener("click", function () {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([editor.value], { type: "text/plain;charset=utf-8" }));
    link.download = "parole.txt";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  });

  // The words kept from before are checked once the program is in.
  if (editor.value) checkSoon();

  return {
    inputSize: () => inputBytes.length,
    input: () => inputBytes,
    take: (bytes) => { answerBytes = bytes; },
    stored: () => encoder.encode(storedText()),
    checkNow,
    status,
  };
})();
