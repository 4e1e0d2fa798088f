// The terminal front-end's own output: frames as the fewest bytes.
#include "frontends/terminal/output/frame_writer.h"

#include <algorithm>
#include <utility>

namespace giudizio {
namespace {

// Turns the difference between the screen as last shown and the next frame into terminal bytes.
// Write goes through the cells row by row, skips those that already look right, and for each other
// cell runs MoveTo, SetLook and Emit in that order, sometimes followed by a repeat. These steps
// share one tracked state: the shown cells, the cursor, the colours and attributes, and the
// character set. When other output touches the terminal, the caller has to report it through
// Cleared, Forget, LoseState or Release, or later frames build on a stale picture.
constexpr std::string_view kEscape = "\x1b[";

// Where the select-graphic-rendition sequence that ends `piece` starts
// (ESC [ digits and semicolons m), or npos.
std::size_t TrailingSgr(std::string_view piece) {
  if (piece.size() < 3 || piece.back() != 'm') return std::string_view::npos;
  // Searching from the back allows other bytes before the last sequence: for ESC ( B ESC [ m the
  // result is 3.
  const std::size_t start = piece.rfind(kEscape);
  if (start == std::string_view::npos) return start;
  for (std::size_t i = start + 2; i + 1 < piece.size(); ++i) {
    const char c = piece[i];
    if ((c < '0' || c > '9') && c != ';') return std::string_view::npos;
  }
  return start;
}

// Appends the pieces, joining neighbouring SGR sequences into one
// (ESC[0m ESC[33m ESC[44m as ESC[0;33;44m).
void AppendMerged(const std::string_view* pieces, std::size_t count, std::string& out) {
  std::string params;
  // Tells an empty parameter list that must still go out as ESC [ m from having no sequence at
  // all.
  bool pending = false;
  auto flush = [&] {
    if (!pending) return;
    out += kEscape;
    out += params;
    out += 'm';
    pending = false;
  };
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view piece = pieces[k];
    const std::size_t sgr = TrailingSgr(piece);
    if (sgr == std::string_view::npos) {
      // Other bytes must keep their place in the order, so the waiting sequence goes out before
      // them.
      flush();
      out += piece;
      continue;
    }
    const std::string_view these = piece.substr(sgr + 2, piece.size() - sgr - 3);
    if (sgr == 0 && pending) {
      // An empty list means 0 and is spelled out once joined: ESC [ m and ESC [ 1 m become ESC [
      // 0;1 m.
      if (params.empty()) params = "0";
      params += ';';
      params += these.empty() ? std::string_view("0") : these;
      continue;
    }
    flush();
    // A piece with bytes before its sequence cannot join what came earlier, but its sequence can
    // still take in the pieces after it.
    out += piece.substr(0, sgr);
    params.assign(these);
    pending = true;
  }
  flush();
}

}  // namespace

// Bytes past the fourth are dropped. The places after the glyph's bytes stay zero, so SameLook can
// compare whole arrays.
PaintCell GlyphCell(std::string_view bytes, bool acs) {
  PaintCell cell;
  cell.length = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), cell.glyph.size()));
  std::copy_n(bytes.begin(), cell.length, cell.glyph.begin());
  cell.acs = acs;
  return cell;
}

bool SameLook(const PaintCell& a, const PaintCell& b) {
  if (a.glyph != b.glyph || a.length != b.length || a.acs != b.acs || a.background != b.background ||
      a.reverse != b.reverse)
    return false;
  // A reversed blank fills the cell with its foreground, so there the colour counts after all.
  // Testing a alone is enough, as glyph, length and character set are equal by now.
  if (a.IsBlank() && !a.reverse) return true;
  return a.foreground == b.foreground && a.bold == b.bold;
}

TerminalControls AnsiControls(int colours, bool repeat) {
  TerminalControls c;
  if (repeat) {
    c.repeat.emplace_back();
    for (int n = 1; n < TerminalControls::kColumns; ++n) c.repeat.push_back("\x1b[" + std::to_string(n) + "b");
  }
  // Indices count from 0 and the terminal from 1: row 2, column 5 is entry 165 and reads ESC [ 3;6
  // H.
  for (int row = 0; row < TerminalControls::kRows; ++row)
    for (int column = 0; column < TerminalControls::kColumns; ++column)
      c.move_to.push_back("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
  c.move_to[0] = "\x1b[H";
  for (int column = 0; column < TerminalControls::kColumns; ++column)
    c.to_column.push_back("\x1b[" + std::to_string(column + 1) + "G");
  c.right.emplace_back();
  c.right.emplace_back("\x1b[C");
  for (int n = 2; n < TerminalControls::kColumns; ++n) c.right.push_back("\x1b[" + std::to_string(n) + "C");
  c.carriage_return = "\r";
  for (int n = 0; n < 16 && n < colours; ++n) {
    const std::string digit = std::to_string(n % 8);
    // Colour 12 has the digit 4, which gives ESC [ 94 m here and ESC [ 104 m below. Entries from
    // `colours` upward stay empty.
    c.foreground[static_cast<std::size_t>(n)] = (n < 8 ? "\x1b[3" : "\x1b[9") + digit + "m";
    c.background[static_cast<std::size_t>(n)] = (n < 8 ? "\x1b[4" : "\x1b[10") + digit + "m";
  }
  c.reset = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.reverse = "\x1b[7m";
  c.enter_acs = "\x1b(0";
  c.exit_acs = "\x1b(B";
  return c;
}

FrameWriter::FrameWriter(TerminalControls controls) : controls_(std::move(controls)) {
  // Short tables are padded with empty strings, so every index within the screen is valid. An
  // empty repeat table stays empty, which is how Repeats knows there is no repeating.
  controls_.move_to.resize(kCells);
  controls_.to_column.resize(kColumns);
  controls_.right.resize(kColumns);
  if (!controls_.repeat.empty()) controls_.repeat.resize(kColumns);
  reset_exits_acs_ = !controls_.exit_acs.empty() && controls_.reset.find(controls_.exit_acs) != std::string::npos;
}

void FrameWriter::Write(const Frame& frame, std::string& out, std::array<bool, kCells>* written) {
  written_ = written;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const auto i = static_cast<std::size_t>(row * kColumns + column);
      if (known_[i] && SameLook(shown_[i], frame[i])) continue;
      if (protect_last_cell_ && i == kCells - 1) continue;
      // MoveTo comes before SetLook because it may redraw the cells in between with the attributes
      // still in force. It also marks those cells through written_.
      MoveTo(row, column, out);
      SetLook(frame[i], out);
      const int more = Repeats(frame, row, column);
      Emit(frame[i], row, column, out);
      if (written != nullptr) (*written)[i] = true;
      if (more == 0) continue;
      // The repeat applies to the glyph just written, so nothing may come between Emit and this.
      out += controls_.repeat[static_cast<std::size_t>(more)];
      for (int k = 1; k <= more; ++k) {
        shown_[i + static_cast<std::size_t>(k)] = frame[i + static_cast<std::size_t>(k)];
        known_[i + static_cast<std::size_t>(k)] = true;
        if (written != nullptr) (*written)[i + static_cast<std::size_t>(k)] = true;
      }
      // With more = 5 at column 10, cells 11 to 15 are done: the loop goes on at 16, where the
      // cursor now stands.
      column += more;
      if (column + 1 < kColumns) {
        column_ = column + 1;
      } else {
        row_ = column_ = -1;
      }
    }
  }
  written_ = nullptr;
}

// The run may cross cells that are already right, but it ends at the last changed one, so an
// unchanged tail is not sent again.
int FrameWriter::Repeats(const Frame& frame, int row, int column) const {
  if (controls_.repeat.empty()) return 0;
  const auto first = static_cast<std::size_t>(row * kColumns + column);
  int last = column;  // the last cell of the run that changed
  for (int k = column + 1; k < kColumns; ++k) {
    const auto i = static_cast<std::size_t>(row * kColumns + k);
    if ((protect_last_cell_ && i == kCells - 1) || !SameLook(frame[i], frame[first])) break;
    if (!known_[i] || !SameLook(shown_[i], frame[i])) last = k;
  }
  const int more = last - column;
  if (more == 0) return 0;
  const std::string& repeat = controls_.repeat[static_cast<std::size_t>(more)];
  // ESC [ 5 b takes 4 bytes and beats five one-byte glyphs; ESC [ 4 b only ties with four, so
  // those are written out.
  return !repeat.empty() && repeat.size() < static_cast<std::size_t>(more) * frame[first].length ? more : 0;
}

// Every cell now counts as known, so the next Write sends only those that look different from
// `blank`.
void FrameWriter::Cleared(const PaintCell& blank) {
  shown_.fill(blank);
  known_.fill(true);
  LoseState();
}

// Drops only the cells; the tracked cursor and attributes stay, and LoseState is what drops those.
void FrameWriter::Forget() { known_.fill(false); }

// The colour fields may keep old values: with attributes_known_ false, SetLook starts with a reset
// that sets them anew, and MoveTo falls back to the absolute move.
void FrameWriter::LoseState() {
  row_ = column_ = -1;
  attributes_known_ = false;
  acs_ = Tri::kUnknown;
}

void FrameWriter::Release(std::string& out) {
  if (attributes_known_ && (foreground_ >= 0 || background_ >= 0 || bold_ || reverse_)) {
    out += controls_.reset;
    // Where the reset also leaves the line-drawing set, this keeps exit_acs from being sent a
    // second time.
    if (reset_exits_acs_) acs_ = Tri::kNo;
  }
  if (acs_ == Tri::kYes) out += controls_.exit_acs;
  LoseState();
}

// Tells MoveTo whether a shown cell can be written again without any attribute change. An unknown
// character set matches neither kind of cell.
bool FrameWriter::DrawsAsIs(const PaintCell& cell) const {
  if (!attributes_known_ || acs_ != (cell.acs ? Tri::kYes : Tri::kNo)) return false;
  if (cell.background != background_ || cell.reverse != reverse_) return false;
  if (cell.IsBlank() && !cell.reverse) return true;
  return cell.foreground == foreground_ && cell.bold == bold_;
}

// Starts from the absolute move, which works from anywhere, and replaces it only by a non-empty,
// shorter form. The other forms depend on the cursor being in the same row.
void FrameWriter::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  const std::string* best = &controls_.move_to[static_cast<std::size_t>(row * kColumns + column)];
  auto consider = [&best](const std::string& other) {
    if (!other.empty() && other.size() < best->size()) best = &other;
  };
  if (row == row_ && column_ >= 0) {
    if (column == 0) consider(controls_.carriage_return);
    consider(controls_.to_column[static_cast<std::size_t>(column)]);
    if (column > column_) {
      consider(controls_.right[static_cast<std::size_t>(column - column_)]);
      // Writing the cells between again may be shorter than any move.
      std::size_t gap = 0;
      bool drawable = true;
      for (int k = column_; k < column && drawable; ++k) {
        const auto i = static_cast<std::size_t>(row * kColumns + k);
        drawable = known_[i] && DrawsAsIs(shown_[i]);
        gap += shown_[i].length;
      }
      // From column 10 to 12, two ASCII cells cost 2 bytes against 4 for ESC [ 2 C, so the glyphs
      // themselves move the cursor.
      if (drawable && gap <= best->size()) {
        for (int k = column_; k < column; ++k) {
          const auto i = static_cast<std::size_t>(row * kColumns + k);
          out.append(shown_[i].glyph.data(), shown_[i].length);
          if (written_ != nullptr) (*written_)[i] = true;
        }
        column_ = column;
        return;
      }
    }
  }
  out += *best;
  row_ = row;
  column_ = column;
}

void FrameWriter::SetLook(const PaintCell& cell, std::string& out) {
  // A blank shows only its background: its foreground and boldness stay as they are.
  const bool plain = cell.IsBlank() && !cell.reverse;
  std::array<std::string_view, 6> pieces;
  std::size_t count = 0;
  // Bold, reverse and a set colour can only be turned off by a reset, which clears everything; the
  // steps below then add back what the cell needs. Going from bold colour 1 on 4 to plain 3 on the
  // default background gives ESC ( B ESC [ 0;33 m with the ANSI controls.
  bool reset = !attributes_known_ || (reverse_ && !cell.reverse) || (background_ >= 0 && cell.background < 0);
  if (!plain) reset = reset || (bold_ && !cell.bold) || (foreground_ >= 0 && cell.foreground < 0);
  if (reset) {
    pieces[count++] = controls_.reset;
    foreground_ = background_ = -1;
    bold_ = reverse_ = false;
    attributes_known_ = true;
    acs_ = reset_exits_acs_ ? Tri::kNo : Tri::kUnknown;
  }
  if (!plain && cell.bold && !bold_) {
    pieces[count++] = controls_.bold;
    bold_ = true;
  }
  if (cell.reverse && !reverse_) {
    pieces[count++] = controls_.reverse;
    reverse_ = true;
  }
  if (!plain && cell.foreground >= 0 && cell.foreground != foreground_) {
    pieces[count++] = controls_.foreground[static_cast<std::size_t>(cell.foreground & 15)];
    foreground_ = cell.foreground;
  }
  if (cell.background >= 0 && cell.background != background_) {
    pieces[count++] = controls_.background[static_cast<std::size_t>(cell.background & 15)];
    background_ = cell.background;
  }
  // The character set comes last because a reset may leave the line-drawing set. After a reset
  // that does not, the state is unknown and the switch is always sent.
  const Tri acs = cell.acs ? Tri::kYes : Tri::kNo;
  if (acs_ != acs) {
    pieces[count++] = cell.acs ? controls_.enter_acs : controls_.exit_acs;
    acs_ = acs;
  }
  AppendMerged(pieces.data(), count, out);
}

// Records the glyph and the cursor's step to the right, so that a changed neighbour needs no move.
void FrameWriter::Emit(const PaintCell& cell, int row, int column, std::string& out) {
  out.append(cell.glyph.data(), cell.length);
  const auto i = static_cast<std::size_t>(row * kColumns + column);
  shown_[i] = cell;
  known_[i] = true;
  // After the last column the cursor waits to wrap: its place is not trusted.
  if (column + 1 < kColumns) {
    row_ = row;
    column_ = column + 1;
  } else {
    row_ = column_ = -1;
  }
}

}  // namespace giudizio
