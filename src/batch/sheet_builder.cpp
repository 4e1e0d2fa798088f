// Cells into rows, within bounds.
#include "batch/sheet_builder.h"

#include "batch/quoted.h"
#include "batch/roster.h"
#include "batch/roster_rows.h"

namespace giudizio {

// Gathers a sheet's cells into rows and works out which sheet a request means. Cell opens a row at
// the first cell that holds text, pads the columns passed over, and keeps running totals so that
// an oversized sheet stops at once with a message in error_. ChooseSheet works apart from it, on
// the sheets' names alone.
bool SheetBuilder::Cell(std::size_t line, std::size_t column, std::string text) {
  if (text.empty()) return true;
  if (column >= kSheetMaxColumns) {
    error_ = "il foglio ha più di " + std::to_string(kSheetMaxColumns) + " colonne: non è un elenco di classe.";
    return false;
  }
  if (rows_.empty() || rows_.back().line != line) {
    if (!rows_.empty() && line < rows_.back().line) {
      error_ = "le righe del foglio non sono in ordine (riga " + std::to_string(line) + ").";
      return false;
    }
    if (!rows_.empty()) rows_.back().cells.shrink_to_fit();
    if (rows_.size() == kSheetMaxRows) {
      error_ = RosterTooLongMessage();
      return false;
    }
    rows_.push_back(RosterRow{line, {}, {}});
  }
  std::vector<std::string>& cells = rows_.back().cells;
  if (column < cells.size()) return true;  // a cell given twice keeps its first value
  // Gaps count as cells too, and are counted before the resize makes them: with 2 cells held,
  // column 5 adds 4 and leaves 6.
  cells_ += column + 1 - cells.size();
  text_bytes_ += text.size();
  if (cells_ > kSheetMaxCells || text_bytes_ > kSheetMaxTextBytes) {
    error_ = "il foglio è troppo grande per un elenco di classe.";
    return false;
  }
  cells.resize(column);
  cells.push_back(std::move(text));
  return true;
}

}  // namespace giudizio

namespace giudizio {

namespace {

// Folds A to Z only; accented letters are compared byte by byte, so «È» and «è» differ.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    auto small = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (small(a[k]) != small(b[k])) return false;
  }
  return true;
}

}  // namespace

int ChooseSheet(const std::vector<std::string>& names, std::string_view wanted, std::string& error) {
  if (names.empty()) {
    error = "il file non ha nessun foglio.";
    return -1;
  }
  if (wanted.empty()) return 0;
  // An exact name comes before the other readings, so a sheet called «2» is found before the
  // second sheet is.
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == wanted) return static_cast<int>(k);
  for (std::size_t k = 0; k < names.size(); ++k)
    if (SameIgnoringAsciiCase(names[k], wanted)) return static_cast<int>(k);
  if (wanted.find_first_not_of("0123456789") == std::string_view::npos && wanted.size() <= 6) {
    // At most six digits, and at least one since an empty `wanted` has already returned, so stoul
    // can neither overflow nor throw.
    const std::size_t number = std::stoul(std::string(wanted));
    if (number >= 1 && number <= names.size()) return static_cast<int>(number - 1);
  }
  error = "il foglio " + Quoted(wanted) + " non c'è; i fogli del file sono: ";
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) error += ", ";
    error += std::to_string(k + 1) + " " + Quoted(names[k]);
  }
  error += ".";
  return -1;
}

}  // namespace giudizio
