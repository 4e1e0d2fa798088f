// Office Open XML workbooks: the workbook's sheet list and relations, the
// shared strings, the cell formats that make a number a date, and the sheet.
#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "batch/cell_text.h"
#include "batch/quoted.h"
#include "batch_native/sheet_builder.h"
#include "batch_native/spreadsheet_parts.h"
#include "batch_native/xml_stream.h"

namespace giudizio {

namespace {

// One entry of the workbook's sheet list. The relation is a key into RelationsHandler::targets,
// which holds the path of the sheet's part.
struct WorkbookSheet {
  std::string name, relation;
};

class WorkbookHandler : public XmlHandler {
 public:
  std::vector<WorkbookSheet> sheets;
  bool date1904 = false;

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    // Sheets past 4096 are ignored, and a missing attribute becomes an empty string. "id" finds
    // r:id, since names are compared without their prefix; sheetId is another name and does not
    // match.
    if (name == "sheet" && sheets.size() < 4096) {
      const char* sheet_name = attributes.Get("name");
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

class RelationsHandler : public XmlHandler {
 public:
  // A relation without an Id or a Target is left out, so looking it up later fails as for an
  // unknown Id.
  std::map<std::string, std::string> targets;  // Id to the part's path in the zip
  std::string shared_strings;

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name != "Relationship" || targets.size() >= 4096) return;
    const char* id = attributes.Get("Id");
    const char* target = attributes.Get("Target");
    const char* type = attributes.Get("Type");
    if (id == nullptr || target == nullptr) return;
    std::string path = target;
    // A target is relative to xl/, or absolute from the zip's root.
    path = path.starts_with('/') ? path.substr(1) : "xl/" + path;
    // Both "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" end as
    // "xl/worksheets/sheet1.xml", the form in which the zip names its entries.
    targets[id] = path;
    // Only the end of the type is compared, because the address before it differs between the
    // transitional and the strict form of the format.
    if (type != nullptr && std::string_view(type).ends_with("/sharedStrings")) shared_strings = path;
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
};

// Collects one string for each si element. Cells refer to these by position, so an empty item is
// kept too, and the several t runs of a formatted text are joined into one string.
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
      // The size is added before the move, which leaves current_ without its text.
      bytes_ += current_.size();
      strings.push_back(std::move(current_));
      current_.clear();
      if (strings.size() > kSheetMaxCells || bytes_ > kSheetMaxTextBytes)
        error = "il file ha troppo testo per un elenco di classe.";
    }
  }
  void Text(std::string_view text) override {
    if (in_text_) current_.append(text);
  }
  // ParseXmlEntry asks this between pieces and returns no message for such a stop, so
  // ReadXlsxSheet tests `error` itself.
  bool Done() const override { return !error.empty(); }

 private:
  std::string current_;
  std::size_t bytes_ = 0;
  bool in_item_ = false, in_text_ = false;
  int in_phonetic_ = 0;
};

// Turns the cell formats into a list of flags that a cell's s attribute indexes. The numFmt codes
// come before cellXfs in the part, so they are already in codes_ when an xf needs them.
class StylesHandler : public XmlHandler {
 public:
  std::vector<bool> date_styles;  // for each cell format, whether it shows a date

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "numFmt") {
      const char* id = attributes.Get("numFmtId");
      const char* code = attributes.Get("formatCode");
      if (id != nullptr && code != nullptr && codes_.size() < 4096) codes_[std::atoi(id)] = code;
    } else if (name == "cellXfs") {
      in_cell_formats_ = true;
    } else if (name == "xf" && in_cell_formats_ && date_styles.size() < 65536) {
      const char* id = attributes.Get("numFmtId");
      const int format = id ? std::atoi(id) : 0;
      const auto code = codes_.find(format);
      // Built-in formats have no numFmt of their own, so IsDateFormat gets the number along with a
      // code that may be empty.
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
  // Letters are digits of base 26 that start at 1: for "BC12", B gives 2, C gives 2 * 26 + 3 = 55,
  // and taking 1 away gives 54. The digits end the loop.
  long column = 0;
  bool letters = false;
  for (const char* c = reference; *c != '\0'; ++c) {
    if (*c >= 'A' && *c <= 'Z') {
      column = column * 26 + (*c - 'A' + 1);
      letters = true;
      // Stops above 1048576, long before a long run of letters could overflow the number.
      if (column > 1 << 20) return -1;
    } else {
      break;
    }
  }
  return letters ? column - 1 : -1;
}

// Follows the rows and cells of the sheet, gathers each cell's raw text, and at the cell's end
// gives the builder the text to show. It keeps references to the strings and the date flags, which
// must outlive it.
class SheetHandler : public XmlHandler {
 public:
  SheetHandler(const std::vector<std::string>& strings, const std::vector<bool>& date_styles, bool date1904)
      : strings_(strings), date_styles_(date_styles), date1904_(date1904) {}

  SheetBuilder builder;

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "row") {
      const char* r = attributes.Get("r");
      const long number = r ? std::atol(r) : 0;
      line_ = number > static_cast<long>(line_) ? static_cast<std::size_t>(number) : line_ + 1;
      // One before the first column, so that a first cell without a reference lands in column 0.
      column_ = -1;
    } else if (name == "c") {
      const char* r = attributes.Get("r");
      const long column = r ? ColumnOfReference(r) : -1;
      // The same rule as for rows: a reference that is missing, unreadable or not beyond the last
      // column gives the next one.
      column_ = column > column_ ? column : column_ + 1;
      const char* type = attributes.Get("t");
      // A cell without a type is a number, as the format defines.
      type_ = type ? type : "n";
      const char* style = attributes.Get("s");
      style_ = style ? std::atoi(style) : 0;
      value_.clear();
      in_cell_ = true;
    } else if (in_cell_ && (name == "v" || name == "t")) {
      // A v element holds a number, an index or a formula's result; a t element holds the text of
      // an inline string.
      in_value_ = true;
    } else if (name == "rPh") {
      in_value_ = false;
    }
  }

  void End(std::string_view name) override {
    if (name == "v" || name == "t") {
      in_value_ = false;
    } else if (name == "c" && in_cell_) {
      in_cell_ = false;
      if (line_ == 0) line_ = 1;
      // When the builder refuses a cell the parse stops through Done(), and the reason is read
      // afterwards from builder.error().
      if (!builder.Cell(line_, static_cast<std::size_t>(column_), Shown())) stopped_ = true;
    }
  }

  void Text(std::string_view text) override {
    if (in_value_ && value_.size() < kSheetMaxTextBytes) value_.append(text);
  }
  bool Done() const override { return stopped_; }

 private:
  // Runs at the cell's end, since expat may deliver one value in several pieces.
  std::string Shown() const {
    if (type_ == "s") {
      const long index = std::atol(value_.c_str());
      // An index outside the shared strings shows an empty cell.
      return index >= 0 && static_cast<std::size_t>(index) < strings_.size() ? strings_[static_cast<std::size_t>(index)]
                                                                              : std::string();
    }
    if (type_ == "b") return value_ == "1" ? "VERO" : value_.empty() ? "" : "FALSO";
    if (type_ == "d") return IsoDateText(value_);
    if (type_ != "n" || value_.empty()) return value_;  // inline strings, formulas' strings, errors
    double number = 0;
    const auto [end, problem] = std::from_chars(value_.data(), value_.data() + value_.size(), number);
    // The whole value must be a number: "12abc" is shown as it stands, not cut to 12.
    if (problem != std::errc() || end != value_.data() + value_.size()) return value_;
    // A style outside the list, or a workbook without styles, makes the cell a plain number.
    const bool date = style_ >= 0 && static_cast<std::size_t>(style_) < date_styles_.size() &&
                      date_styles_[static_cast<std::size_t>(style_)];
    if (date) {
      std::string shown = SerialDateText(number, date1904_);
      // When the serial number gives no date text, the cell falls through to the plain number.
      if (!shown.empty()) return shown;
    }
    return NumberText(number);
  }

  const std::vector<std::string>& strings_;
  const std::vector<bool>& date_styles_;
  bool date1904_;
  std::size_t line_ = 0;
  long column_ = -1;
  std::string type_ = "n";
  int style_ = 0;
  std::string value_;
  bool in_cell_ = false, in_value_ = false, stopped_ = false;
};

}  // namespace

// Reads the parts in the order they depend on each other: sheet list, relations, strings and
// styles, then the sheet, whose cells need both of the latter. The first failure returns with its
// message and no rows.
SheetRows ReadXlsxSheet(const ZipArchive& archive, std::string_view sheet) {
  SheetRows result;
  WorkbookHandler workbook;
  if (result.error = ParseXmlEntry(archive, "xl/workbook.xml", workbook); !result.error.empty()) return result;
  RelationsHandler relations;
  if (result.error = ParseXmlEntry(archive, "xl/_rels/workbook.xml.rels", relations); !result.error.empty())
    return result;
  std::vector<std::string> names;
  // The names keep the order of workbook.sheets, so the chosen index serves both lists.
  for (const WorkbookSheet& s : workbook.sheets) names.push_back(s.name);
  const int chosen = ChooseSheet(names, sheet, result.error);
  if (chosen < 0) return result;
  const auto target = relations.targets.find(workbook.sheets[static_cast<std::size_t>(chosen)].relation);
  if (target == relations.targets.end()) {
    result.error = "il foglio " + Quoted(names[static_cast<std::size_t>(chosen)]) + " manca nel file.";
    return result;
  }
  SharedStringsHandler strings;
  const std::string strings_part =
      relations.shared_strings.empty() ? std::string("xl/sharedStrings.xml") : relations.shared_strings;
  // A workbook may have no shared strings; the list then stays empty. A part that is present but
  // unreadable is an error.
  if (archive.Has(strings_part)) {
    if (result.error = ParseXmlEntry(archive, strings_part, strings); !result.error.empty()) return result;
    if (!strings.error.empty()) {
      result.error = strings.error;
      return result;
    }
  }
  StylesHandler styles;
  if (archive.Has("xl/styles.xml")) {
    if (result.error = ParseXmlEntry(archive, "xl/styles.xml", styles); !result.error.empty()) return result;
  }
  SheetHandler handler(strings.strings, styles.date_styles, workbook.date1904);
  result.error = ParseXmlEntry(archive, target->second, handler);
  // A stop asked by the builder is no parse error, so its message is fetched here, before the rows
  // are taken.
  if (result.error.empty()) result.error = handler.builder.error();
  if (result.error.empty()) result.rows = handler.builder.TakeRows();
  return result;
}

}  // namespace giudizio
