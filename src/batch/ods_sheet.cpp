// OpenDocument spreadsheets: content.xml holds every sheet, with repeated
// rows and cells written once and a count.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/cell_text.h"
#include "batch/sheet_builder.h"
#include "batch/sheet_parts.h"

namespace giudizio {

namespace {

// Reads one sheet of an OpenDocument content part in passes over its XML. Next of Ods hands out
// the handler for each pass: with a sheet name, first SheetNamesHandler to find its index, then
// SheetHandler; without one, SheetHandler for the first sheet. Each pass must be run before Next
// is called again, and Result comes after the last. SheetHandler gathers a cell's text, then a
// row's cells, and gives them to its SheetBuilder at the row's end. Repeats go through Count,
// which takes a missing or bad number as 1 and caps it at 2^20.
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
  SheetHandler(std::size_t chosen, NumberReader number) : chosen_(chosen), number_(number) {}

  SheetBuilder builder;

  void Start(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "table") {
      ++depth_;
      // Sheets count from 0 and only at the outer level; a table nested in a cell raises depth_,
      // which makes its rows and cells ignored.
      if (depth_ == 1) active_ = tables_++ == chosen_;
      return;
    }
    if (!active_ || depth_ != 1) return;
    if (name == "table-row") {
      row_repeat_ = Count(attributes, "number-rows-repeated");
      // A row hidden by hand ("collapse") or by a filter.
      const char* visibility = attributes.Get("visibility");
      row_hidden_ = visibility != nullptr && std::string_view(visibility) != "visible";
      row_.clear();
      column_ = 0;
    } else if (name == "table-cell" || name == "covered-table-cell") {
      // A cell covered by a merge still takes up its columns, so that the cells after it keep
      // theirs.
      cell_repeat_ = Count(attributes, "number-columns-repeated");
      auto get = [&](std::string_view attribute) {
        const char* value = attributes.Get(attribute);
        return std::string(value ? value : "");
      };
      type_ = get("value-type");
      value_ = type_ == "date" ? get("date-value") : type_ == "boolean" ? get("boolean-value") : get("value");
      text_.clear();
      paragraphs_ = 0;
      in_cell_ = true;
    } else if (!in_cell_) {
      return;
    } else if (name == "annotation") {
      // A note inside a cell has paragraphs of its own; this count keeps them out of the cell's
      // text.
      ++in_annotation_;
    } else if (in_annotation_ > 0) {
      return;
    } else if (name == "p" || name == "h") {
      if (paragraphs_++ > 0) Append("\n");
      in_paragraph_ = true;
    } else if (name == "s") {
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
      // Empty cells are not stored but still move column_: after a filled column 0, an empty cell
      // repeated 3 times takes it from 1 to 4. So the long empty tail of a row costs nothing.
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
      for (std::size_t r = 0; r < row_repeat_ && !row_.empty() && !done_; ++r) {
        for (const auto& [column, text] : row_)
          if (!builder.Cell(line_ + r, column, text)) Stop();
        if (row_hidden_) builder.Hidden(line_ + r);
      }
      line_ += row_repeat_;
    }
  }

  void Text(std::string_view text) override {
    if (in_cell_ && in_paragraph_ && in_annotation_ == 0) Append(text);
  }

  bool Done() const override { return done_; }

 private:
  void Append(std::string_view text) {
    if (text_.size() < kSheetMaxTextBytes) text_.append(text);
  }
  void Stop() {
    // A column just past the last makes the builder refuse the cell and set its error; an error
    // already there is kept.
    if (builder.error().empty()) builder.Cell(line_, kSheetMaxColumns, "x");  // records the limit's message
    done_ = true;
  }

  std::string Shown() const {
    if (type_ == "date") return IsoDateText(value_);
    if (type_ == "boolean") return value_ == "true" ? "VERO" : "FALSO";
    if (type_ == "float") {
      double number = 0;
      // The stored value wins over the shown text, which may be rounded; if it cannot be read as a
      // number, the shown text is used.
      if (ReadSheetNumber(value_, number_, number)) return NumberText(number);
    }
    return text_;  // text, and the shown form of percentages, currencies and times
  }

  std::size_t chosen_;
  NumberReader number_;
  std::size_t tables_ = 0;
  int depth_ = 0;
  bool active_ = false, done_ = false;
  std::size_t line_ = 1, column_ = 0;
  std::size_t row_repeat_ = 1, cell_repeat_ = 1;
  std::vector<std::pair<std::size_t, std::string>> row_;
  std::string type_, value_, text_;
  int paragraphs_ = 0, in_annotation_ = 0;
  bool in_cell_ = false, in_paragraph_ = false, row_hidden_ = false;
};

class Ods : public SheetParts {
 public:
  Ods(std::string content_part, std::string_view sheet, NumberReader number)
      : content_(std::move(content_part)), sheet_(sheet), number_(number) {}

  bool Next(std::string& name, XmlHandler*& handler, std::string& error) override {
    name = content_;
    if (step_ == 0 && !sheet_.empty()) {
      // A sheet asked for by name: the names first, in a pass of their own.
      step_ = 1;
      handler = &names_;
      return true;
    }
    if (step_ > 1) return false;
    std::size_t chosen = 0;
    if (step_ == 1) {
      // A negative index leaves sheet_handler_ null, so Result gives no rows; the reason is passed
      // on in error.
      const int index = ChooseSheet(names_.names, sheet_, error);
      if (index < 0) return false;
      chosen = static_cast<std::size_t>(index);
    }
    step_ = 2;
    sheet_handler_ = std::make_unique<SheetHandler>(chosen, number_);
    handler = sheet_handler_.get();
    return true;
  }

  SheetRows Result() override {
    SheetRows result;
    if (!sheet_handler_) return result;
    result.error = sheet_handler_->builder.error();
    // Rows are handed over only when there is no error, so a sheet that breaks a limit is not
    // returned in part.
    if (result.error.empty()) {
      result.rows = sheet_handler_->builder.TakeRows();
      result.hidden_lines = sheet_handler_->builder.TakeHidden();
    }
    return result;
  }

 private:
  std::string content_, sheet_;
  NumberReader number_;
  // 0 before the first pass, 1 once the names pass is handed out, 2 once the sheet's own is.
  int step_ = 0;
  SheetNamesHandler names_;
  std::unique_ptr<SheetHandler> sheet_handler_;
};

}  // namespace

std::unique_ptr<SheetParts> OdsParts(std::string content_part, std::string_view sheet, NumberReader number) {
  return std::make_unique<Ods>(std::move(content_part), sheet, number);
}

}  // namespace giudizio
