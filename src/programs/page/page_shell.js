// Makes the page's shell, the one file emscripten puts the program into:
// shell.html with the class view's style at the end of its head and the
// class view's scripts before the program's, every script and style made
// small on the way (comments and the blanks between tokens dropped).
//   node page_shell.js PAGE_DIR OUTPUT
// Scripts are read by acorn's tokenizer (Debian's node-acorn), so strings,
// templates and regular expressions stay as written; a line end between two
// tokens stays a line end, so no statement changes meaning where the source
// leaves out a semicolon.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const acorn = require("acorn");

// The spreadsheets' zip reader travels deflated (PACKED), the view as it is.
const PACKED = ["zip_reader.js"];
const SCRIPTS = ["class_view.js", "words_view.js"];
const STYLES = ["class_view.css", "words_view.css"];

// Characters that would join two tokens into one when written side by side.
const WORD = /[A-Za-z0-9_$\u0080-\uffff]/;

function minifyScript(source) {
  let out = "";
  let previous = null;  // { end, text }
  for (const token of acorn.tokenizer(source, { ecmaVersion: "latest" })) {
    const text = source.slice(token.start, token.end);
    if (previous) {
      const gap = source.slice(previous.end, token.start);
      const last = previous.text.slice(-1), first = text.slice(0, 1);
      if (/[\n\r\u2028\u2029]/.test(gap)) out += "\n";
      else if (gap !== "" && last !== "" && first !== "" &&
        ((WORD.test(last) && WORD.test(first)) || ("+-".includes(last) && "+-".includes(first)) ||
         (last === "/" && "/*".includes(first)))) out += " ";
    }
    out += text;
    previous = { end: token.end, text };
  }
  // Inside the page a script's text may not hold "</script".
  return out.replace(/<\/(script)/gi, "<\\/$1");
}

// A style without its comments and runs of blanks (no style here holds a
// comment's marks inside a string).
const minifyStyle = (css) => css.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ").trim();

const [pageDir, output] = process.argv.slice(2);
let page = fs.readFileSync(path.join(pageDir, "shell.html"), "utf8");
page = page.replace(/<script>([\s\S]*?)<\/script>/g, (whole, code) => "<script>\n" + minifyScript(code) + "\n</script>");
page = page.replace(/<style>([\s\S]*?)<\/style>/g, (whole, css) => "<style>" + minifyStyle(css) + "</style>");
const style = "<style>" + STYLES.map((name) => minifyStyle(fs.readFileSync(path.join(pageDir, name), "utf8"))).join(" ") +
  "</style>\n";
// The spreadsheets' scripts travel deflated, as base64, and the page inflates
// them with its own DecompressionStream when it loads: half their size. They
// are needed only once a teacher gives the class view a spreadsheet.
const classCode = PACKED.map((name) => minifyScript(fs.readFileSync(path.join(pageDir, name), "utf8"))).join(";\n");
const packed = zlib.deflateRawSync(Buffer.from(classCode, "utf8"), { level: 9 }).toString("base64");
const scripts = "<script>\n" + minifyScript(`(function () {
  "use strict";
  if (typeof DecompressionStream !== "function") {
    return;
  }
  const bytes = Uint8Array.from(atob("${packed}"), (c) => c.charCodeAt(0));
  new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"))).text().then((code) => {
    const script = document.createElement("script");
    script.textContent = code;
    document.body.appendChild(script);
  });
})();`) + "\n</script>\n" +
  SCRIPTS.map((name) => "<script>\n" + minifyScript(fs.readFileSync(path.join(pageDir, name), "utf8")) + "\n</script>\n").join("");
if (!page.includes("</head>") || !page.includes("{{{ SCRIPT }}}")) {
  throw new Error("shell.html lacks </head> or the program's place");
}
page = page.replace("</head>", () => style + "</head>").replace("{{{ SCRIPT }}}", () => scripts + "{{{ SCRIPT }}}");
fs.writeFileSync(output + ".new", page);
fs.renameSync(output + ".new", output);
