// FrameWriter: the bytes sent for given changes, on the ANSI controls of an
// xterm (16 colours) and of screen (8 colours, bright as bold).
#include "frontends/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace giudizio {
namespace {

using Frame = FrameWriter::Frame;
constexpr int kColumns = FrameWriter::kColumns;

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

void Put(Frame& frame, int row, int column, std::string_view text, int foreground, int background = 0) {
  for (char c : text) frame[static_cast<std::size_t>(row * kColumns + column++)] = Letter(c, foreground, background);
}

// A writer that has shown a blank frame after the terminal's clear, with
// its attributes set by a first cell, so that later frames start from a
// known state.
struct Shown {
  explicit Shown(int colours = 16) : writer(AnsiControls(colours)), frame(BlankFrame()) {
    writer.Cleared(Blank());
    Frame first = frame;
    first[0] = Letter('x', 7);
    Send(first);
    frame = first;
  }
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
  EXPECT_EQ(out, "\x1b[H\x1b(B\x1b[0;33;40mAB");
}

TEST(FrameWriterTest, AnUnchangedFrameSendsNothing) {
  Shown shown;
  Frame frame = shown.frame;
  Put(frame, 3, 10, "ciao", 2);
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
  EXPECT_EQ(shown.Send(frame), "\x1b[5;3H\x1b[33me tutto questo perche non aveva studiato mai\x1b[7;3Hab");
}

TEST(FrameWriterTest, OneLineChangeIsWithinItsBudget) {
  // The narrative panel's line: 46 cells, one accented (2 bytes in UTF-8).
  Shown shown;
  Frame frame = shown.frame;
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
  EXPECT_EQ(shown.Send(frame), "\x1b[33ma b");
}

TEST(FrameWriterTest, EightColoursBoldOnAndOff) {
  Shown shown(8);
  Frame frame = shown.frame;
  frame[1] = Letter('Y', 3, 0, true);  // yellow: bold brown
  frame[2] = Letter('y', 3, 0, false);  // brown: bold must go, and only a reset does that
  frame[3] = Letter('z', 3, 0, false);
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
  EXPECT_EQ(shown.Send(frame), "\x1b[3;80Ha\x1b[4;1Hb");
}

TEST(FrameWriterTest, AfterForgetEveryCellIsPaintedAgain) {
  Shown shown;
  shown.writer.Forget();
  const std::string out = shown.Send(shown.frame);
  // 2000 cells, one move per row (the cursor is placed again after each last column).
  std::size_t cells = 0;
  for (char c : out) cells += (c == ' ' || c == 'x') ? 1 : 0;
  EXPECT_EQ(cells, FrameWriter::kCells);
  EXPECT_EQ(shown.Send(shown.frame), "");
}

TEST(FrameWriterTest, AfterLostStateTheCursorAndAttributesAreSetAgain) {
  Shown shown;
  shown.writer.LoseState();
  Frame frame = shown.frame;
  Put(frame, 0, 1, "a", 7);
  EXPECT_EQ(shown.Send(frame), "\x1b[1;2H\x1b(B\x1b[0;37;40ma");
}

TEST(FrameWriterTest, TheBottomRightCellIsSkippedWhereItWouldScroll) {
  Shown shown;
  shown.writer.SetProtectLastCell(true);
  Frame frame = shown.frame;
  frame[FrameWriter::kCells - 1] = Letter('a', 7);
  EXPECT_EQ(shown.Send(frame), "");
  shown.writer.SetProtectLastCell(false);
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
  EXPECT_EQ(out, "\x1b[H\x1b(B\x1b[ma\x1b[1mb");
}

}  // namespace
}  // namespace giudizio
