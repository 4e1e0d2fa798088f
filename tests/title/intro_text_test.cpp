// The presentation text on the red panel and the key set-up, after the title.
#include "title/intro_text.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "title/title_sequence.h"
#include "title_fixture.h"

namespace giudizio {
namespace {

struct TitleRun {
  TitleFrontEnd fe;
  Console c{fe};
  WordLists lists;
  ReadPosition position;
};

void RunTitleAndText(TitleRun& run) {
  TitleSequence(run.c);
  IntroText(run.c, run.lists, run.position);
}

TEST(IntroText, LinesHaveTheirLengthsAndEndAtColumn61Or62) {
  const std::size_t lengths[] = {44, 44, 24, 44, 44, 44, 45, 45, 12};
  for (std::size_t i = 0; i < kIntroLines.size(); ++i) {
    const std::string_view line = kIntroLines[i];
    EXPECT_EQ(line.size(), lengths[i]) << "row " << 7 + i;
    // The long lines end at column 61 (the last two with a blank after it).
    if (line.size() >= 44) {
      const std::size_t last = line.find_last_not_of(' ');
      EXPECT_EQ(kIntroColumn + static_cast<int>(last), 61) << "row " << 7 + i;
    }
  }
  EXPECT_EQ(kIntroLines[0].substr(0, 7), "      Q");
  EXPECT_EQ(kIntroLines[0][13], static_cast<char>(138));  // è
  EXPECT_NE(kIntroLines[7].find("rigorosamenmte "), std::string_view::npos);
}

TEST(IntroText, TextStandsLightGreenOnTheRedPanel) {
  TitleRun run;
  run.fe.Type(Keys(" "));
  RunTitleAndText(run);
  const GraphicsScreen& g = run.c.screens().graphics;
  // Colour 0 now shows red everywhere: the text cells, the title box, the
  // colour-0 outlines of the trails.
  EXPECT_EQ(g.DisplayColour(0), kStandardPalette[4]);
  for (std::size_t i = 0; i < kIntroLines.size(); ++i) {
    EXPECT_TRUE(TextShows(g, 7 + static_cast<int>(i), 18, kIntroLines[i], 10, 0)) << "row " << 7 + i;
  }
  // Every pixel of the panel shows light green or red, and the text block
  // x = 136 to 495, y = 84 to 209 holds all the light green of the panel.
  int green_outside_block = 0;
  for (int y = 60; y <= 224; ++y)
    for (int x = 103; x <= 537; ++x) {
      const Rgb shown = g.DisplayColour(g.Pixel(x, y));
      ASSERT_TRUE(shown == kStandardPalette[4] || shown == kStandardPalette[10]) << x << "," << y;
      const bool in_block = x >= 136 && x <= 495 && y >= 84 && y <= 209;
      if (!in_block && shown == kStandardPalette[10]) ++green_outside_block;
    }
  EXPECT_EQ(green_outside_block, 0);
  // The title is light green on red.
  EXPECT_TRUE(TextShows(g, 20, 32, "Giudizio Sapientoso", 10, 0));
  EXPECT_EQ(g.DisplayColour(g.Pixel(300, 290)), kStandardPalette[4]);
  // It was shown while the lists loaded.
  ASSERT_NE(run.fe.last_shown(), nullptr);
  EXPECT_EQ(run.fe.last_shown()->graphics, g);
}

TEST(IntroText, SwitchesOffTheKeyLineAndLoadsTheLists) {
  TitleRun run;
  run.fe.Type(Keys(" "));
  RunTitleAndText(run);
  EXPECT_FALSE(run.c.screens().key_line_visible);
  WordLists expected;
  ReadPosition expected_position;
  LoadWordLists(expected, expected_position);
  EXPECT_EQ(run.lists, expected);
  EXPECT_EQ(run.position.offset, expected_position.offset);
  EXPECT_GT(run.lists.count[word_list::kEpithets], 0);
}

TEST(IntroText, FunctionKeysOneToFourTypeTheirDigitsAfterwards) {
  TitleRun run;
  run.fe.Type(Keys(" "));
  RunTitleAndText(run);
  run.fe.Type({KeyStroke::Function(1), KeyStroke::Function(2), KeyStroke::Function(3), KeyStroke::Function(4),
               KeyStroke::Function(5)});
  EXPECT_EQ(run.c.ReadKey(), '1');
  EXPECT_EQ(run.c.ReadKey(), '2');
  EXPECT_EQ(run.c.PollKey(), "3");
  EXPECT_EQ(run.c.ReadKey(), '4');
  EXPECT_EQ(run.c.ReadKey(), 0);  // F5 has no text
  // They stay on the text screen.
  run.c.SetTextScreen();
  run.fe.Type({KeyStroke::Function(1)});
  EXPECT_EQ(run.c.ReadKey(), '1');
}

TEST(IntroText, KeysTypedAfterTheCreditAnswerTheWaitAfterTheBell) {
  TitleRun run;
  run.fe.TypeAhead(Keys("qq"));      // during the animation: dropped
  run.fe.TypeTogether(Keys("xy"));   // x answers the credit, y waits
  RunTitleAndText(run);
  run.c.Bell();
  const int waits = run.fe.waits();
  EXPECT_EQ(run.c.ReadKey(), 'y');
  EXPECT_EQ(run.fe.waits(), waits);
  EXPECT_FALSE(run.c.keyboard().HasKey());
}

TEST(IntroText, TheTextScreenAfterwardsKeepsNothingOfTheGraphics) {
  TitleRun run;
  run.fe.Type(Keys(" "));
  RunTitleAndText(run);
  run.c.SetTextScreen();
  run.c.ClearScreen();
  EXPECT_EQ(run.c.screens().mode, ScreenMode::kText);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.c.Text().RowUtf8(row), std::string(80, ' ')) << row;
}

}  // namespace
}  // namespace giudizio
