// The whole terminal's bytes: the clear writes every cell itself where the
// terminal does not erase in the background colour, the notice is cut into
// the terminal's width, and no padding marker of a terminal description is
// ever written.
#include "frontends/terminal/output/whole_terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "frontends/terminal/output/terminfo_strings.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace giudizio {
namespace {

WholeTerminalControls Controls(bool bce, bool wraps_early) {
  WholeTerminalControls w;
  w.move_to = [](int row, int column) { return "<" + std::to_string(row) + "," + std::to_string(column) + ">"; };
  w.clear = "[clear]";
  w.back_colour_erase = bce;
  w.wraps_early = wraps_early;
  w.looks = AnsiControls(16);
  return w;
}

PaintCell Black() {
  PaintCell blank;
  blank.foreground = 7;
  blank.background = 0;
  return blank;
}

TEST(WholeTerminal, WithoutBackColourEraseEveryCellIsWrittenFromAKnownPlace) {
  const std::string bytes = ClearBytes(Controls(false, false), 3, 5, Black());
  EXPECT_NE(bytes.find("<0,0>     <1,0>     <2,0>     "), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\x1b[40m"), std::string::npos);  // in black
}

TEST(WholeTerminal, TheBottomRightCellIsLeftWhereWritingItWouldScroll) {
  const std::string bytes = ClearBytes(Controls(false, true), 2, 4, Black());
  EXPECT_NE(bytes.find("<1,0>   \x1b"), std::string::npos) << bytes;
}

TEST(WholeTerminal, WithBackColourEraseTheClearIsInTheColour) {
  const std::string bytes = ClearBytes(Controls(true, false), 25, 80, Black());
  EXPECT_NE(bytes.find("\x1b[40m[clear]"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("<"), std::string::npos);
}

TEST(WholeTerminal, TheNoticeIsCutWordByWordAndALongWordAcrossLines) {
  using Lines = std::vector<std::u32string>;
  EXPECT_EQ(NoticeLines(U"Il terminale è troppo piccolo", 12, 10), (Lines{U"Il terminale", U"è troppo", U"piccolo"}));
  EXPECT_EQ(NoticeLines(U"abcdefgh ij", 3, 10), (Lines{U"abc", U"def", U"gh", U"ij"}));
  EXPECT_EQ(NoticeLines(U"a b c d", 1, 2), (Lines{U"a", U"b"}));
  EXPECT_EQ(NoticeLines(U"a b", 0, 2), Lines{});
}

TEST(TerminfoStrings, PaddingMarkersAreNeverWritten) {
  struct Case {
    const char* with;
    const char* without;
  };
  const Case cases[] = {
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},        // vt100's sgr0
      {"$<5*/>\x1b[H", "\x1b[H"},              // proportional and mandatory
      {"\x1b[1m$<2.5>x", "\x1b[1mx"},          // a fraction
      {"$<x>", "$<x>"},                        // not a delay: kept
      {"cost $", "cost $"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutPadding(c.with), c.without) << c.with;
}

// The frame's cursor moves are the description's own cup, expanded, without
// padding, in terminals with the common move (vt100's has padding) and with
// others (the VT52's ESC Y, an 8-bit CSI), for a frame at the top left and a
// centred one.
TEST(TerminfoStrings, CursorMovesAreTheDescriptionsOwn) {
  for (const char* term : {"xterm-256color", "vt100", "vt52", "linux"}) {
    SCOPED_TRACE(term);
    int error = 0;
    ASSERT_EQ(setupterm(term, -1, &error), OK);
    const std::string cup = WithoutPadding(tigetstr("cup"));
    for (const auto& [top, left] : {std::pair{0, 0}, std::pair{3, 7}}) {
      const TerminalControls controls = TerminfoControls(16, top, left);
      for (const auto& [row, column] : {std::pair{0, 1}, std::pair{4, 9}, std::pair{24, 79}, std::pair{12, 40}}) {
        const std::string expected = tiparm(cup.c_str(), top + row, left + column);
        EXPECT_EQ(controls.move_to[static_cast<std::size_t>(row * 80 + column)], expected) << row << "," << column;
      }
    }
    TERMINAL* loaded = cur_term;
    set_curterm(nullptr);
    del_curterm(loaded);
  }
}

// The repeat is what the description's rep writes after its character:
// xterm's CSI n b; none where the description has no rep.
TEST(TerminfoStrings, TheRepeatIsTheDescriptionsOwn) {
  for (const auto& [term, four] : {std::pair{"xterm-256color", "\x1b[4b"}, std::pair{"linux", ""}}) {
    SCOPED_TRACE(term);
    int error = 0;
    ASSERT_EQ(setupterm(term, -1, &error), OK);
    const TerminalControls controls = TerminfoControls(16);
    EXPECT_EQ(controls.repeat.empty(), std::string(four).empty());
    if (!controls.repeat.empty()) {
      EXPECT_EQ(controls.repeat.size(), 80u);
      EXPECT_EQ(controls.repeat[4], four);
      EXPECT_EQ(controls.repeat[79], "\x1b[79b");
    }
    TERMINAL* loaded = cur_term;
    set_curterm(nullptr);
    del_curterm(loaded);
  }
}

}  // namespace
}  // namespace giudizio
