// The class view's way into the class layer: the page's roster (a file's
// bytes, a spreadsheet's parts as the page inflates them, or the rows of a
// pasted list) becomes pupils and messages exactly as for --print --class,
// and their judgments are drawn and written in the command line's forms. Each call returns at once: none
// reaches a wait of the program, which may be suspended meanwhile.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_output.h"
#include "batch/cell_text.h"
#include "batch/class_output.h"
#include "batch/file_kind.h"
#include "batch/pupil_values.h"
#include "batch/json_text.h"
#include "batch/roster.h"
#include "batch/roster_text.h"
#include "batch/sheet_reader.h"
#include "batch/write_judgments.h"
#include "batch/xlsx_output.h"
#include "programs/page/browser_deflater.h"
#include "programs/page/page_words.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace {

// clang-format off
// The page's inputs of a call, by number (see class_view.js): their size,
// and their bytes copied to `to`.
EM_JS(int, ClassInputSize, (int which), { return giudizioClass.inputSize(which); });
EM_JS(void, ClassInputCopy, (int which, char* to), { HEAPU8.set(giudizioClass.input(which), to); });
// The call's answer, UTF-8 bytes (a byte-order mark kept).
EM_JS(void, ClassAnswer, (const char* utf8, std::size_t size), { giudizioClass.take(HEAPU8.slice(utf8, utf8 + size)); });

// The page's inputs, sources and forms by number; the page learns them, and
// the file kinds and limits it checks, from giudizio_class_numbers.
enum Input { kName = 0, kData = 1, kSubject = 2, kTitle = 3 };
enum Source { kText = 0, kRows = 1, kSheet = 2 };
// How the page reads a file (giudizio_class_kind): kTextRoster as CSV text
// (its bytes handed to giudizio_class_read), kZipFile by the zip's entries
// (giudizio_class_zip_kind), kFlatSheet as a spreadsheet that is its own one
// part (format kFlatOds).
enum FileWay { kTextRoster = 0, kZipFile = 1, kFlatSheet = 2 };
enum Form { kHtml = 0, kCsv = 1 };

struct PageNumber {
  const char* group;
  const char* name;
  long long value;
};
constexpr PageNumber kPageNumbers[] = {
    {"input", "name", kName},
    {"input", "data", kData},
    {"input", "subject", kSubject},
    {"input", "title", kTitle},
    {"source", "text", kText},
    {"source", "rows", kRows},
    {"source", "sheet", kSheet},
    {"form", "html", kHtml},
    {"form", "csv", kCsv},
    {"way", "text", kTextRoster},
    {"way", "zip", kZipFile},
    {"way", "flatSheet", kFlatSheet},
    {"format", "flatOds", static_cast<int>(giudizio::SheetFormat::kFlatOds)},
    {"limit", "rosterBytes", static_cast<long long>(giudizio::kRosterMaxBytes)},
    {"limit", "seed", giudizio::kMaxSeed},
};

// The separators of the page's rows (class_view.js): cells and rows.
constexpr char kCellEnd = '\x1f', kRowEnd = '\x1e';

std::string Input(int which) {
  std::string bytes(static_cast<std::size_t>(ClassInputSize(which)), '\0');
  if (!bytes.empty()) ClassInputCopy(which, bytes.data());
  return bytes;
}

void Answer(std::string_view text) { ClassAnswer(text.data(), text.size()); }

// The parts of `text` split at `separator`, without an empty last one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts;
}

// A sheet's number ("7.5", "40975", "1e-3", its form checked by the class
// layer) read by the browser's own parser, which rounds as strtod does: the
// program carries no number reader of its own.
EM_JS(int, ConvertNumber, (const char* text, std::size_t size, double* number), {
  HEAPF64[number >> 3] = Number(String.fromCharCode.apply(null, HEAPU8.subarray(text, text + size)));
  return 1;
});
// clang-format on

bool ReadNumber(std::string_view text, double& number) { return ConvertNumber(text.data(), text.size(), &number) != 0; }

// A pasted list's rows: each its line number and its cells of text.
std::vector<giudizio::RosterRow> Rows(std::string_view data) {
  std::vector<giudizio::RosterRow> rows;
  for (std::string_view row : Split(data, kRowEnd)) {
    const std::vector<std::string_view> parts = Split(row, kCellEnd);
    if (parts.empty()) continue;
    giudizio::RosterRow& shown = rows.emplace_back();
    for (const char digit : parts.front())
      if (digit >= '0' && digit <= '9') shown.line = shown.line * 10 + static_cast<std::size_t>(digit - '0');
    for (std::size_t k = 1; k < parts.size(); ++k) shown.cells.emplace_back(parts[k]);
  }
  return rows;
}

// The class the page holds: its roster, what to write, and each pupil's
// current judgments, in both forms.
struct PageClass {
  giudizio::BatchOutput output;
  giudizio::Roster roster;
  std::unique_ptr<giudizio::SheetReader> reader;  // the spreadsheet being read
  giudizio::SheetRows sheet;               // the last spreadsheet's rows, as shown
  std::string text;                        // the last text roster, as its lines are shown
  std::vector<giudizio::PupilJudgments> judgments;  // as drawn, or as the teacher edited them
  std::vector<giudizio::PupilJudgments> drawn;      // as drawn, for Ripristina
  giudizio::RunningRandom random{0};
  std::vector<std::string> xlsx_parts;  // the spreadsheet's, while the browser deflates them
};

PageClass& Class() {
  static PageClass* state = new PageClass;
  return *state;
}

// Draws the judgments of the pupils from `first` to `last` (not included) as
// the command line draws them, the generator running on, from the teacher's
// words when the page has them in place.
void Compose(PageClass& state, std::size_t first, std::size_t last) {
  // Composed as for the CSV, which carries the panel and the plain forms.
  giudizio::BatchOutput output = state.output;
  output.format = giudizio::BatchFormat::kCsv;
  const std::vector<giudizio::RosterPupil> pupils(state.roster.pupils.begin() + static_cast<std::ptrdiff_t>(first),
                                                  state.roster.pupils.begin() + static_cast<std::ptrdiff_t>(last));
  std::size_t next = first;
  giudizio::ComposeJudgments(output, pupils, giudizio::PageWordLists(giudizio::WordsUse::kText), state.random,
                             [&](const giudizio::RosterPupil&, std::size_t, const giudizio::PupilJudgments& judgments) {
                               state.drawn[next] = judgments;
                               state.judgments[next++] = judgments;
                               return true;
                             });
}

std::string Writing(const PageClass& state, giudizio::BatchFormat format, std::size_t first, std::size_t last,
                    bool whole, bool plain = false) {
  giudizio::BatchOutput output = state.output;
  output.format = format;
  if (plain) output.plain = true;
  giudizio::ClassWriter writer(output, state.roster.columns, last - first);
  std::string out;
  if (whole) writer.Begin(out);
  for (std::size_t pupil = first; pupil < last; ++pupil) writer.Add(state.roster.pupils[pupil], 0, state.judgments[pupil], out);
  if (whole) writer.End(out);
  return out;
}

bool Known(const PageClass& state, int pupil) {
  return pupil >= 0 && static_cast<std::size_t>(pupil) < state.roster.pupils.size();
}

// The whole class as the command line's .xlsx spreadsheet into `bytes`, its
// parts stored (deflater null) or deflated by `deflater`; "" or the message
// of what made it impossible.
std::string ClassXlsx(giudizio::Deflater* deflater, std::string& bytes) {
  const PageClass& state = Class();
  giudizio::BatchOutput output = state.output;
  output.format = giudizio::BatchFormat::kXlsx;
  try {
    giudizio::XlsxWriter writer(output, state.roster, deflater, [&bytes](std::string_view piece) {
      bytes += piece;
      return true;
    });
    for (std::size_t pupil = 0; pupil < state.roster.pupils.size() && writer.Problem().empty(); ++pupil)
      writer.Add(state.roster.pupils[pupil], 0, state.judgments[pupil]);
    return writer.End();
  } catch (const std::bad_alloc&) {
    return "La memoria del browser non basta per questo foglio di calcolo.";
  }
}

// The spreadsheet as the answer, returning 1; or its message, returning 0.
int AnswerXlsx(giudizio::Deflater* deflater) {
  std::string bytes;
  const std::string problem = ClassXlsx(deflater, bytes);
  Answer(problem.empty() ? bytes : problem);
  return problem.empty() ? 1 : 0;
}

// Parts as the page hands them: each its length (four bytes, little-endian), then its bytes.
void AppendPart(std::string& out, std::string_view part) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((part.size() >> shift) & 0xFF);
  out += part;
}
std::vector<std::string> SplitParts(std::string_view bytes) {
  std::vector<std::string> parts;
  while (bytes.size() >= 4) {
    std::size_t size = 0;
    for (int k = 3; k >= 0; --k) size = size << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
    bytes.remove_prefix(4);
    if (size > bytes.size()) break;
    parts.emplace_back(bytes.substr(0, size));
    bytes.remove_prefix(size);
  }
  return parts;
}

}  // namespace

extern "C" {

// The numbers above as the answer, JSON: {"input": {"name": 0, ...}, ...}.
EMSCRIPTEN_KEEPALIVE void giudizio_class_numbers() {
  std::string json = "{";
  std::string_view group;
  for (const PageNumber& number : kPageNumbers) {
    if (number.group != group) {
      if (!group.empty()) json += "},";
      group = number.group;
      giudizio::JsonString(group, json);
      json += ":{";
    } else {
      json += ',';
    }
    giudizio::JsonString(number.name, json);
    json += ':' + std::to_string(number.value);
  }
  Answer(json + "}}");
}

// How the page reads the file kData (FileWay); -1 for a file that is no
// roster, with its message as the answer.
EMSCRIPTEN_KEEPALIVE int giudizio_class_kind() {
  switch (const giudizio::FileKind kind = giudizio::DetectFileKind(Input(kData))) {
    case giudizio::FileKind::kText:
    case giudizio::FileKind::kUtf16Le:
    case giudizio::FileKind::kUtf16Be:
      return kTextRoster;
    case giudizio::FileKind::kZip:
      return kZipFile;
    case giudizio::FileKind::kFlatOds:
      return kFlatSheet;
    default:
      Answer(giudizio::NotARosterMessage(kind));
      return -1;
  }
}

// The spreadsheet format (batch/sheet_reader.h's SheetFormat, as a number)
// of a zip whose entries are kName (one a line) and whose mimetype entry
// begins kSubject; -1 for a zip that is no spreadsheet, with its message as
// the answer.
EMSCRIPTEN_KEEPALIVE int giudizio_class_zip_kind() {
  // The parts are views of the input, which lives as long as they do.
  const std::string listed = Input(kName);
  std::vector<std::string> names;
  for (std::string_view name : Split(listed, '\n')) names.emplace_back(name);
  const giudizio::FileKind kind = giudizio::ZipKind(names, Input(kSubject));
  if (kind == giudizio::FileKind::kXlsx) return static_cast<int>(giudizio::SheetFormat::kXlsx);
  if (kind == giudizio::FileKind::kOds) return static_cast<int>(giudizio::SheetFormat::kOds);
  Answer(giudizio::NotARosterMessage(kind));
  return -1;
}

// Begins reading a spreadsheet in `format` (batch/sheet_reader.h's
// SheetFormat, as a number) whose parts are kName (one a line); its first
// sheet, as the page offers no other.
EMSCRIPTEN_KEEPALIVE void giudizio_class_sheet_begin(int format) {
  PageClass& state = Class();
  std::vector<std::string> names;
  const std::string listed = Input(kName);
  for (std::string_view name : Split(listed, '\n')) names.emplace_back(name);
  state.sheet = giudizio::SheetRows{};
  state.reader = std::make_unique<giudizio::SheetReader>(static_cast<giudizio::SheetFormat>(format), std::move(names),
                                                         "", ReadNumber);
}

// The part the reader wants next as the answer, and 1; 0 when it has read
// all it needs (its rows are then the class's sheet); -1 when the file
// cannot be read as a sheet, with the message as the answer.
EMSCRIPTEN_KEEPALIVE int giudizio_class_sheet_part() {
  PageClass& state = Class();
  if (state.reader) {
    std::string part;
    if (state.reader->NextPart(part)) {
      Answer(part);
      return 1;
    }
    state.sheet = state.reader->Take();
    state.reader.reset();
  }
  if (state.sheet.error.empty()) return 0;
  Answer(state.sheet.error);
  return -1;
}

// The next piece kData of that part; 0 when no more of it is wanted.
EMSCRIPTEN_KEEPALIVE int giudizio_class_sheet_feed() {
  PageClass& state = Class();
  try {
    return state.reader && state.reader->Feed(Input(kData)) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    state.reader.reset();
    state.sheet = giudizio::SheetRows{};
    state.sheet.error = "la memoria del browser non basta per questo elenco.";
    return 0;
  }
}

// The part has ended; kData names what the page's zip reading met, if it
// could not inflate it whole (batch/sheet_reader.h's ZipFaultMessage).
EMSCRIPTEN_KEEPALIVE void giudizio_class_sheet_end() {
  PageClass& state = Class();
  if (!state.reader) return;
  const std::string fault = Input(kData);
  if (fault.empty()) {
    state.reader->EndPart();
    return;
  }
  state.reader->EndPart(giudizio::ZipFaultMessage(fault, Input(kName)));
}

// The message for a zip the page cannot open at all (kData names the fault,
// as for giudizio_class_sheet_end), as the answer.
EMSCRIPTEN_KEEPALIVE void giudizio_class_zip_fault() { Answer(giudizio::ZipFaultMessage(Input(kData), "")); }

// The last text roster as the class layer decoded it (UTF-8), as the answer,
// so that the page shows a message's line as the layer read it.
EMSCRIPTEN_KEEPALIVE void giudizio_class_text() {
  const giudizio::RosterText text(Class().text);
  Answer(giudizio::FieldText(text.text(), text.encoding()));
}

// Reads the roster: kData as CSV text, or a pasted list's rows, or the
// spreadsheet last read (giudizio_class_sheet_begin), named kName in the messages;
// kSubject for pupils without a subject, kTitle the HTML page's title.
// Returns the number of pupils with the warnings, one a line, as the answer;
// or -1 with the messages.
EMSCRIPTEN_KEEPALIVE int giudizio_class_read(int source, int narrative, int synthetic) {
  PageClass& state = Class();
  try {
    state.judgments.clear();
    state.drawn.clear();
    state.text.clear();
    state.output = giudizio::BatchOutput{};
    state.output.narrative = narrative != 0;
    state.output.synthetic = synthetic != 0;
    state.output.title = Input(kTitle);
    // An empty field gives no subject, as a --print without --subject.
    giudizio::RosterNeeds needs{state.output.narrative, std::nullopt};
    if (std::string subject = Input(kSubject); !subject.empty()) needs.default_subject = std::move(subject);
    // A bad subject in the field is the field's error, not each line's.
    if (needs.default_subject && state.output.narrative) {
      if (const giudizio::ValueResult subject = giudizio::BatchSubject(*needs.default_subject); !subject.error.empty()) {
        state.roster = giudizio::Roster{};
        Answer("Materia: " + subject.error + "\n");
        return -1;
      }
    }
    if (source == kSheet) {
      state.roster = giudizio::ReadSheetRoster(state.sheet, Input(kName), needs);
    } else if (source == kRows) {
      state.sheet = giudizio::SheetRows{};
      state.sheet.rows = Rows(Input(kData));
      state.roster = giudizio::ReadRosterRows(state.sheet.rows, Input(kName), needs);
    } else {
      state.sheet = giudizio::SheetRows{};
      state.text = Input(kData);
      state.roster = giudizio::ReadRoster(state.text, Input(kName), needs);
    }
    std::string text;
    for (const std::string& line : state.roster.errors.empty() ? state.roster.warnings : state.roster.errors)
      text += line + "\n";
    Answer(text);
    if (!state.roster.errors.empty()) {
      state.roster = giudizio::Roster{};
      return -1;
    }
    // The class's name from the sheet's title row, where it has one.
    if (!state.roster.title.empty()) state.output.title = state.roster.title;
    state.judgments.resize(state.roster.pupils.size());
    state.drawn.resize(state.roster.pupils.size());
    return static_cast<int>(state.roster.pupils.size());
  } catch (const std::bad_alloc&) {
    state.roster = giudizio::Roster{};
    state.sheet = giudizio::SheetRows{};
    Answer("La memoria del browser non basta per questo elenco.\n");
    return -1;
  }
}

// The class's name as the HTML page and the print give it, as the answer:
// the roster's title row, else what the page gave as kTitle.
EMSCRIPTEN_KEEPALIVE void giudizio_class_title() { Answer(Class().output.title); }

// The last spreadsheet's rows as the class layer read them, as the answer:
// JSON, a list of [line, cell, cell...].
EMSCRIPTEN_KEEPALIVE void giudizio_class_rows() {
  Answer(giudizio::RowsJson(Class().sheet.rows));
}

// Draws every pupil's judgments, the generator started from `seed`, in the
// order --print --class --seed draws them.
EMSCRIPTEN_KEEPALIVE void giudizio_class_compose(std::uint32_t seed) {
  PageClass& state = Class();
  state.random = giudizio::RunningRandom(seed);
  Compose(state, 0, state.roster.pupils.size());
}

// Draws pupil `pupil`'s judgments again.
EMSCRIPTEN_KEEPALIVE void giudizio_class_redraw(int pupil) {
  PageClass& state = Class();
  if (Known(state, pupil)) Compose(state, static_cast<std::size_t>(pupil), static_cast<std::size_t>(pupil) + 1);
}

// The whole class in `form` (kHtml, kCsv) as the answer.
EMSCRIPTEN_KEEPALIVE void giudizio_class_document(int form) {
  const PageClass& state = Class();
  Answer(Writing(state, form == kCsv ? giudizio::BatchFormat::kCsv : giudizio::BatchFormat::kHtml, 0,
                 state.roster.pupils.size(), true));
}

// The whole class as the command line's .xlsx spreadsheet, its parts stored
// (the page's fallback where the browser cannot deflate), as the answer; or
// nothing, with the message as the answer, returning 0.
EMSCRIPTEN_KEEPALIVE int giudizio_class_xlsx() { return AnswerXlsx(nullptr); }

// The spreadsheet's parts as the answer, for the browser to deflate
// (browser_deflater.h), one after another, each after its length; or
// nothing, with the message as the answer, returning 0.
EMSCRIPTEN_KEEPALIVE int giudizio_class_xlsx_parts() {
  PageClass& state = Class();
  giudizio::BrowserDeflater learning;
  std::string unused;  // the archive of the parts as they are learnt
  if (const std::string problem = ClassXlsx(&learning, unused); !problem.empty()) {
    Answer(problem);
    return 0;
  }
  state.xlsx_parts = learning.Parts();
  std::string parts;
  for (const std::string& part : state.xlsx_parts) AppendPart(parts, part);
  Answer(parts);
  return 1;
}

// The spreadsheet with each part deflated as kData gives it (in the order of
// giudizio_class_xlsx_parts' answer), as the answer; or nothing, with the
// message as the answer, returning 0 (a part that is not what the browser
// deflated, a pupil drawn again in between, among them).
EMSCRIPTEN_KEEPALIVE int giudizio_class_xlsx_pack() {
  PageClass& state = Class();
  giudizio::BrowserDeflater packing(std::move(state.xlsx_parts), SplitParts(Input(kData)));
  state.xlsx_parts.clear();
  return AnswerXlsx(&packing);
}

// The cards of the HTML form of the pupils from `first` to `last` (not
// included), the articles alone, as the answer; with `plain`, the judgments
// in the plain form, a paragraph each (the page's cards on a small screen).
EMSCRIPTEN_KEEPALIVE void giudizio_class_cards(int first, int last, int plain) {
  const PageClass& state = Class();
  if (first < 0 || last < first || !Known(state, last - 1)) return;
  Answer(Writing(state, giudizio::BatchFormat::kHtml, static_cast<std::size_t>(first), static_cast<std::size_t>(last),
                 false, plain != 0));
}

// How pupil `pupil`'s one register column was split, when that was a guess
// to check ("" otherwise), as the answer: the page shows it beside the card.
EMSCRIPTEN_KEEPALIVE void giudizio_class_note(int pupil) {
  const PageClass& state = Class();
  Answer(Known(state, pupil) ? state.roster.pupils[static_cast<std::size_t>(pupil)].note : std::string());
}

// Pupil `pupil`'s judgments in the plain form for the register, an empty
// line between the two, as the answer.
EMSCRIPTEN_KEEPALIVE void giudizio_class_plain(int pupil) {
  const PageClass& state = Class();
  if (!Known(state, pupil)) return;
  const giudizio::PupilJudgments& judgments = state.judgments[static_cast<std::size_t>(pupil)];
  std::string text = judgments.plain_narrative;
  if (!text.empty() && !judgments.plain_synthetic.empty()) text += '\n';
  Answer(text + judgments.plain_synthetic);
}

// Pupil `pupil`'s judgment `which` (0 the narrative, 1 the synthetic) in
// the plain form, as the answer: the text the teacher edits.
EMSCRIPTEN_KEEPALIVE void giudizio_class_judgment(int pupil, int which) {
  const PageClass& state = Class();
  if (!Known(state, pupil)) return;
  const giudizio::PupilJudgments& judgments = state.judgments[static_cast<std::size_t>(pupil)];
  Answer(which == 1 ? judgments.plain_synthetic : judgments.plain_narrative);
}

// The teacher's text kData in place of pupil `pupil`'s judgment `which`, in
// both forms, for Copia and every download: the panel holds it as written,
// since only a drawn judgment is justified to the panel.
EMSCRIPTEN_KEEPALIVE void giudizio_class_edit(int pupil, int which) {
  PageClass& state = Class();
  if (!Known(state, pupil)) return;
  giudizio::PupilJudgments& judgments = state.judgments[static_cast<std::size_t>(pupil)];
  std::string text = Input(kData);
  if (!text.empty() && text.back() != '\n') text += '\n';
  (which == 1 ? judgments.synthetic : judgments.narrative) = text;
  (which == 1 ? judgments.plain_synthetic : judgments.plain_narrative) = std::move(text);
}

// Pupil `pupil`'s judgments as they were drawn.
EMSCRIPTEN_KEEPALIVE void giudizio_class_restore(int pupil) {
  PageClass& state = Class();
  if (Known(state, pupil)) state.judgments[static_cast<std::size_t>(pupil)] = state.drawn[static_cast<std::size_t>(pupil)];
}

}  // extern "C"
