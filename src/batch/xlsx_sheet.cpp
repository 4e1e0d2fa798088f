// Office Open XML workbooks: the workbook's sheet list and relations, the
// shared strings, the cell formats that make a number a date, and the sheet.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/cell_text.h"
#include "batch/quoted.h"
#include "batch/sheet_builder.h"
#include "batch/sheet_parts.h"

namespace giudizio {

namespace {

// Turns the parts of an .xlsx file into rows of shown text, taking them in the order in which they
// depend on one another. Xlsx hands out one part and its handler per call to Next: the workbook
// for the sheet list and date base, the relations for where the chosen sheet lives, shared strings
// and styles if the file has them, and the sheet last. SheetHandler is made only then, because it
// reads what the earlier handlers have gathered. It passes finished cells to a SheetBuilder, from
// which Result takes the rows or the error.
struct WorkbookSheet {
  std::string name, relation;
};

class WorkbookHandler : public XmlHandler {
 public:
  std::vector<WorkbookSheet> sheets;
  bool date1904 = false;

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "sheet" && sheets.size() < 4096) {
      // A sheet that lacks an attribute is still listed, with an empty string in its place, so
      // that positions here match the file's own list.
      const char* sheet_name = attributes.Get("name");
      // Get compares local names, so "id" finds the attribute written r:id; sheetId is another
      // name and is not mistaken for it.
      const char* relation = attributes.Get("id");
      sheets.push_back({sheet_name ? sheet_name : "", relation ? relation : ""});
    } else if (name == "workbookPr") {
      const char* value = attributes.Get("date1904");
      date1904 = value != nullptr && (std::string_view(value) == "1" || std::string_view(value) == "true");
    }
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
};

// Maps the relation ids that the workbook's sheets carry to zip paths. An entry without Id or
// Target is skipped, so looking up its id later fails as a missing sheet.
class RelationsHandler : public XmlHandler {
 public:
  std::map<std::string, std::string> targets;  // Id to the part's path in the zip
  std::string shared_strings;

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name != "Relationship" || targets.size() >= 4096) return;
    const char* id = attributes.Get("Id");
    const char* target = attributes.Get("Target");
    const char* type = attributes.Get("Type");
    if (id == nullptr || target == nullptr) return;
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
    // loses its slash: both then compare equal to the zip's entry name.
    std::string path = target;
    // A target is relative to xl/, or absolute from the zip's root.
    path = path.starts_with('/') ? path.substr(1) : "xl/" + path;
    targets[id] = path;
    // Only the end of the type is compared, because the transitional and strict forms of the
    // format put different addresses before it.
    if (type != nullptr && std::string_view(type).ends_with("/sharedStrings")) shared_strings = path;
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
};

// Gathers the strings that cells of type "s" name by position. An item may hold several runs, each
// with its own "t"; their texts are joined in current_ until the item closes.
class SharedStringsHandler : public XmlHandler {
 public:
  std::vector<std::string> strings;
  std::string error;

  void Start(std::string_view name, const XmlAttributes&) override {
    if (name == "si") {
      current_.clear();
      in_item_ = true;
    } else if (name == "rPh") {
      ++in_phonetic_;  // the reading aid of East Asian text is not shown
    } else if (name == "t") {
      in_text_ = in_item_ && in_phonetic_ == 0;
    }
  }
  void End(std::string_view name) override {
    if (name == "t") {
      in_text_ = false;
    } else if (name == "rPh") {
      --in_phonetic_;
    } else if (name == "si") {
      in_item_ = false;
      bytes_ += current_.size();
      // An empty item is pushed as well: skipping it would shift the position of every string
      // after it.
      strings.push_back(std::move(current_));
      current_.clear();
      // Checked once an item is complete; the error makes Done true, and Next reports it before
      // the sheet is opened.
      if (strings.size() > kSheetMaxCells || bytes_ > kSheetMaxTextBytes)
        error = "il file ha troppo testo per un elenco di classe.";
    }
  }
  void Text(std::string_view text) override {
    if (in_text_) current_.append(text);
  }
  bool Done() const override { return !error.empty(); }

 private:
  std::string current_;
  std::size_t bytes_ = 0;
  bool in_item_ = false, in_text_ = false;
  int in_phonetic_ = 0;
};

// Builds the table that a cell's "s" attribute indexes, so date_styles must get one entry for each
// xf of cellXfs, in order.
class StylesHandler : public XmlHandler {
 public:
  std::vector<bool> date_styles;  // for each cell format, whether it shows a date

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "numFmt") {
      const char* id = attributes.Get("numFmtId");
      const char* code = attributes.Get("formatCode");
      // The format's schema puts numFmts before cellXfs, so the codes are already here when the xf
      // elements that use them arrive.
      if (id != nullptr && code != nullptr && codes_.size() < 4096) codes_[std::atoi(id)] = code;
    } else if (name == "cellXfs") {
      // cellStyleXfs holds xf elements too; counting those would shift the indexes the cells use.
      in_cell_formats_ = true;
    } else if (name == "xf" && in_cell_formats_ && date_styles.size() < 65536) {
      const char* id = attributes.Get("numFmtId");
      const int format = id ? std::atoi(id) : 0;
      const auto code = codes_.find(format);
      // Built-in formats have a number but usually no code in the file, so the number is passed
      // along with an empty code.
      date_styles.push_back(IsDateFormat(format, code == codes_.end() ? "" : code->second));
    }
  }
  void End(std::string_view name) override {
    if (name == "cellXfs") in_cell_formats_ = false;
  }
  void Text(std::string_view) override {}

 private:
  std::map<int, std::string> codes_;
  bool in_cell_formats_ = false;
};

// "BC12" is column 54 (from 0); -1 when the reference has no letters.
long ColumnOfReference(const char* reference) {
  long column = 0;
  bool letters = false;
  for (const char* c = reference; *c != '\0'; ++c) {
    if (*c >= 'A' && *c <= 'Z') {
      // Letters are digits from 1 to 26 in base 26: for "BC", B gives 2, then C gives 2 * 26 + 3 =
      // 55, and the return takes off 1 for 54.
      column = column * 26 + (*c - 'A' + 1);
      letters = true;
      // Stops a long run of letters before `column` can overflow; the caller then places the cell
      // as if it had no reference.
      if (column > 1 << 20) return -1;
    } else {
      break;
    }
  }
  return letters ? column - 1 : -1;
}

// "BC12" for column 54 (from 0) of row 12, as the spreadsheet names the cell.
std::string CellName(std::size_t line, std::size_t column) {
  std::string letters;
  // Undoes ColumnOfReference, last letter first: for column 54, n = 55 gives 54 % 26 = 2, "C";
  // then n = 54 / 26 = 2 gives 1, "B"; then n = 0 ends the loop.
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters + std::to_string(line);
}

// Follows one cell at a time: Start resets the cell's state at "c", Text fills value_, and End
// turns it into shown text once its type, style and value are all known. Rows and columns only
// move forward, whatever references the file gives.
class SheetHandler : public XmlHandler {
 public:
  SheetHandler(const std::vector<std::string>& strings, const std::vector<bool>& date_styles, bool date1904,
               NumberReader number)
      : strings_(strings), date_styles_(date_styles), date1904_(date1904), number_(number) {}

  SheetBuilder builder;
  std::string error;  // a damaged cell

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "row") {
      const char* r = attributes.Get("r");
      const long number = r ? std::atol(r) : 0;
      line_ = number > static_cast<long>(line_) ? static_cast<std::size_t>(number) : line_ + 1;
      column_ = -1;
      const char* hidden = attributes.Get("hidden");
      row_hidden_ = hidden != nullptr && (std::string_view(hidden) == "1" || std::string_view(hidden) == "true");
    } else if (name == "c") {
      const char* r = attributes.Get("r");
      const long column = r ? ColumnOfReference(r) : -1;
      // The same rule for columns: after column C (2), a cell without a reference goes to D (3).
      // Starting from -1, the first such cell of a row lands in column 0.
      column_ = column > column_ ? column : column_ + 1;
      const char* type = attributes.Get("t");
      type_ = type ? type : "n";
      const char* style = attributes.Get("s");
      style_ = style ? std::atoi(style) : 0;
      value_.clear();
      in_cell_ = true;
      has_value_ = has_formula_ = false;
      phonetic_ = 0;
    } else if (!in_cell_) {
      return;
    } else if (name == "rPh") {
      ++phonetic_;  // the reading aid of East Asian text is not shown
    } else if ((name == "v" || name == "t") && phonetic_ == 0) {
      // "v" holds a plain value and "t" an inline string's text; with several "t" runs the texts
      // are joined, as value_ is cleared only at the next "c".
      in_value_ = true;
      has_value_ = true;
    } else if (name == "f") {
      // The formula's own text is not collected, since in_value_ stays false; only its presence
      // matters when the cell closes.
      has_formula_ = true;
    } else if (name == "is") {
      // An inline string counts as a value even when it holds no text.
      has_value_ = true;
    }
  }

  void End(std::string_view name) override {
    if (name == "v" || name == "t") {
      in_value_ = false;
    } else if (name == "rPh" && in_cell_) {
      --phonetic_;
    } else if (name == "c" && in_cell_) {
      in_cell_ = false;
      if (line_ == 0) line_ = 1;
      // An empty "v" still counts as a value, so a formula whose result is an empty string passes.
      if (has_formula_ && !has_value_) {
        error = "la cella " + CellName(line_, static_cast<std::size_t>(column_)) +
                " ha una formula senza il suo valore: il programma che ha scritto il file non calcola le formule; " +
                std::string(kResaveAdvice);
        return;
      }
      std::string shown;
      if (!Shown(shown)) {
        error = "la cella " + CellName(line_, static_cast<std::size_t>(column_)) + " rimanda al testo condiviso " +
                Quoted(value_) + ", che il file non ha: il file è rovinato; " + std::string(kResaveAdvice);
        return;
      }
      // A refusal by the builder ends the reading through Done; its reason stays in the builder,
      // where Result looks for it.
      if (!builder.Cell(line_, static_cast<std::size_t>(column_), std::move(shown))) stopped_ = true;
    } else if (name == "row" && row_hidden_) {
      builder.Hidden(line_);
    }
  }

  void Text(std::string_view text) override {
    if (in_value_ && value_.size() < kSheetMaxTextBytes) value_.append(text);
  }
  bool Done() const override { return stopped_ || !error.empty(); }

 private:
  // The cell as the sheet shows it; false when it names a shared string the
  // file does not have.
  bool Shown(std::string& shown) const {
    if (type_ == "s") {
      if (!has_value_) return true;
      // At most nine digits, so std::stoul can neither throw nor overflow. Anything else, an empty
      // value included, is a reference to no string.
      const bool digits = !value_.empty() && value_.size() <= 9 &&
                          std::all_of(value_.begin(), value_.end(), [](char c) { return c >= '0' && c <= '9'; });
      const std::size_t index = digits ? std::stoul(value_) : 0;
      if (!digits || index >= strings_.size()) return false;
      shown = strings_[index];
      return true;
    }
    if (type_ == "b") {
      shown = value_ == "1" ? "VERO" : value_.empty() ? "" : "FALSO";
      return true;
    }
    if (type_ == "d") {
      shown = IsoDateText(value_);
      return true;
    }
    shown = value_;  // inline strings, formulas' strings, errors, numbers that are none
    if (type_ != "n" || value_.empty()) return true;
    double number = 0;
    // Text in a numeric cell that does not read as a number is shown as it stands.
    if (!ReadSheetNumber(value_, number_, number)) return true;
    // The style index comes from the file, so it is checked against the table before use; outside
    // it the cell is a plain number.
    const bool date = style_ >= 0 && static_cast<std::size_t>(style_) < date_styles_.size() &&
                      date_styles_[static_cast<std::size_t>(style_)];
    if (date) {
      shown = SerialDateText(number, date1904_);
      // When the serial number gives no date text, the cell falls through to being shown as a
      // number.
      if (!shown.empty()) return true;
    }
    shown = NumberText(number);
    return true;
  }

  // These refer to members of the Xlsx that owns this handler, so they must outlive it and be
  // complete before the first cell is read.
  const std::vector<std::string>& strings_;
  const std::vector<bool>& date_styles_;
  bool date1904_;
  NumberReader number_;
  std::size_t line_ = 0;
  long column_ = -1;
  std::string type_ = "n";
  int style_ = 0;
  std::string value_;
  int phonetic_ = 0;
  bool in_cell_ = false, in_value_ = false, stopped_ = false;
  bool has_value_ = false, has_formula_ = false, row_hidden_ = false;
};

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kRelationsPart = "xl/_rels/workbook.xml.rels";
constexpr std::string_view kStylesPart = "xl/styles.xml";

// A sequence driven from outside: the caller asks Next for a part, feeds that part to the handler,
// and asks again. Next returns false both at the end, with `error` left as it was, and on failure,
// with `error` set.
class Xlsx : public SheetParts {
 public:
  Xlsx(std::vector<std::string> part_names, std::string_view sheet, NumberReader number)
      : names_(std::move(part_names)), sheet_(sheet), number_(number) {}

  bool Next(std::string& name, XmlHandler*& handler, std::string& error) override {
    switch (step_++) {
      case 0:
        return Want(kWorkbookPart, &workbook_, name, handler, error);
      case 1:
        return Want(kRelationsPart, &relations_, name, handler, error);
      case 2: {
        std::vector<std::string> sheets;
        for (const WorkbookSheet& s : workbook_.sheets) sheets.push_back(s.name);
        const int chosen = ChooseSheet(sheets, sheet_, error);
        if (chosen < 0) return false;
        // `chosen` indexes workbook_.sheets too, since `sheets` was copied from it in order.
        const auto target = relations_.targets.find(workbook_.sheets[static_cast<std::size_t>(chosen)].relation);
        if (target == relations_.targets.end() || !Has(target->second)) {
          error = "il foglio " + Quoted(sheets[static_cast<std::size_t>(chosen)]) + " manca nel file.";
          return false;
        }
        sheet_part_ = target->second;
        const std::string strings =
            relations_.shared_strings.empty() ? std::string("xl/sharedStrings.xml") : relations_.shared_strings;
        // Shared strings are optional: a workbook whose cells hold only numbers or inline strings
        // may have none. Without them the styles are handled in this same call.
        if (Has(strings)) return Want(strings, &strings_, name, handler, error);
        [[fallthrough]];
      }
      case 3:
        // step_ is already 4 when this case is entered by its own call, but still 3 after the
        // fall-through from case 2; setting it keeps the next call from repeating this step. Case
        // 4 does the same with 5.
        step_ = 4;
        if (!strings_.error.empty()) {
          error = strings_.error;
          return false;
        }
        if (Has(kStylesPart)) return Want(kStylesPart, &styles_, name, handler, error);
        [[fallthrough]];
      case 4:
        step_ = 5;
        sheet_handler_ =
            std::make_unique<SheetHandler>(strings_.strings, styles_.date_styles, workbook_.date1904, number_);
        return Want(sheet_part_, sheet_handler_.get(), name, handler, error);
      default:
        return false;
    }
  }

  SheetRows Result() override {
    SheetRows result;
    if (!sheet_handler_) return result;
    // The handler's own error comes first; rows are taken out of the builder only when neither has
    // one.
    result.error = !sheet_handler_->error.empty() ? sheet_handler_->error : sheet_handler_->builder.error();
    if (result.error.empty()) {
      result.rows = sheet_handler_->builder.TakeRows();
      result.hidden_lines = sheet_handler_->builder.TakeHidden();
    }
    return result;
  }

 private:
  bool Has(std::string_view part) const { return std::find(names_.begin(), names_.end(), part) != names_.end(); }
  // Hands out a part, or sets `error` when the zip has no entry of that name.
  bool Want(std::string_view part, XmlHandler* part_handler, std::string& name, XmlHandler*& handler,
            std::string& error) {
    if (!Has(part)) {
      error = "nel file manca la parte " + Quoted(part) + ": il file è rovinato o non è un foglio di calcolo.";
      return false;
    }
    name = part;
    handler = part_handler;
    return true;
  }

  std::vector<std::string> names_;
  std::string sheet_;
  NumberReader number_;
  int step_ = 0;
  WorkbookHandler workbook_;
  RelationsHandler relations_;
  SharedStringsHandler strings_;
  StylesHandler styles_;
  std::string sheet_part_;
  std::unique_ptr<SheetHandler> sheet_handler_;
};

}  // namespace

std::unique_ptr<SheetParts> XlsxParts(std::vector<std::string> part_names, std::string_view sheet,
                                      NumberReader number) {
  return std::make_unique<Xlsx>(std::move(part_names), sheet, number);
}

}  // namespace giudizio
