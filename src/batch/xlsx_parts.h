// The XML parts of the class's .xlsx spreadsheet, the same on the command
// line and in the page: one sheet, "Giudizi", with a bold header row that
// stays in view and is printed at the top of every page, the roster's own
// columns (numbers and dates as numbers and dates) and the judgment columns
// in wrapped cells, each row as tall as its tallest cell, printed one page
// wide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

// The fixed parts, each named by its path in the zip.
struct XlsxPart {
  std::string_view path, xml;
};
// Every part but the sheet, in the order they go into the zip.
const std::vector<XlsxPart>& XlsxFixedParts();
inline constexpr std::string_view kXlsxSheetPath = "xl/worksheets/sheet1.xml";

// The most columns a sheet may have.
inline constexpr std::size_t kXlsxMaxColumns = 16384;

// How a column's cells are written.
enum class XlsxColumnKind {
  kRoster,  // the roster's own: a number or a date as one, the rest as text
  kPlain,   // a judgment's plain form, wrapped
  kPanel,   // a judgment's panel form, wrapped in a font of equal widths (its straight edges)
};
struct XlsxColumn {
  XlsxColumnKind kind;
  unsigned width;  // in characters
};

// A column as wide as its widest line, within `least` and `most`.
unsigned XlsxColumnWidth(std::size_t widest_line, unsigned least, unsigned most);
// The characters of the longest line of `utf8`.
std::size_t WidestLine(std::string_view utf8);

// The sheet's XML, made row by row.
class XlsxSheetXml {
 public:
  // `rows`: the rows the sheet will have, the header's among them.
  XlsxSheetXml(std::vector<XlsxColumn> columns, std::size_t rows);

  // Everything before the first row.
  void Begin(std::string& out);
  // The next cell of the row being made, in its column's form; the header
  // row's cells are bold text. An empty cell is left out.
  void Cell(std::string_view utf8);
  // The row made so far, as tall as its tallest cell (its lines, each
  // wrapped at the column's width, 15 points a line): Calc shows a row one
  // line high, whatever its wrapped cells hold, unless it is given a height.
  void EndRow(std::string& out);
  // Everything after the last row.
  void End(std::string& out);

 private:
  std::vector<XlsxColumn> columns_;
  std::size_t rows_;
  std::size_t row_ = 0;     // the row being made, from 0
  std::size_t column_ = 0;  // the next cell's
  std::size_t lines_ = 1;   // the row's tallest cell's
  std::string cells_;
  std::vector<std::string> names_;  // each column's letters
};

}  // namespace giudizio
