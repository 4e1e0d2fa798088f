/*
 * Builds byte strings that clear a terminal of a given size and write a short notice on it.
 * NoticeLines cuts the text to the size, and NoticeBytes puts the result after the output of
 * ClearBytes, cell by cell. Both byte builders take their colours from one helper that begins with
 * a reset, and both leave the last cell unwritten where writing it would scroll.
 */
#include "frontends/terminal/output/whole_terminal.h"

#include <algorithm>

namespace giudizio {
namespace {

// The attributes and colours of cell from a reset.
std::string Look(const TerminalControls& c, const PaintCell& cell) {
  // The reset comes first because it would undo whatever stood before it. A negative colour adds
  // nothing, which leaves the terminal's default.
  std::string out = c.reset;
  if (cell.bold) out += c.bold;
  if (cell.reverse) out += c.reverse;
  if (cell.foreground >= 0) out += c.foreground[static_cast<std::size_t>(cell.foreground & 15)];
  if (cell.background >= 0) out += c.background[static_cast<std::size_t>(cell.background & 15)];
  return out;
}

// Reverse counts because it shows on a blank even in the default colours; bold does not.
bool HasColours(const PaintCell& cell) { return cell.foreground >= 0 || cell.background >= 0 || cell.reverse; }

}  // namespace

std::string ClearBytes(const WholeTerminalControls& controls, int rows, int columns, const PaintCell& blank) {
  const TerminalControls& c = controls.looks;
  std::string out = c.reset + c.exit_acs + controls.clear;
  if (HasColours(blank) && rows > 0 && columns > 0) {
    out += Look(c, blank);
    if (controls.back_colour_erase && !controls.clear.empty()) {
      // This second clear runs with the blank's colours already set, so the erase fills with them.
      out += controls.clear;
    } else {
      for (int row = 0; row < rows; ++row) {
        out += controls.move_to(row, 0);
        // The bottom-right cell would scroll a terminal that wraps at once.
        const int count = row + 1 == rows && controls.wraps_early ? columns - 1 : columns;
        out.append(static_cast<std::size_t>(count), ' ');
      }
    }
    out += c.reset;
  }
  return out;
}

std::vector<std::u32string> NoticeLines(const std::u32string& text, int columns, int rows) {
  std::vector<std::u32string> lines;
  if (columns <= 0 || rows <= 0) return lines;
  std::u32string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(U' ', i);
    if (end == std::u32string::npos) end = text.size();
    std::u32string word = text.substr(i, end - i);
    i = end + 1;
    // Two spaces in a row give an empty word, which is skipped here.
    while (!word.empty()) {
      const auto width = static_cast<std::size_t>(columns);
      if (!line.empty() && line.size() + 1 + word.size() <= width) {
        line += U' ';
        line += word;
        word.clear();
      } else if (!line.empty()) {
        // The word is kept for the next pass: at 10 columns, "hello" and "world" need 5 + 1 + 5 =
        // 11, so "world" starts a new line.
        lines.push_back(line);
        line.clear();
      } else {
        // At 10 columns a word of 25 characters gives two full lines and leaves 5 characters in
        // line, which the next word may join.
        line = word.substr(0, std::min(word.size(), width));
        word.erase(0, line.size());
        if (!word.empty()) {
          lines.push_back(line);
          line.clear();
        }
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

std::string NoticeBytes(const WholeTerminalControls& controls, int rows, int columns, const PaintCell& blank,
                        const std::vector<std::u32string>& lines, const std::function<PaintCell(char32_t)>& paint) {
  const TerminalControls& c = controls.looks;
  std::string out = ClearBytes(controls, rows, columns, blank);
  for (std::size_t row = 0; row < lines.size() && static_cast<int>(row) < rows; ++row) {
    out += controls.move_to(static_cast<int>(row), 0);
    bool acs = false;
    std::string look;
    int column = 0;
    for (char32_t ch : lines[row]) {
      if (column >= columns) break;
      // The bottom-right cell would scroll a terminal that wraps at once.
      if (controls.wraps_early && static_cast<int>(row) + 1 == rows && column + 1 == columns) break;
      const PaintCell cell = paint(ch);
      if (const std::string wanted = Look(c, cell); wanted != look) {
        out += wanted;
        look = wanted;
        acs = false;  // the reset in the look ends the alternate set where it can
      }
      // Compared after the look, so a line piece that follows a change of colours enters the
      // alternate set again.
      if (cell.acs != acs) {
        out += cell.acs ? c.enter_acs : c.exit_acs;
        acs = cell.acs;
      }
      out.append(cell.glyph.data(), cell.length);
      ++column;
    }
    // The next row starts with acs false, so the set must be left before moving there.
    if (acs) out += c.exit_acs;
  }
  out += c.reset;
  return out;
}

}  // namespace giudizio
