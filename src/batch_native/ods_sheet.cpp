// OpenDocument spreadsheets: content.xml holds every sheet, with repeated
// rows and cells written once and a count.
#include <charconv>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "batch/cell_text.h"
#include "batch_native/sheet_builder.h"
#include "batch_native/spreadsheet_parts.h"
#include "batch_native/xml_stream.h"

namespace giudizio {

namespace {

// Turns one sheet of content.xml into rows while the XML streams past. When a sheet is asked for,
// a first parse gathers the sheet names and ChooseSheet picks an index; a second parse then runs
// SheetHandler on that table. Within it, text gathers in the open cell, the cell's end adds it to
// the row, and the row's end hands the row to the builder, each repeated as often as its count
// says.
constexpr const char* kContent = "content.xml";

// A missing, zero, negative or non-numeric count is taken as 1, since the element itself stands
// for one.
std::size_t Count(const XmlAttributes& attributes, std::string_view name) {
  const char* value = attributes.Get(name);
  if (value == nullptr) return 1;
  const long count = std::atol(value);
  // A sheet has at most 2^20 rows and 2^14 columns; larger counts are no sheet.
  return count < 1 ? 1 : count > (1L << 20) ? (1u << 20) : static_cast<std::size_t>(count);
}

class SheetNamesHandler : public XmlHandler {
 public:
  std::vector<std::string> names;
  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name != "table" || names.size() >= 4096) return;
    const char* sheet_name = attributes.Get("name");
    names.emplace_back(sheet_name ? sheet_name : "");
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
};

class SheetHandler : public XmlHandler {
 public:
  explicit SheetHandler(std::size_t chosen) : chosen_(chosen) {}

  SheetBuilder builder;

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "table") {
      ++depth_;
      // Only outermost tables are counted against chosen_. A table nested in a cell just raises
      // depth_, and its rows and cells are skipped until it closes.
      if (depth_ == 1) active_ = tables_++ == chosen_;
      return;
    }
    if (!active_ || depth_ != 1) return;
    if (name == "table-row") {
      row_repeat_ = Count(attributes, "number-rows-repeated");
      row_.clear();
      column_ = 0;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      cell_repeat_ = Count(attributes, "number-columns-repeated");
      auto get = [&](std::string_view attribute) {
        const char* value = attributes.Get(attribute);
        return std::string(value ? value : "");
      };
      type_ = get("value-type");
      // Dates and booleans keep their machine-readable value in attributes of their own; the other
      // types use the plain one, which is empty for text.
      value_ = type_ == "date" ? get("date-value") : type_ == "boolean" ? get("boolean-value") : get("value");
      text_.clear();
      paragraphs_ = 0;
      in_cell_ = true;
    } else if (!in_cell_) {
      return;
    } else if (name == "annotation") {
      ++in_annotation_;
    } else if (in_annotation_ > 0) {
      return;
    } else if (name == "p" || name == "h") {
      // The break goes between paragraphs, not after each: "Rossi" and "Anna" in two paragraphs
      // give "Rossi\nAnna".
      if (paragraphs_++ > 0) Append("\n");
      in_paragraph_ = true;
    } else if (name == "s") {
      // A run of spaces is written as one element with a count, and the cap keeps a huge count
      // from filling the memory.
      Append(std::string(std::min<std::size_t>(Count(attributes, "c"), 1024), ' '));
    } else if (name == "tab") {
      Append("\t");
    } else if (name == "line-break") {
      Append("\n");
    }
  }

  void End(std::string_view name) override {
    if (name == "table") {
      if (depth_-- == 1 && active_) {
        active_ = false;
        done_ = true;
      }
      return;
    }
    if (!active_ || depth_ != 1) return;
    if (name == "annotation") {
      --in_annotation_;
    } else if (name == "p" || name == "h") {
      in_paragraph_ = false;
    } else if ((name == "table-cell" || name == "covered-table-cell") && in_cell_) {
      in_cell_ = false;
      std::string shown = Shown();
      // Empty cells are not stored but still move column_ on, so a long empty run at the end of a
      // row does not meet the column limit. A cell "A" repeated 3 times from column 0 fills
      // columns 0, 1 and 2, and the next cell starts at 3.
      if (!shown.empty()) {
        for (std::size_t k = 0; k < cell_repeat_ && !done_; ++k) {
          if (column_ + k >= kSheetMaxColumns) {
            Stop();
            break;
          }
          row_.emplace_back(column_ + k, shown);
        }
      }
      column_ += cell_repeat_;
    } else if (name == "table-row") {
      for (std::size_t r = 0; r < row_repeat_ && !row_.empty() && !done_; ++r)
        for (const auto& [column, text] : row_)
          if (!builder.Cell(line_ + r, column, text)) Stop();
      line_ += row_repeat_;
    }
  }

  void Text(std::string_view text) override {
    if (in_cell_ && in_paragraph_ && in_annotation_ == 0) Append(text);
  }

  bool Done() const override { return done_; }

 private:
  void Append(std::string_view text) {
    // The size is checked before the append: the piece that crosses the limit is kept whole and
    // later ones are dropped without an error.
    if (text_.size() < kSheetMaxTextBytes) text_.append(text);
  }
  void Stop() {
    if (builder.error().empty()) builder.Cell(line_, kSheetMaxColumns, "x");  // records the limit's message
    done_ = true;
  }

  std::string Shown() const {
    if (type_ == "date") return IsoDateText(value_);
    if (type_ == "boolean") return value_ == "true" ? "VERO" : "FALSO";
    if (type_ == "float") {
      // The number must take up the whole attribute: "12.5" is formatted by NumberText, while
      // "12,5" stops at the comma and falls back to the text the cell shows.
      double number = 0;
      const auto [end, problem] = std::from_chars(value_.data(), value_.data() + value_.size(), number);
      if (problem == std::errc() && end == value_.data() + value_.size()) return NumberText(number);
    }
    return text_;  // text, and the shown form of percentages, currencies and times
  }

  std::size_t chosen_;
  std::size_t tables_ = 0;
  int depth_ = 0;
  bool active_ = false, done_ = false;
  // Lines count from 1 and columns from 0, as they are passed to the builder.
  std::size_t line_ = 1, column_ = 0;
  std::size_t row_repeat_ = 1, cell_repeat_ = 1;
  std::vector<std::pair<std::size_t, std::string>> row_;
  std::string type_, value_, text_;
  int paragraphs_ = 0, in_annotation_ = 0;
  bool in_cell_ = false, in_paragraph_ = false;
};

}  // namespace

SheetRows ReadOdsSheet(const ZipArchive& archive, std::string_view sheet) {
  SheetRows result;
  std::size_t chosen = 0;
  if (!sheet.empty()) {
    SheetNamesHandler names;
    if (result.error = ParseXmlEntry(archive, kContent, names); !result.error.empty()) return result;
    const int index = ChooseSheet(names.names, sheet, result.error);
    if (index < 0) return result;
    chosen = static_cast<std::size_t>(index);
  }
  SheetHandler handler(chosen);
  result.error = ParseXmlEntry(archive, kContent, handler);
  // A parse error comes before the builder's own, and rows are handed over only when there is
  // neither.
  if (result.error.empty()) result.error = handler.builder.error();
  if (result.error.empty()) result.rows = handler.builder.TakeRows();
  return result;
}

}  // namespace giudizio
