// The writing rules of the text screen.
#include "console/text_screen.h"

#include <algorithm>

#include "console/cp437.h"

namespace giudizio {

void CellGrid::FillRow(int row, Cell cell) {
  for (int c = 1; c <= kColumns; ++c) Set(row, c, cell);
}

void CellGrid::Fill(Cell cell) { cells_.fill(cell); }

void CellGrid::ScrollUp(int first, int last, Cell blank) {
  for (int r = first; r < last; ++r)
    for (int c = 1; c <= kColumns; ++c) Set(r, c, At(r + 1, c));
  FillRow(last, blank);
}

void TextScreen::Reset() {
  foreground_ = 7;
  grid_.Fill(Cell{' ', foreground_, 0});
  SetCursor(1, 1);
  bells_ = 0;
  row25_written_ = false;
}

void TextScreen::Clear() {
  grid_.Fill(Cell{' ', foreground_, 0});
  if (recording_) changes_.push_back({GridChange::Kind::kClear});
  SetCursor(1, 1);
}

void TextScreen::MoveCursor(int row, int column) {
  SetCursor(std::clamp(row, 1, kRows), std::clamp(column, 1, kColumns));
}

void TextScreen::SetCursor(int row, int column) {
  // Every move of the cursor, by the program or by a write, ends the state
  // past column 80: only the next character would have wrapped.
  row_ = row;
  column_ = column;
  wrap_pending_ = false;
}

void TextScreen::Put(int row, int column, std::uint8_t code) {
  if (row == kRows) row25_written_ = true;
  grid_.Set(row, column, Cell{code, foreground_, 0});
  if (recording_) changes_.push_back({GridChange::Kind::kPut, row, column, code});
}

// Moves to column 1 of the next row; from row 24 (or the row below the scroll
// area) rows 1 to 24 scroll up instead and the cursor stays on row 24.
void TextScreen::LineEnd() {
  if (row_ >= kLastScrollRow) {
    grid_.ScrollUp(1, kLastScrollRow, Cell{' ', foreground_, 0});
    if (recording_) changes_.push_back({GridChange::Kind::kScroll});
    SetCursor(kLastScrollRow, 1);
  } else {
    SetCursor(row_ + 1, 1);
  }
}

void TextScreen::PutCharacter(std::uint8_t code) {
  if (wrap_pending_) LineEnd();
  Put(row_, column_, code);
  if (column_ == kColumns) {
    wrap_pending_ = true;
  } else {
    ++column_;
  }
}

void TextScreen::Control(std::uint8_t code) {
  switch (code) {
    case 7:  // bell
      ++bells_;
      break;
    case 9:  // tab: blanks up to the next stop of eight columns
      do PutCharacter(' ');
      while (!wrap_pending_ && (column_ - 1) % 8 != 0);
      break;
    case 10:  // line feed
    case 13:  // carriage return, which ends the line on this screen
      LineEnd();
      break;
    case 11:  // home
      SetCursor(1, 1);
      break;
    case 12:  // clear
      Clear();
      break;
    case 28:  // cursor right
      if (!wrap_pending_) SetCursor(row_, std::min(column_ + 1, kColumns));
      break;
    case 29:  // cursor left
      SetCursor(row_, std::max(column_ - 1, 1));
      break;
    case 30:  // cursor up
      SetCursor(std::max(row_ - 1, 1), column_);
      break;
    case 31:  // cursor down
      SetCursor(std::min(row_ + 1, kLastScrollRow), column_);
      break;
    default:
      break;
  }
}

namespace {
bool IsControl(std::uint8_t code) {
  return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}
}  // namespace

void TextScreen::WriteText(std::string_view cp437) {
  // A text longer than what is left of the row starts on the next row, unless
  // the cursor is already at column 1.
  const int left = wrap_pending_ ? 0 : kColumns - column_ + 1;
  if ((column_ != 1 || wrap_pending_) && static_cast<int>(cp437.size()) > left) LineEnd();
  std::size_t i = 0;
  while (i < cp437.size()) {
    const auto code = static_cast<std::uint8_t>(cp437[i]);
    if (IsControl(code)) {
      Control(code);
      ++i;
    } else if (wrap_pending_ || recording_ || row_ == kRows) {
      PutCharacter(code);
      ++i;
    } else {
      i = PutRun(cp437, i);
    }
  }
}

// Writes the plain characters from text[i] on that still fit on the row in
// one pass, exactly as PutCharacter would one by one; returns where it stopped.
std::size_t TextScreen::PutRun(std::string_view text, std::size_t i) {
  while (i < text.size() && column_ <= kColumns) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (IsControl(code)) break;
    grid_.Set(row_, column_, Cell{code, foreground_, 0});
    ++i;
    if (column_ == kColumns) {
      wrap_pending_ = true;
      break;
    }
    ++column_;
  }
  return i;
}

void TextScreen::WriteLine(std::string_view cp437) {
  WriteText(cp437);
  // After column 80 the cursor already stands past the row: the line end
  // takes it exactly one row down.
  LineEnd();
}

int TextScreen::TakeBells() {
  const int bells = bells_;
  bells_ = 0;
  return bells;
}

std::string TextScreen::RowUtf8(int row) const {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) {
    const std::uint8_t code = grid_.At(row, c).code;
    AppendUtf8(out, code == 0 ? U' ' : Cp437ToUnicode(code));
  }
  return out;
}

std::string TextScreen::ToUtf8() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += RowUtf8(r);
    out += '\n';
  }
  return out;
}

std::string TextScreen::Dump() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = ToUtf8();
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = grid_.At(r, c);
      const bool blank = (cell.code == ' ' || cell.code == 0) && cell.background == 0;
      out += blank ? '.' : kHex[cell.foreground & 15];
    }
    out += '\n';
  }
  out += "cursor " + std::to_string(row_) + "," + std::to_string(column_) + (wrap_pending_ ? " pending" : "") + "\n";
  return out;
}

}  // namespace giudizio
