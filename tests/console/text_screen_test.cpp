// The writing rules of the text screen: line ends, the pending wrap after
// column 80, the scroll of rows 1 to 24, texts that do not fit, controls.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"

namespace giudizio {
namespace {

std::string Row(const TextScreen& s, int row) { return s.RowUtf8(row); }

TEST(TextScreen, WritesInTheForegroundAndMovesRight) {
  TextScreen s;
  s.MoveCursor(3, 5);
  s.SetForeground(4);
  s.WriteText("ab");
  EXPECT_EQ(s.At(3, 5).code, 'a');
  EXPECT_EQ(s.At(3, 6).foreground, 4);
  EXPECT_EQ(s.At(3, 6).background, 0);
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorColumn(), 7);
}

TEST(TextScreen, AFullRowOnTheLowerRowsNeverScrolls) {
  // 80 characters from column 1, as a line (with its line end) or as text.
  struct Case {
    int row;
    bool line_end;
    int cursor_row, cursor_column;
    bool wrap_pending;
  };
  const Case cases[] = {
      {21, true, 22, 1, false},
      {23, true, 24, 1, false},
      {24, false, 24, 80, true},  // the line end would scroll: the status frame's bottom row is written without
  };
  for (const Case& c : cases) {
    TextScreen s;
    s.MoveCursor(1, 1);
    s.WriteText("top");
    s.MoveCursor(c.row, 1);
    const std::string full(80, 'x');
    if (c.line_end) {
      s.WriteLine(full);
    } else {
      s.WriteText(full);
    }
    const std::string where = "row " + std::to_string(c.row);
    EXPECT_EQ(Row(s, 1).substr(0, 3), "top") << where;  // not scrolled
    EXPECT_EQ(Row(s, c.row), full) << where;
    EXPECT_EQ(Row(s, c.row + 1), std::string(80, ' ')) << where;
    EXPECT_EQ(s.CursorRow(), c.cursor_row) << where;
    EXPECT_EQ(s.CursorColumn(), c.cursor_column) << where;
    EXPECT_EQ(s.WrapPending(), c.wrap_pending) << where;
    EXPECT_FALSE(s.Row25Written()) << where;
  }
}

TEST(TextScreen, LineEndOnRow24ScrollsRows1To24Only) {
  TextScreen s;
  for (int r = 1; r <= 25; ++r) {
    s.MoveCursor(r, 1);
    s.WriteText(std::string(1, static_cast<char>('A' + r - 1)));
  }
  s.MoveCursor(24, 10);
  s.WriteLine("z");
  EXPECT_EQ(Row(s, 1)[0], 'B');
  EXPECT_EQ(Row(s, 23)[0], 'X');
  EXPECT_EQ(Row(s, 23)[9], 'z');
  EXPECT_EQ(Row(s, 24), std::string(80, ' '));
  EXPECT_EQ(Row(s, 25)[0], 'Y');  // row 25 untouched by the scroll
  EXPECT_EQ(s.CursorRow(), 24);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, CharacterAfterColumn80WrapsAndOnRow24Scrolls) {
  TextScreen s;
  s.MoveCursor(24, 80);
  s.WriteText("a");
  EXPECT_TRUE(s.WrapPending());
  s.WriteText("b");  // a one-character text fits nowhere on the row: next row, scrolled
  EXPECT_EQ(Row(s, 23)[79], 'a');
  EXPECT_EQ(Row(s, 24)[0], 'b');
  EXPECT_EQ(s.CursorColumn(), 2);
}

TEST(TextScreen, AMoveOffTheScreenStopsAtItsEdge) {
  // The cursor stays on the screen whatever a move asks for.
  struct Case {
    int row, column, want_row, want_column;
  };
  const Case cases[] = {{0, 0, 1, 1}, {26, 81, 25, 80}, {-5, 100, 1, 80}, {30, 40, 25, 40}, {12, -1, 12, 1}};
  for (const Case& c : cases) {
    TextScreen s;
    s.MoveCursor(c.row, c.column);
    EXPECT_EQ(s.CursorRow(), c.want_row) << c.row << "," << c.column;
    EXPECT_EQ(s.CursorColumn(), c.want_column) << c.row << "," << c.column;
  }
}

TEST(TextScreen, MoveCancelsThePendingWrap) {
  TextScreen s;
  s.MoveCursor(5, 79);
  s.WriteText("ab");
  EXPECT_TRUE(s.WrapPending());
  s.MoveCursor(5, 80);
  EXPECT_FALSE(s.WrapPending());
  s.WriteText("c");
  EXPECT_EQ(Row(s, 5)[79], 'c');
  EXPECT_EQ(Row(s, 6), std::string(80, ' '));
}

TEST(TextScreen, EmptyLineMovesDownAndChangesNothing) {
  TextScreen s;
  s.MoveCursor(7, 30);
  const CellGrid before = s.Cells();
  s.WriteLine("");
  EXPECT_EQ(s.Cells(), before);
  EXPECT_EQ(s.CursorRow(), 8);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, TextThatDoesNotFitStartsOnTheNextRow) {
  TextScreen s;
  s.MoveCursor(2, 75);
  s.WriteText("1234567");  // 7 characters, 6 columns left
  EXPECT_EQ(Row(s, 2), std::string(80, ' '));
  EXPECT_EQ(Row(s, 3).substr(0, 7), "1234567");
  // From column 1 a long text simply runs on.
  s.MoveCursor(10, 1);
  s.WriteText(std::string(85, 'q'));
  EXPECT_EQ(Row(s, 10), std::string(80, 'q'));
  EXPECT_EQ(Row(s, 11).substr(0, 6), "qqqqq ");
}

TEST(TextScreen, ArrowAndBoxCodesAreGlyphsNotControls) {
  TextScreen s;
  s.MoveCursor(1, 1);
  s.WriteText("\x1a\xc9\x7f");
  EXPECT_EQ(Row(s, 1).substr(0, 9), "→╔⌂");
  EXPECT_EQ(s.CursorColumn(), 4);
}

TEST(TextScreen, ControlCodesAct) {
  struct Case {
    const char* name;
    std::string text;
    int row, column;
    int bells;
  };
  const Case cases[] = {
      {"bell", "a\x07", 5, 11, 1},
      {"tab", "a\t", 5, 17, 0},
      {"line feed", "a\n", 6, 1, 0},
      {"carriage return", "a\r", 6, 1, 0},
      {"home", "a\x0b", 1, 1, 0},
      {"right", "a\x1c", 5, 12, 0},
      {"left", "a\x1d", 5, 10, 0},
      {"up", "a\x1e", 4, 11, 0},
      {"down", "a\x1f", 6, 11, 0},
  };
  for (const Case& c : cases) {
    TextScreen s;
    s.MoveCursor(5, 10);
    s.WriteText(c.text);
    EXPECT_EQ(s.CursorRow(), c.row) << c.name;
    EXPECT_EQ(s.CursorColumn(), c.column) << c.name;
    EXPECT_EQ(s.TakeBells(), c.bells) << c.name;
    EXPECT_EQ(s.At(5, 10).code, 'a') << c.name;
    EXPECT_EQ(s.At(5, 11).code, ' ') << c.name;
  }
  TextScreen s;
  s.WriteText("abc\x0c");
  EXPECT_EQ(Row(s, 1), std::string(80, ' '));
}

TEST(TextScreen, ClearBlanksAndHomes) {
  TextScreen s;
  s.MoveCursor(12, 40);
  s.WriteText("x");
  s.Clear();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(s, r), std::string(80, ' '));
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, DumpShowsColoursAndCursor) {
  TextScreen s;
  s.SetForeground(6);
  s.WriteText("ab c");
  const std::string dump = s.Dump();
  EXPECT_NE(dump.find("\n66.6" + std::string(76, '.') + "\n"), std::string::npos);
  EXPECT_NE(dump.find("cursor 1,5"), std::string::npos);
}

}  // namespace
}  // namespace giudizio
