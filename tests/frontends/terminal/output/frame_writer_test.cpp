// FrameWriter: the bytes sent for given changes, on the ANSI controls of an
// xterm (16 colours) and of screen (8 colours, bright as bold).
#include "frontends/terminal/output/frame_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace giudizio {
namespace {

using Frame = FrameWriter::Frame;
// Frames are flat arrays indexed by row * kColumns + column, both counted from 0, while the
// controls in the expected strings count from 1. Row 4, column 2 is cell 322 and is addressed as
// "\x1b[5;3H".
constexpr int kColumns = FrameWriter::kColumns;

// The tests on coloured terminals pass this same cell to Cleared() and fill their frames with it,
// so cells they leave alone already match what the writer believes is shown.
PaintCell Blank() {
  PaintCell cell;
  cell.foreground = 7;
  cell.background = 0;
  return cell;
}

PaintCell Letter(char c, int foreground, int background = 0, bool bold = false) {
  PaintCell cell = GlyphCell(std::string(1, c));
  cell.foreground = static_cast<std::int8_t>(foreground);
  cell.background = static_cast<std::int8_t>(background);
  cell.bold = bold;
  return cell;
}

Frame BlankFrame() {
  Frame frame;
  frame.fill(Blank());
  return frame;
}

// Each char becomes one cell, so the text must be ASCII; a UTF-8 letter needs a GlyphCell of its
// own. Nothing is clipped: text that runs past column 79 goes on in the next row's cells.
void Put(Frame& frame, int row, int column, std::string_view text, int foreground, int background = 0) {
  for (char c : text) frame[static_cast<std::size_t>(row * kColumns + column++)] = Letter(c, foreground, background);
}

// A writer that has shown a blank frame after the terminal's clear, with
// its attributes set by a first cell, so that later frames start from a
// known state.
struct Shown {
  // The first frame's bytes are dropped. What counts is the state it leaves: colours 7 on 0 in
  // force and the cursor at column 1 of row 0, right after the "x". The expected strings below
  // rely on both.
  explicit Shown(int colours = 16, bool repeat = false) : writer(AnsiControls(colours, repeat)), frame(BlankFrame()) {
    writer.Cleared(Blank());
    Frame first = frame;
    first[0] = Letter('x', 7);
    Send(first);
    frame = first;
  }
  // Returns only the bytes for this frame. The tests copy `frame`, change the copy and send it,
  // while the writer compares with its own record of the screen.
  std::string Send(const Frame& next) {
    std::string out;
    writer.Write(next, out);
    frame = next;
    return out;
  }
  FrameWriter writer;
  Frame frame;
};

TEST(FrameWriterTest, FromUnknownAttributesResetsOnceThenColoursInOneSequence) {
  FrameWriter writer(AnsiControls(16));
  writer.Cleared(Blank());
  Frame frame = BlankFrame();
  Put(frame, 0, 0, "AB", 3);
  std::string out;
  writer.Write(frame, out);
  // Home, then the ordinary character set, then one sequence that resets and sets foreground 30 +
  // 3 and background 40 + 0. B has the same look as A and adds one byte.
  EXPECT_EQ(out, "\x1b[H\x1b(B\x1b[0;33;40mAB");
}

TEST(FrameWriterTest, AnUnchangedFrameSendsNothing) {
  Shown shown;
  Frame frame = shown.frame;
  Put(frame, 3, 10, "ciao", 2);
  // Makes sure the text really was sent once, so that the empty answer below comes from the
  // writer's record and not from a change it missed.
  EXPECT_FALSE(shown.Send(frame).empty());
  EXPECT_EQ(shown.Send(frame), "");
}

TEST(FrameWriterTest, ColoursAndMovesOnlyWhereTheyDiffer) {
  struct Case {
    const char* what;
    int column;
    std::string text;
    int foreground;
    int background;
    std::string expected;
  };
  // The shown frame has "x" in colour 7 at row 1 column 1, the cursor after it.
  const Case cases[] = {
      {"same colours, cursor already there", 1, "ab", 7, 0, "ab"},
      {"only the foreground changes", 1, "ab", 11, 0, "\x1b[93mab"},
      {"only the background changes", 1, "ab", 7, 1, "\x1b[41mab"},
      {"both change: one sequence", 1, "ab", 3, 4, "\x1b[33;44mab"},
      {"one unchanged blank between: written again", 2, "ab", 7, 0, " ab"},
      {"far on the same row: a short move", 30, "ab", 7, 0, "\x1b[31Gab"},
  };
  // A new Shown for each case, since a writer carries its cursor and colours from one frame to the
  // next. Colour 11 is a bright one, sent as 90 + 11 - 8 = 93, and column 30 is addressed as 31.
  for (const Case& c : cases) {
    Shown shown;
    Frame frame = shown.frame;
    Put(frame, 0, c.column, c.text, c.foreground, c.background);
    EXPECT_EQ(shown.Send(frame), c.expected) << c.what;
  }
}

TEST(FrameWriterTest, ARunOnAnotherRowMovesOnceAndChangesOnlyTheForeground) {
  Shown shown;
  Frame frame = shown.frame;
  Put(frame, 4, 2, "e tutto questo perche non aveva studiato mai", 3);
  Put(frame, 6, 2, "ab", 3);
  // The second run needs a move but no colour, because foreground 3 is still in force from the
  // first. The background stays 0 throughout and is not sent.
  EXPECT_EQ(shown.Send(frame), "\x1b[5;3H\x1b[33me tutto questo perche non aveva studiato mai\x1b[7;3Hab");
}

TEST(FrameWriterTest, OneLineChangeIsWithinItsBudget) {
  // The narrative panel's line: 46 cells, one accented (2 bytes in UTF-8).
  Shown shown;
  Frame frame = shown.frame;
  // Fills the line with a letter the next text does not contain, so that all 46 cells differ, the
  // spaces included, and none can be skipped.
  Put(frame, 4, 2, std::string(46, 'Z'), 6);
  shown.Send(frame);
  Frame next = frame;
  Put(next, 4, 2, "e tutto questo perch", 3);
  PaintCell accented = GlyphCell("\xC3\xA8");
  accented.foreground = 3;
  accented.background = 0;
  next[static_cast<std::size_t>(4 * kColumns + 22)] = accented;
  Put(next, 4, 23, " non aveva studiato mai ", 3);
  Put(next, 4, 47, "z", 3);
  const std::string out = shown.Send(next);
  // 71.1 bytes: the text takes 47 of them, which leaves 24 for placing the cursor and changing the
  // colour.
  const double budget = 1.3 * 47 + 10;
  EXPECT_LE(static_cast<double>(out.size()), budget) << out;
}

TEST(FrameWriterTest, ABlanksForegroundIsNeverSent) {
  Shown shown;
  Frame frame = shown.frame;
  PaintCell blank = Blank();
  blank.foreground = 4;  // a blank in another foreground looks the same
  frame[100] = blank;
  EXPECT_EQ(shown.Send(frame), "");
  // A blank written among letters keeps the foreground in force.
  Put(frame, 0, 1, "a", 3);
  frame[2] = blank;
  Put(frame, 0, 3, "b", 3);
  // The blank between the letters asks for foreground 4, yet no 34 is sent. There is no move
  // either, as the frame before sent nothing and left the cursor at column 1.
  EXPECT_EQ(shown.Send(frame), "\x1b[33ma b");
}

TEST(FrameWriterTest, EightColoursBoldOnAndOff) {
  Shown shown(8);
  Frame frame = shown.frame;
  frame[1] = Letter('Y', 3, 0, true);  // yellow: bold brown
  frame[2] = Letter('y', 3, 0, false);  // brown: bold must go, and only a reset does that
  frame[3] = Letter('z', 3, 0, false);
  // The reset that ends bold drops the colours too, so 33 and 40 are both sent again although
  // neither changed. The first sequence could leave the background out.
  EXPECT_EQ(shown.Send(frame), "\x1b[1;33mY\x1b(B\x1b[0;33;40myz");
  // Bold again, then staying bold: one bold sequence only (the blank
  // between is written again: shorter than a move).
  frame[5] = Letter('A', 1, 0, true);
  frame[6] = Letter('B', 1, 0, true);
  EXPECT_EQ(shown.Send(frame), " \x1b[1;31mAB");
}

TEST(FrameWriterTest, LineDrawingPiecesEnterAndLeaveTheAlternateSetOnce) {
  Shown shown;
  Frame frame = shown.frame;
  for (int column = 1; column <= 3; ++column) {
    // The second argument marks the glyph as one of the alternate character set, where the byte q
    // draws a horizontal line. The same byte in the ordinary set would be the letter.
    PaintCell line = GlyphCell("q", true);
    line.foreground = 7;
    line.background = 0;
    frame[static_cast<std::size_t>(column)] = line;
  }
  Put(frame, 0, 4, "a", 7);
  EXPECT_EQ(shown.Send(frame), "\x1b(0qqq\x1b(Ba");
}

TEST(FrameWriterTest, AfterTheLastColumnTheCursorIsPlacedAgain) {
  Shown shown;
  Frame frame = shown.frame;
  Put(frame, 2, 79, "a", 7);
  Put(frame, 3, 0, "b", 7);
  // Terminals differ in where the cursor stands after a glyph in the last column, so the writer
  // does not count on it having reached the next row and sends a full move.
  EXPECT_EQ(shown.Send(frame), "\x1b[3;80Ha\x1b[4;1Hb");
}

TEST(FrameWriterTest, AfterForgetEveryCellIsPaintedAgain) {
  Shown shown;
  shown.writer.Forget();
  const std::string out = shown.Send(shown.frame);
  // 2000 cells, one move per row (the cursor is placed again after each last column).
  std::size_t cells = 0;
  // Neither a space nor an x occurs in the controls, so this counts glyphs alone. It needs a
  // writer without repeats, which would send a run of blanks as one glyph and a count.
  for (char c : out) cells += (c == ' ' || c == 'x') ? 1 : 0;
  EXPECT_EQ(cells, FrameWriter::kCells);
  EXPECT_EQ(shown.Send(shown.frame), "");
}

TEST(FrameWriterTest, AfterLostStateTheCursorAndAttributesAreSetAgain) {
  Shown shown;
  shown.writer.LoseState();
  Frame frame = shown.frame;
  Put(frame, 0, 1, "a", 7);
  // Unlike Forget(), LoseState() keeps the record of the cells: only the changed one is sent, but
  // with a full move and a full set of attributes.
  EXPECT_EQ(shown.Send(frame), "\x1b[1;2H\x1b(B\x1b[0;37;40ma");
}

TEST(FrameWriterTest, TheBottomRightCellIsSkippedWhereItWouldScroll) {
  Shown shown;
  shown.writer.SetProtectLastCell(true);
  Frame frame = shown.frame;
  frame[FrameWriter::kCells - 1] = Letter('a', 7);
  EXPECT_EQ(shown.Send(frame), "");
  shown.writer.SetProtectLastCell(false);
  // The skipped cell was not recorded as shown, so the same frame sends it as soon as the
  // protection is off.
  EXPECT_EQ(shown.Send(frame), "\x1b[25;80Ha");
}

TEST(FrameWriterTest, ReleaseTurnsTheAttributesOffOnlyWhenSet) {
  Shown shown;
  std::string out;
  shown.writer.Release(out);
  EXPECT_EQ(out, "\x1b(B\x1b[m");
  out.clear();
  shown.writer.Release(out);  // the state is unknown now: nothing to take back
  EXPECT_EQ(out, "");
}

TEST(FrameWriterTest, NoColoursOnATerminalWithout) {
  FrameWriter writer(AnsiControls(0));
  PaintCell plain;
  writer.Cleared(plain);
  Frame frame;
  frame.fill(plain);
  frame[0] = GlyphCell("a");
  frame[1] = GlyphCell("b");
  frame[1].bold = true;
  std::string out;
  writer.Write(frame, out);
  // Without colours the reset carries no colour codes, but bold is still used.
  EXPECT_EQ(out, "\x1b[H\x1b(B\x1b[ma\x1b[1mb");
}

PaintCell Block(const char* utf8, int foreground, int background) {
  PaintCell cell = GlyphCell(utf8);
  cell.foreground = static_cast<std::int8_t>(foreground);
  cell.background = static_cast<std::int8_t>(background);
  return cell;
}

TEST(FrameWriterTest, RunsOfTheSameCellAreRepeatedWhereShorter) {
  struct Case {
    const char* what;
    int from, to;  // columns [from, to) of row 0 become the block, after the "x"
    bool unchanged_middle;  // column from + 2 already shows it
    std::string expected;
  };
  // Four repeats cost the four bytes of "\x1b[4b" in place of twelve. A single repeat would cost
  // four bytes in place of three, so a run of two is written out.
  const std::string block = "\xE2\x96\x84";  // ▄, three bytes
  const Case cases[] = {
      {"a run of five: the glyph once, then four repeats", 1, 6, false, block + "\x1b[4b"},
      {"two: the repeat is no shorter", 1, 3, false, block + block},
      {"an unchanged cell of the same look inside the run is repeated over", 1, 6, true, block + "\x1b[4b"},
      {"the run reaches the last column", 75, 80, false, "\x1b[76G" + block + "\x1b[4b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown(16, true);
    Frame frame = shown.frame;
    if (c.unchanged_middle) {
      frame[static_cast<std::size_t>(c.from + 2)] = Block(block.c_str(), 7, 0);
      shown.Send(frame);
      // Back after the "x".
      frame[0] = Letter('y', 7);
      // Rewriting column 0 brings the cursor back to column 1, so this case expects no move before
      // the block, like the others that start there.
      shown.Send(frame);
    }
    for (int column = c.from; column < c.to; ++column) frame[static_cast<std::size_t>(column)] = Block(block.c_str(), 7, 0);
    std::array<bool, FrameWriter::kCells> written{};
    std::string out;
    // Calls the writer directly, since Send() does not pass the array that marks the cells
    // written. The unchanged cell inside a run must be marked as well, because the repeat goes
    // over it.
    shown.writer.Write(frame, out, &written);
    EXPECT_EQ(out, c.expected);
    for (int column = c.from; column < c.to; ++column) EXPECT_TRUE(written[static_cast<std::size_t>(column)]) << column;
    EXPECT_EQ(shown.Send(frame), "") << "taken as shown";
  }
  // Spaces repeat only from six on; the run stops before the bottom-right
  // cell where that one must be left alone.
  Shown shown(16, true);
  shown.writer.SetProtectLastCell(true);
  Frame frame = shown.frame;
  for (int column = 74; column < 80; ++column) frame[static_cast<std::size_t>(24 * kColumns + column)] = Block(" ", 7, 4);
  // With the last cell left out, five cells remain. One space and a four-byte repeat would also
  // take five bytes, so the spaces are sent plainly.
  EXPECT_EQ(shown.Send(frame), "\x1b[25;75H\x1b[44m     ");
  for (int column = 60; column < 80; ++column) frame[static_cast<std::size_t>(24 * kColumns + column)] = Block(" ", 7, 2);
  // Nineteen cells are written: one space and 18 repeats. The cursor is still on this row, so a
  // column move is enough.
  EXPECT_EQ(shown.Send(frame), "\x1b[61G\x1b[42m \x1b[18b");
}

// A terminal's text screen as the writer's bytes leave it: the ANSI
// controls, REP only right after a glyph, and no write past the last column
// (which would wrap).
class TextTerminal {
 public:
  explicit TextTerminal(const PaintCell& blank) { cells_.fill(blank); }

  // Empty, or what was wrong.
  std::string Feed(std::string_view bytes) {
    // Each turn of the loop consumes one whole control or glyph. Cursor, colours, character set
    // and last glyph carry over to the next call, as on a real terminal, but a control may not be
    // split between calls.
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      if (c == '\r') {
        column_ = 0;
        ++i;
        last_ = std::nullopt;
      } else if (c == '\x1b' && i + 2 < bytes.size() && bytes[i + 1] == '(') {
        acs_ = bytes[i + 2] == '0';
        i += 3;
        last_ = std::nullopt;
      } else if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
        if (j == bytes.size()) return "an unfinished control";
        std::vector<int> params;
        // Running up to and including j gives an empty list one parameter of 0, so params[0]
        // exists even for "\x1b[m". "0;33;40" gives 0, 33 and 40.
        for (std::size_t k = i + 2; k <= j;) {
          std::size_t end = k;
          while (end < j && bytes[end] != ';') ++end;
          params.push_back(end == k ? 0 : std::stoi(std::string(bytes.substr(k, end - k))));
          k = end + 1;
        }
        const char final = bytes[j];
        i = j + 1;
        if (final == 'b') {
          if (!last_) return "a repeat after no glyph";
          const PaintCell glyph = *last_;
          for (int n = 0; n < params[0]; ++n)
            if (std::string e = Put(glyph); !e.empty()) return e;
          // Skips the clearing of last_ below, so a repeat may follow another repeat.
          continue;
        }
        last_ = std::nullopt;
        // For moves a missing or zero parameter means 1, so "\x1b[H" goes to row 0, column 0.
        const int first = std::max(params[0], 1);
        if (final == 'H') {
          row_ = first - 1;
          column_ = (params.size() > 1 ? std::max(params[1], 1) : 1) - 1;
        } else if (final == 'G') {
          column_ = first - 1;
        } else if (final == 'C') {
          column_ += first;
        } else if (final == 'm') {
          for (int p : params) Sgr(p);
        } else {
          return std::string("an unknown control ") + final;
        }
        // This also runs after a change of attributes. Once a glyph has filled column 79 the
        // cursor counts as column 80, so the writer must place it again before it sends any
        // colour.
        if (row_ >= FrameWriter::kRows || column_ >= kColumns) return "a move off the screen";
      } else {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(c);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        // The glyph takes the attributes in force now, so a wrong or missing colour sequence shows
        // up as a cell that differs from the frame.
        PaintCell glyph = GlyphCell(bytes.substr(i, length), acs_);
        glyph.foreground = static_cast<std::int8_t>(foreground_);
        glyph.background = static_cast<std::int8_t>(background_);
        glyph.bold = bold_;
        glyph.reverse = reverse_;
        i += length;
        if (std::string e = Put(glyph); !e.empty()) return e;
        last_ = glyph;
      }
    }
    return "";
  }

  const PaintCell& At(std::size_t i) const { return cells_[i]; }

 private:
  std::string Put(const PaintCell& glyph) {
    if (row_ < 0 || column_ < 0) return "a glyph with the cursor nowhere known";
    // A real terminal would wrap or scroll here; reporting it instead catches a writer that relies
    // on that.
    if (column_ >= kColumns) return "a glyph past the last column";
    cells_[static_cast<std::size_t>(row_ * kColumns + column_)] = glyph;
    ++column_;
    return "";
  }
  // Attributes add up until a 0 clears them. Codes not listed are passed over without an error. 93
  // gives colour 93 - 90 + 8 = 11.
  void Sgr(int p) {
    if (p == 0) {
      foreground_ = background_ = -1;
      bold_ = reverse_ = false;
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 7) {
      reverse_ = true;
    } else if (p >= 30 && p <= 37) {
      foreground_ = p - 30;
    } else if (p >= 90 && p <= 97) {
      foreground_ = p - 90 + 8;
    } else if (p >= 40 && p <= 47) {
      background_ = p - 40;
    } else if (p >= 100 && p <= 107) {
      background_ = p - 100 + 8;
    }
  }

  FrameWriter::Frame cells_;
  // -1 is a position not yet known, so a glyph sent before the first move is reported. For the
  // colours below, -1 is the terminal's default.
  int row_ = -1, column_ = -1;
  int foreground_ = -1, background_ = -1;
  bool bold_ = false, reverse_ = false, acs_ = false;
  std::optional<PaintCell> last_;
};

TEST(FrameWriterTest, ItsBytesReplayedOnATerminalGiveEachFrame) {
  // Frames of runs of random cells (blanks, a letter, a block, a line
  // piece, in random colours, bold), each changing part of the last.
  const PaintCell pieces[] = {GlyphCell(" "), GlyphCell("a"), GlyphCell("\xE2\x96\x80"), GlyphCell("q", true)};
  for (const bool repeat : {false, true}) {
    SCOPED_TRACE(repeat ? "with repeats" : "without");
    // Seeded inside the loop, so both passes draw the same frames and differ only in the use of
    // repeats.
    std::mt19937 random(11);
    FrameWriter writer(AnsiControls(16, repeat));
    writer.Cleared(Blank());
    TextTerminal terminal(Blank());
    Frame frame = BlankFrame();
    for (int step = 0; step < 60; ++step) {
      const int changes = 1 + static_cast<int>(random() % 40);
      for (int k = 0; k < changes; ++k) {
        PaintCell cell = pieces[random() % 4];
        // Gives -1 to 15, the default colour included. The cast comes before the subtraction
        // because random() is unsigned, and 0 - 1 would wrap round.
        cell.foreground = static_cast<std::int8_t>(random() % 17) - 1;
        cell.background = static_cast<std::int8_t>(random() % 17) - 1;
        cell.bold = random() % 4 == 0;
        const std::size_t at = random() % FrameWriter::kCells;
        // Cut at the end of the frame: from cell 1990 at most 10 cells. Runs may cross from one
        // row to the next, which exercises the last column.
        const std::size_t length = std::min<std::size_t>(1 + random() % 30, FrameWriter::kCells - at);
        for (std::size_t i = at; i < at + length; ++i) frame[i] = cell;
      }
      // Only the writer loses its state, at steps 19, 39 and 59; the terminal keeps its own, so
      // the writer has to set cursor and attributes afresh.
      if (step % 20 == 19) writer.LoseState();
      std::string out;
      writer.Write(frame, out);
      ASSERT_EQ(terminal.Feed(out), "") << "step " << step;
      // The whole screen is compared, not just the changed cells, and by look rather than
      // equality: a blank's foreground is not sent, so the terminal's copy may hold another.
      for (std::size_t i = 0; i < FrameWriter::kCells; ++i)
        ASSERT_TRUE(SameLook(terminal.At(i), frame[i])) << "step " << step << " cell " << i;
    }
  }
}

}  // namespace
}  // namespace giudizio
