// The bytes that bring the terminal from what it shows to the next frame.
// FrameWriter keeps a copy of the 80 × 25 cells the terminal shows and of its
// cursor, colours and attributes; for each run of changed cells it sends a
// cursor move only where the cursor is not already there (the cheapest of
// the terminal's forms), colours and attributes only where they differ, and
// the glyph's bytes, once for a run of the same cell where the terminal
// repeats it. Nothing is reset at the end of a frame: the state is
// tracked until the terminal is given back. Pure: capability strings in,
// bytes out; no terminal is touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

// One cell as the terminal is to show it.
struct PaintCell {
  std::array<char, 4> glyph{' '};  // the bytes that draw it (never a control byte)
  std::uint8_t length = 1;
  bool acs = false;              // drawn in the alternate (line-drawing) character set
  std::int8_t foreground = -1;   // the terminal's colour numbers; -1 for its default
  std::int8_t background = -1;
  bool bold = false;
  bool reverse = false;

  bool IsBlank() const { return length == 1 && glyph[0] == ' ' && !acs; }
  friend bool operator==(const PaintCell&, const PaintCell&) = default;
};

// A glyph's bytes as a cell (at most 4).
PaintCell GlyphCell(std::string_view bytes, bool acs = false);

// The terminal's control strings, already expanded for each argument. Empty
// where the terminal lacks one.
struct TerminalControls {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  std::vector<std::string> move_to;        // cup for row × kColumns + column
  std::vector<std::string> to_column;      // hpa for each column
  std::vector<std::string> right;          // cuf (or cuf1) by n columns, index n (0 unused)
  std::string carriage_return;             // cr
  std::array<std::string, 16> foreground;  // setaf for each colour
  std::array<std::string, 16> background;  // setab
  std::string reset;                       // sgr0: all attributes and colours off
  std::string bold;
  std::string reverse;
  std::string enter_acs;  // smacs, rmacs
  std::string exit_acs;
  // Written right after a glyph, repeats it n more times (REP, CSI n b),
  // index n (0 unused); empty where the terminal is not known to repeat any
  // character (many repeat only ASCII, or nothing).
  std::vector<std::string> repeat;
};

// Controls in the ANSI forms of xterm and its kin (for tests and benchmarks);
// with repeat, xterm's repeat too.
TerminalControls AnsiControls(int colours, bool repeat = false);

class FrameWriter {
 public:
  static constexpr int kRows = TerminalControls::kRows;
  static constexpr int kColumns = TerminalControls::kColumns;
  static constexpr std::size_t kCells = static_cast<std::size_t>(kRows * kColumns);
  using Frame = std::array<PaintCell, kCells>;

  explicit FrameWriter(TerminalControls controls);

  // Appends to out the bytes that show frame, and takes it as shown; marks
  // in written (when given) each cell whose glyph it wrote.
  void Write(const Frame& frame, std::string& out, std::array<bool, kCells>* written = nullptr);

  // The terminal was cleared to `blank` by other output; its cursor and
  // attributes are unknown.
  void Cleared(const PaintCell& blank);
  // Nothing is known of the terminal: the next frame paints every cell.
  void Forget();
  // Other output moved the cursor or changed attributes; the cells are intact.
  void LoseState();
  // Appends the bytes that turn every attribute and colour off (sgr0, and
  // rmacs where needed) before other output takes the terminal, and forgets
  // the state.
  void Release(std::string& out);

  // Writing the terminal's bottom-right cell would scroll it (auto margins
  // without the delayed wrap, on a terminal of exactly 80 × 25): skip it.
  void SetProtectLastCell(bool protect) { protect_last_cell_ = protect; }

 private:
  enum class Tri : std::uint8_t { kNo, kYes, kUnknown };

  void MoveTo(int row, int column, std::string& out);
  void SetLook(const PaintCell& cell, std::string& out);
  bool DrawsAsIs(const PaintCell& cell) const;  // with the current attributes, unchanged
  void Emit(const PaintCell& cell, int row, int column, std::string& out);
  // How many of the cells after column that look as frame's cell there
  // are drawn by repeating it: up to the last of them that changed, where
  // that is shorter than writing them.
  int Repeats(const Frame& frame, int row, int column) const;

  TerminalControls controls_;
  Frame shown_{};
  std::array<bool, kCells> known_{};
  bool protect_last_cell_ = false;
  std::array<bool, kCells>* written_ = nullptr;  // during Write: where it marks the cells written

  // The terminal's state; kUnknownColour where other output left it.
  static constexpr int kUnknownColour = -2;
  int row_ = -1;  // -1: the cursor's place is unknown
  int column_ = -1;
  int foreground_ = kUnknownColour;
  int background_ = kUnknownColour;
  bool bold_ = false;
  bool reverse_ = false;
  bool attributes_known_ = false;
  Tri acs_ = Tri::kUnknown;
  bool reset_exits_acs_ = false;
};

// Whether a and b look the same on the screen: a blank's foreground and
// boldness cannot be seen.
bool SameLook(const PaintCell& a, const PaintCell& b);

}  // namespace giudizio
