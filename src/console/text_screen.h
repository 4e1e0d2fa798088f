// The 80 × 25 text screen as a model: a grid of CP437 cells with colours, the
// cursor with its pending wrap, and the rules of writing, line ends and the
// scroll of rows 1 to 24. Nothing here does I/O.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace giudizio {

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Storage only: 25 rows of 80 cells, rows and columns 1-based.
class CellGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  void Set(int row, int column, Cell cell) { cells_[Index(row, column)] = cell; }
  void FillRow(int row, Cell cell);
  void Fill(Cell cell);
  // Rows first..last move up by one; row last becomes `blank`.
  void ScrollUp(int first, int last, Cell blank);

  friend bool operator==(const CellGrid&, const CellGrid&) = default;

 private:
  static constexpr std::size_t Index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  std::array<Cell, kRows * kColumns> cells_{};
};

class TextScreen {
 public:
  static constexpr int kRows = CellGrid::kRows;
  static constexpr int kColumns = CellGrid::kColumns;
  static constexpr int kLastScrollRow = 24;  // row 25 lies outside the scroll area

  TextScreen() { Reset(); }

  // A fresh text screen: every cell blank, foreground 7, cursor at 1, 1.
  void Reset();
  void Clear();  // blank every cell and home the cursor; the colour stays
  void MoveCursor(int row, int column);  // clamped to the screen
  void SetForeground(int colour) { foreground_ = static_cast<std::uint8_t>(colour & 15); }
  void WriteText(std::string_view cp437);
  void WriteLine(std::string_view cp437);

  const CellGrid& Cells() const { return grid_; }
  const Cell& At(int row, int column) const { return grid_.At(row, column); }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  // True after a character landed in column 80: the cursor stands past the end
  // of the row until the next write.
  bool WrapPending() const { return wrap_pending_; }
  int Foreground() const { return foreground_; }

  // Bells rung by code 7 in written text since the last call.
  int TakeBells();
  // True once any write has put a cell on row 25 (the program never should).
  bool Row25Written() const { return row25_written_; }

  // What the writes did to the grid, in order, for a screen that mirrors the
  // character grid: the graphics screen draws each character with the font.
  // Nothing is recorded unless asked for.
  struct GridChange {
    enum class Kind : std::uint8_t { kPut, kScroll, kClear };
    Kind kind = Kind::kPut;
    int row = 0;  // kPut: the cell written
    int column = 0;
    std::uint8_t code = 0;
  };
  void RecordChanges(bool on) {
    recording_ = on;
    changes_.clear();
  }
  std::vector<GridChange> TakeChanges() { return std::exchange(changes_, {}); }

  // The screen as 25 lines of 80 UTF-8 characters, each ending in '\n'.
  std::string ToUtf8() const;
  // One row as UTF-8, trailing blanks kept.
  std::string RowUtf8(int row) const;
  // ToUtf8, then 25 lines of foreground colours as hex digits (a '.' for a
  // blank cell, whose colour cannot be seen), then the cursor.
  std::string Dump() const;

 private:
  // The only place that moves the cursor: it also clears the pending wrap.
  void SetCursor(int row, int column);
  void PutCharacter(std::uint8_t code);
  std::size_t PutRun(std::string_view text, std::size_t i);
  void Control(std::uint8_t code);
  void LineEnd();
  void Put(int row, int column, std::uint8_t code);

  CellGrid grid_;
  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;
  std::uint8_t foreground_ = 7;
  int bells_ = 0;
  bool row25_written_ = false;
  bool recording_ = false;
  std::vector<GridChange> changes_;
};

}  // namespace giudizio
