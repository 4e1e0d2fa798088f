// The four text forms.
#include "batch/class_output.h"

#include <algorithm>
#include <array>

#include "batch/class_table.h"
#include "batch/json_text.h"

namespace giudizio {

namespace {

// The byte-order mark that makes a spreadsheet read the CSV as UTF-8.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

constexpr std::string_view kHtmlStyle = R"(:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0; padding: 1rem; font-family: system-ui, -apple-system, "Segoe UI", sans-serif;
       background: #eef1f6; color: #1d2230; }
header h1 { font-size: 1.4rem; margin: 0 0 .25rem; }
header p { margin: 0 0 1rem; color: #555; }
header, main { max-width: 52rem; margin-left: auto; margin-right: auto; }
main { display: flex; flex-direction: column; gap: 1rem; }
.card { background: #fff; border: 1px solid #c9cfdb; border-radius: .5rem; padding: .75rem 1rem;
        break-inside: avoid; page-break-inside: avoid; }
.card h2 { font-size: 1.1rem; margin: 0 0 .5rem; }
.card h2 .materia { font-weight: normal; color: #555; }
.judgments { display: flex; flex-wrap: wrap; gap: .75rem 2rem; align-items: flex-start; }
.judgments h3 { font-size: .75rem; text-transform: uppercase; letter-spacing: .06em; color: #7a5b00;
                margin: 0 0 .3rem; font-weight: 600; }
/* The panels' columns: 46 characters for the narrative, 22 for the synthetic,
   in a monospace font, so the justified lines keep their straight edges. On a
   narrow screen the font shrinks until 46 characters fit the width. */
pre { margin: 0; font-family: "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace;
      font-size: min(.95rem, calc((100vw - 4.5rem) / 28)); line-height: 1.3; white-space: pre; }
.sapientoso pre { width: 46ch; }
.sintetico pre { width: 22ch; }
/* The plain form: paragraphs in the page's own font. */
.judgments p { margin: 0 0 .4rem; max-width: 40rem; }
/* The synthetic judgment alone: small cards side by side. */
main.compact { display: grid; grid-template-columns: repeat(auto-fill, minmax(15rem, 1fr)); gap: .75rem; }
main.compact .card { padding: .5rem .75rem; }
@page { size: A4; margin: 12mm; }
@media print {
  body { background: none; padding: 0; }
  header, main { max-width: none; }
  main { gap: 4mm; }
  main.compact { grid-template-columns: repeat(3, 1fr); gap: 3mm; }
  .card { border-color: #888; }
  pre { font-size: 9pt; }
}
)";

// A member of an object, on a line of its own, indented by `depth` tabs.
void JsonKey(std::string_view key, bool first, int depth, std::string& out) {
  out += first ? "\n" : ",\n";
  out.append(static_cast<std::size_t>(depth), '\t');
  out += '"';
  out += key;
  out += "\": ";
}

// A value that may be missing: the string, or null.
void JsonOptional(std::string_view utf8, std::string& out) {
  if (utf8.empty()) {
    out += "null";
  } else {
    JsonString(utf8, out);
  }
}

// A string's JSON form without its quotes, for a key.
std::string EscapedJsonKey(std::string_view utf8) {
  std::string quoted;
  JsonString(utf8, quoted);
  return quoted.substr(1, quoted.size() - 2);
}

// The judgment members of a round, in order.
struct JudgmentKey {
  std::string_view name;
  bool narrative;  // else the synthetic
  bool plain;      // the plain form's paragraphs, else the panel's lines
};
constexpr JudgmentKey kJudgmentKeys[] = {
    {"sapientoso", true, false},
    {"sapientoso_semplice", true, true},
    {"sintetico", false, false},
    {"sintetico_semplice", false, true},
};

// The judgment's lines as an array of strings, one a line, at `depth`.
void JsonLines(std::string_view text, int depth, std::string& out) {
  text = WithoutLastLineFeed(text);
  if (text.empty()) {
    out += "[]";
    return;
  }
  out += '[';
  for (bool first = true;; first = false) {
    out += first ? "\n" : ",\n";
    out.append(static_cast<std::size_t>(depth) + 1, '\t');
    const std::size_t end = text.find('\n');
    JsonString(text.substr(0, end), out);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  out += '\n';
  out.append(static_cast<std::size_t>(depth), '\t');
  out += ']';
}

// The key of the roster's column `k` in a pupil's "elenco": its name, or
// "colonna N" for a column without a name or with an earlier column's name,
// so that no cell is lost to a repeated key.
std::string RosterColumnKey(const std::vector<std::string>& columns, std::size_t k) {
  const bool repeated = std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(k),
                                  columns[k]) != columns.begin() + static_cast<std::ptrdiff_t>(k);
  if (columns[k].empty() || repeated) return "colonna " + std::to_string(k + 1);
  return columns[k];
}

// One judgment's section of a card: the panel's lines as they are, or the
// plain form's paragraphs.
void HtmlJudgment(std::string_view kind, std::string_view heading, bool plain, const std::string& panel,
                  const std::string& paragraphs, std::string& out) {
  out += "<section class=\"";
  out += kind;
  out += "\"><h3>";
  out += heading;
  out += "</h3>";
  if (plain) {
    std::string_view rest = WithoutLastLineFeed(paragraphs);
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      out += "<p>";
      AppendEscapedHtml(out, rest.substr(0, end));
      out += "</p>";
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  } else {
    out += "<pre>";
    AppendEscapedHtml(out, WithoutLastLineFeed(panel));
    out += "</pre>";
  }
  out += "</section>\n";
}

}  // namespace

void AppendEscapedHtml(std::string& out, std::string_view utf8) {
  std::size_t run = 0;
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    std::string_view reference;
    switch (utf8[k]) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '"': reference = "&quot;"; break;
      case '\'': reference = "&#39;"; break;
      default: continue;
    }
    out.append(utf8.data() + run, k - run);
    out += reference;
    run = k + 1;
  }
  out.append(utf8.data() + run, utf8.size() - run);
}

std::string EscapeHtml(std::string_view utf8) {
  std::string out;
  AppendEscapedHtml(out, utf8);
  return out;
}

ClassWriter::ClassWriter(const BatchOutput& output, const std::vector<std::string>& columns, std::size_t pupils)
    : output_(output), columns_(columns), pupils_(pupils) {}

void ClassWriter::Begin(std::string& out) {
  switch (output_.format) {
    case BatchFormat::kText:
    case BatchFormat::kXlsx:
      break;
    case BatchFormat::kCsv: {
      out += kUtf8Bom;
      const std::vector<JudgmentColumn> judgments = JudgmentColumns(output_);
      for (std::size_t k = 0; k < columns_.size(); ++k)
        CsvCell(columns_[k], judgments.empty() && k + 1 == columns_.size(), out);
      for (std::size_t k = 0; k < judgments.size(); ++k) CsvCell(judgments[k].name, k + 1 == judgments.size(), out);
      break;
    }
    case BatchFormat::kJson:
      out += '[';
      break;
    case BatchFormat::kHtml:
      out += "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
      AppendEscapedHtml(out, output_.title);
      out += "</title>\n<style>\n";
      out += kHtmlStyle;
      out += "</style>\n</head>\n<body>\n<header>\n<h1>";
      AppendEscapedHtml(out, output_.title);
      out += "</h1>\n<p>";
      out += pupils_ == 1 ? "1 alunno" : std::to_string(pupils_) + " alunni";
      out += output_.narrative ? "</p>\n</header>\n<main>\n" : "</p>\n</header>\n<main class=\"compact\">\n";
      break;
  }
}

void ClassWriter::Add(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments,
                      std::string& out) {
  switch (output_.format) {
    case BatchFormat::kText:
      AddText(pupil.student, round, judgments, out);
      break;
    case BatchFormat::kCsv:
      AddCsv(pupil, round, judgments, out);
      break;
    case BatchFormat::kJson:
      AddJson(pupil, round, judgments, out);
      break;
    case BatchFormat::kHtml:
      AddHtml(pupil.student, judgments, out);
      break;
    case BatchFormat::kXlsx:
      break;
  }
  first_ = false;
}

void ClassWriter::End(std::string& out) {
  switch (output_.format) {
    case BatchFormat::kText:
    case BatchFormat::kCsv:
    case BatchFormat::kXlsx:
      break;
    case BatchFormat::kJson:
      out += first_ ? "]\n" : "\n]\n";
      break;
    case BatchFormat::kHtml:
      out += "</main>\n</body>\n</html>\n";
      break;
  }
}

// As --print writes the judgments, one empty line between any two; a class
// names each pupil on a line of its own before the first round.
void ClassWriter::AddText(const StudentRecord& student, std::size_t round, const PupilJudgments& judgments,
                          std::string& out) {
  if (!first_) out += '\n';
  if (output_.headings && round == 0) {
    out += student.first_name + " " + student.surname;
    if (!student.subject.empty()) out += ", " + student.subject;
    out += '\n';
  }
  const std::string& narrative = output_.plain ? judgments.plain_narrative : judgments.narrative;
  const std::string& synthetic = output_.plain ? judgments.plain_synthetic : judgments.synthetic;
  out += narrative;
  if (!narrative.empty() && !synthetic.empty()) out += '\n';
  out += synthetic;
}

namespace {

// A signed number alone (-3, +7,5), which a spreadsheet reads as the number
// it is.
bool SignedNumber(std::string_view cell) {
  if (cell.size() < 2 || (cell.front() != '-' && cell.front() != '+')) return false;
  cell.remove_prefix(1);
  const std::size_t point = cell.find_first_of(".,");
  const std::string_view whole = cell.substr(0, point);
  const std::string_view part = point == std::string_view::npos ? std::string_view("0") : cell.substr(point + 1);
  auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(whole) && digits(part);
}

}  // namespace

bool OpensAFormula(std::string_view cell) {
  return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos &&
         !SignedNumber(cell);
}

// RFC 4180: a cell with the separator, a quote, a line end or blanks at its
// ends is quoted, its quotes doubled; records end in CRLF. A cell that a
// spreadsheet would take for a formula gets an apostrophe in front, which
// Calc and Excel show as the text it is; the apostrophe also keeps a cell
// read back from this CSV from getting a second one.
void ClassWriter::CsvCell(std::string_view utf8, bool last, std::string& out) const {
  const char separator = output_.separator;
  const bool formula = OpensAFormula(utf8);
  const bool quote = utf8.starts_with(' ') || utf8.ends_with(' ') ||
                     std::any_of(utf8.begin(), utf8.end(), [separator](char c) {
                       return c == separator || c == '"' || c == '\n' || c == '\r';
                     });
  if (quote) {
    out += '"';
    if (formula) out += '\'';
    for (std::size_t at; (at = utf8.find('"')) != std::string_view::npos; utf8.remove_prefix(at + 1)) {
      out.append(utf8.data(), at + 1);
      out += '"';
    }
    out += utf8;
    out += '"';
  } else {
    if (formula) out += '\'';
    out += utf8;
  }
  if (last) {
    out += "\r\n";
  } else {
    out += output_.separator;
  }
}

// A row for each pupil: the roster's cells as it holds them, then the
// judgment cells of each round.
void ClassWriter::AddCsv(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments,
                         std::string& out) {
  const bool last_round = round + 1 == output_.count;
  JudgmentCells(output_, judgments, cells_);
  if (round == 0)
    for (std::size_t k = 0; k < pupil.cells.size(); ++k)
      CsvCell(pupil.cells[k], cells_.empty() && last_round && k + 1 == pupil.cells.size(), out);
  for (std::size_t k = 0; k < cells_.size(); ++k) CsvCell(cells_[k], last_round && k + 1 == cells_.size(), out);
}

// An object for each pupil: the values, the roster's own cells under
// "elenco", then the judgments; with more than one round, under "giri", an
// object of judgments for each round.
void ClassWriter::AddJson(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments,
                          std::string& out) {
  const bool rounds = output_.count > 1;
  if (round == 0) {
    const StudentRecord& student = pupil.student;
    out += first_ ? "\n{" : ",\n{";
    JsonKey("nome", true, 1, out);
    JsonString(student.first_name, out);
    JsonKey("cognome", false, 1, out);
    JsonString(student.surname, out);
    JsonKey("sesso", false, 1, out);
    JsonOptional(student.sex, out);
    JsonKey("materia", false, 1, out);
    JsonOptional(student.subject, out);
    JsonKey("elenco", false, 1, out);
    out += '{';
    for (std::size_t k = 0; k < columns_.size() && k < pupil.cells.size(); ++k) {
      JsonKey(EscapedJsonKey(RosterColumnKey(columns_, k)), k == 0, 2, out);
      JsonString(pupil.cells[k], out);
    }
    out += columns_.empty() ? "}" : "\n\t}";
    if (rounds) {
      JsonKey("giri", false, 1, out);
      out += '[';
    }
  }
  const int depth = rounds ? 3 : 1;
  if (rounds) out += round == 0 ? "\n\t\t{" : ",\n\t\t{";
  bool first = rounds;  // a round's object opens with its first judgment
  for (const JudgmentKey& key : kJudgmentKeys) {
    if (!(key.narrative ? output_.narrative : output_.synthetic)) continue;
    const std::string& panel = key.narrative ? judgments.narrative : judgments.synthetic;
    const std::string& plain = key.narrative ? judgments.plain_narrative : judgments.plain_synthetic;
    JsonKey(key.name, first, depth, out);
    first = false;
    if (key.plain) {
      JsonString(WithoutLastLineFeed(plain), out);
    } else {
      JsonLines(panel, depth, out);
    }
  }
  if (rounds) {
    out += "\n\t\t}";
    if (round + 1 == output_.count) out += "\n\t]";
  }
  if (round + 1 == output_.count) out += "\n}";
}

void ClassWriter::AddHtml(const StudentRecord& student, const PupilJudgments& judgments, std::string& out) {
  out += "<article class=\"card\">\n<h2>";
  AppendEscapedHtml(out, student.first_name + " " + student.surname);
  if (!student.subject.empty()) {
    out += " <span class=\"materia\">";
    AppendEscapedHtml(out, student.subject);
    out += "</span>";
  }
  out += "</h2>\n<div class=\"judgments\">\n";
  if (output_.narrative)
    HtmlJudgment("sapientoso", "Giudizio sapientoso", output_.plain, judgments.narrative, judgments.plain_narrative,
                 out);
  if (output_.synthetic)
    HtmlJudgment("sintetico", "Giudizio sintetico", output_.plain, judgments.synthetic, judgments.plain_synthetic,
                 out);
  out += "</div>\n</article>\n";
}

}  // namespace giudizio
