// The title sequence on the model: the trails, the boxes, the credit and its
// key wait, the title box, the field and the panel, the pace.
#include "title/title_sequence.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "title_fixture.h"

namespace giudizio {
namespace {

struct TitleRun {
  TitleFrontEnd fe;
  Console c{fe};
};

// Runs the title with one key for the credit's wait.
void RunTitle(TitleRun& run) {
  run.fe.Type(Keys(" "));
  TitleSequence(run.c);
}

// How many pixels of the box (corners included) do not have the colour.
int Differing(const GraphicsScreen& g, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += g.Pixel(x, y) != colour;
  return n;
}


TEST(TitleSequence, TrailsMatchTheirWorkedValues) {
  TitleRun run;
  RunTitle(run);
  ASSERT_TRUE(run.fe.at_first_wait);
  const GraphicsScreen& g = run.fe.at_first_wait->graphics;
  // The left edge of each square is never drawn over by a later one: d = 44
  // is (44, 25) – (64, 45) in colour 12, mirrored (576, 25) – (596, 45);
  // d = 110 is (110, 62) – (160, 112) in colour 14, mirrored (480, 62) – (530, 112).
  struct Edge {
    int x, top, bottom, colour;
  };
  for (const Edge& e : {Edge{44, 25, 45, 12}, Edge{596, 25, 45, 12}, Edge{110, 62, 112, 14}, Edge{530, 62, 112, 14}}) {
    EXPECT_EQ(Differing(g, e.x, e.top, e.x, e.bottom, e.colour), 0) << "x = " << e.x;
    EXPECT_NE(g.Pixel(e.x, e.top - 1), e.colour) << "x = " << e.x;
    EXPECT_NE(g.Pixel(e.x, e.bottom + 1), e.colour) << "x = " << e.x;
  }
  // The square of d = 0 is the single point (0, 0) in colour 0 on the left;
  // on the right it lies outside the screen, so (639, 0) shows d = 1.
  EXPECT_EQ(g.Pixel(0, 0), 0);
  EXPECT_EQ(g.Pixel(1, 0), 1);
  EXPECT_EQ(g.Pixel(639, 0), 1);
  EXPECT_EQ(g.Pixel(0, 1), 2);  // the flood-filled background
  EXPECT_EQ(g.Pixel(639, 349), 2);
}

TEST(TitleSequence, BoxesShareTheirFrameColumnAndHoldTheCredit) {
  TitleRun run;
  RunTitle(run);
  const GraphicsScreen& g = run.fe.at_first_wait->graphics;
  // Frames one pixel wide in colour 15, x = 320 shared.
  EXPECT_EQ(Differing(g, 220, 125, 420, 125, 15), 0);
  EXPECT_EQ(Differing(g, 220, 225, 420, 225, 15), 0);
  for (int x : {220, 320, 420}) EXPECT_EQ(Differing(g, x, 125, x, 225, 15), 0) << x;
  EXPECT_NE(g.Pixel(219, 175), 15);
  EXPECT_NE(g.Pixel(421, 175), 15);
  // The credit in colour 10 on the black insides.
  EXPECT_TRUE(TextShows(g, 12, 32, "Lorvano", 10, 0));
  EXPECT_TRUE(TextShows(g, 14, 33, "Vask ", 10, 0));
  EXPECT_TRUE(TextShows(g, 13, 43, "presenta:", 10, 0));
  // Outside the text cells the insides are black.
  EXPECT_EQ(Differing(g, 221, 126, 319, 153, 0), 0);
  EXPECT_EQ(Differing(g, 321, 126, 419, 167, 0), 0);
  EXPECT_EQ(Differing(g, 221, 196, 319, 224, 0), 0);
}

TEST(TitleSequence, EndsWithTheFieldThePanelAndTheTitleBox) {
  TitleRun run;
  RunTitle(run);
  const GraphicsScreen& g = run.c.screens().graphics;
  // The red panel (103, 60) – (537, 224) in the light-green field
  // (101, 58) – (539, 225): borders of 2 pixels left, right and top, 1 below.
  // Nothing of the trails, boxes or credit is left inside.
  EXPECT_EQ(Differing(g, 103, 60, 537, 224, 4), 0);
  EXPECT_EQ(Differing(g, 101, 58, 539, 59, 10), 0);
  EXPECT_EQ(Differing(g, 101, 58, 102, 225, 10), 0);
  EXPECT_EQ(Differing(g, 538, 58, 539, 225, 10), 0);
  EXPECT_EQ(Differing(g, 101, 225, 539, 225, 10), 0);
  EXPECT_NE(g.Pixel(100, 150), 10);
  EXPECT_NE(g.Pixel(540, 150), 10);
  EXPECT_NE(g.Pixel(300, 57), 10);
  // The title box: a frame of colour 10 one pixel wide around black, with
  // the title; the field stopped just above it.
  EXPECT_EQ(Differing(g, 200, 227, 440, 227, 10), 0);
  EXPECT_EQ(Differing(g, 200, 301, 440, 301, 10), 0);
  EXPECT_EQ(Differing(g, 200, 227, 200, 301, 10), 0);
  EXPECT_EQ(Differing(g, 440, 227, 440, 301, 10), 0);
  EXPECT_TRUE(TextShows(g, 18, 39, "Il", 10, 0));
  EXPECT_TRUE(TextShows(g, 20, 32, "Giudizio Sapientoso", 10, 0));
  EXPECT_EQ(Differing(g, 201, 228, 439, 237, 0), 0);
  EXPECT_EQ(Differing(g, 201, 280, 439, 300, 0), 0);
  EXPECT_EQ(g.Pixel(320, 226), 2);  // between the field and the title box
  // The trails stay visible around the field.
  EXPECT_EQ(Differing(g, 44, 25, 44, 45, 12), 0);
  EXPECT_EQ(Differing(g, 596, 25, 596, 45, 12), 0);
  EXPECT_EQ(g.Foreground(), 10);
  EXPECT_EQ(g.DisplayColour(0), kStandardPalette[0]);
}

TEST(TitleSequence, KeysTypedDuringTheAnimationAreDiscardedBeforeTheWait) {
  TitleRun run;
  run.fe.TypeAhead(Keys("xyz"));
  run.fe.Type(Keys("k"));
  TitleSequence(run.c);
  EXPECT_EQ(run.fe.waits(), 1);
  EXPECT_EQ(run.fe.KeysLeft(), 0u);
  EXPECT_FALSE(run.c.keyboard().HasKey());
  // The credit was on the screen while the sequence waited.
  EXPECT_TRUE(TextShows(run.fe.at_first_wait->graphics, 13, 43, "presenta:", 10, 0));
}

TEST(TitleSequence, KeysTypedWithTheAnswerAreKeptForLater) {
  TitleRun run;
  run.fe.TypeTogether(Keys("ab"));
  TitleSequence(run.c);
  ASSERT_TRUE(run.c.keyboard().HasKey());
  EXPECT_EQ(run.c.ReadKey(), 'b');
  EXPECT_EQ(run.fe.waits(), 1);
}

TEST(TitleSequence, StopsAtTheCreditUntilAKeyComes) {
  TitleRun run;
  EXPECT_THROW(TitleSequence(run.c), ScriptExhausted);
  // The run stopped at the wait, after the credit and before the title bar.
  EXPECT_TRUE(TextShows(run.c.screens().graphics, 12, 32, "Lorvano", 10, 0));
  EXPECT_EQ(run.c.screens().graphics.Pixel(200, 227), 2);
}

TEST(TitleSequence, RunsAtAFixedPaceOfAtMostSixtyFrames) {
  TitleRun run;
  RunTitle(run);
  const int trails_ms = run.fe.paused_at_first_wait;
  const int trail_frames = run.fe.shows_at_first_wait;
  const int opening_ms = run.fe.paused_ms() - trails_ms;
  const int opening_frames = run.fe.shows() - trail_frames;
  EXPECT_NEAR(trails_ms, 2000, 200);
  EXPECT_NEAR(opening_ms, 1500, 150);
  EXPECT_LE(trail_frames * 1000, 60 * trails_ms);
  EXPECT_LE(opening_frames * 1000, 60 * opening_ms);
  EXPECT_GE(trail_frames, 50);  // an animation, not a jump
  EXPECT_GE(opening_frames, 40);
}

TEST(TitleSequence, TheFramesShowTheStepsInTheirOrder) {
  // Pixels that tell how far the sequence has come, each true from some
  // frame on (until a later step covers it).
  enum Probe {
    kLeftBox,          // the left box's white frame over the last left square
    kRightTrailHalf,   // the right square of d = 110
    kRightBox,         // the right box's white frame
    kCredit,           // "presenta:" in the right box
    kTitleBoxOpening,  // black at the middle line of the title box, light green still near its top
    kTitleBoxOpen,     // black up to the top inside the frame
    kFieldStarted,     // the first steps of the light-green field
    kFieldGrown,       // the field far to the left
    kPanelStarted,     // red at the panel's middle line
    kPanelOpen,        // red up to the top of the panel
    kProbes
  };
  std::vector<std::array<bool, kProbes>> frames;
  TitleRun run;
  run.fe.OnShow([&frames](const Screens& shown) {
    const GraphicsScreen& g = shown.graphics;
    std::array<bool, kProbes> seen{};
    seen[kLeftBox] = g.Pixel(220, 175) == 15 && g.Pixel(270, 140) == 0;
    seen[kRightTrailHalf] = g.Pixel(530, 87) == 14;
    seen[kRightBox] = g.Pixel(420, 175) == 15 && g.Pixel(370, 140) == 0;
    seen[kCredit] = TextShows(g, 13, 43, "presenta:", 10, 0);
    seen[kTitleBoxOpening] = g.Pixel(320, 264) == 0 && g.Pixel(320, 230) == 10;
    seen[kTitleBoxOpen] = g.Pixel(320, 228) == 0 && g.Pixel(320, 227) == 10;
    seen[kFieldStarted] = g.Pixel(215, 120) == 10;
    seen[kFieldGrown] = g.Pixel(110, 150) == 10;
    seen[kPanelStarted] = g.Pixel(320, 142) == 4;
    seen[kPanelOpen] = g.Pixel(320, 60) == 4;
    frames.push_back(seen);
  });
  RunTitle(run);
  std::array<int, kProbes> first{};
  for (int probe = 0; probe < kProbes; ++probe) {
    first[probe] = -1;
    for (std::size_t k = 0; k < frames.size() && first[probe] < 0; ++k)
      if (frames[k][probe]) first[probe] = static_cast<int>(k);
    ASSERT_GE(first[probe], 0) << "probe " << probe << " never shown";
  }
  // The left box stands while the right trail is still growing; the title
  // box, the field and the panel each open over several frames, one after
  // the other.
  EXPECT_LT(first[kLeftBox], first[kRightTrailHalf]);
  EXPECT_LT(first[kRightTrailHalf], first[kRightBox]);
  EXPECT_LE(first[kRightBox], first[kCredit]);
  EXPECT_LT(first[kCredit], first[kTitleBoxOpening]);
  EXPECT_LT(first[kTitleBoxOpening], first[kTitleBoxOpen]);
  EXPECT_LT(first[kTitleBoxOpen], first[kFieldStarted]);
  EXPECT_LT(first[kFieldStarted], first[kFieldGrown]);
  EXPECT_LE(first[kFieldGrown], first[kPanelStarted]);
  EXPECT_LT(first[kPanelStarted], first[kPanelOpen]);
  // The credit stands alone on the screen while the sequence waits.
  EXPECT_FALSE(frames[static_cast<std::size_t>(first[kCredit])][kTitleBoxOpening]);
}

TEST(TitleSequence, ARestartReplaysItFromTheClearedScreen) {
  TitleRun first;
  RunTitle(first);
  TitleRun again;
  again.c.SetTextScreen();
  again.c.WriteText("resto del programma");
  RunTitle(again);
  again.c.Graphics().SetDisplayColour0(kStandardPalette[4]);
  again.c.Graphics().FillRectangle(0, 0, 639, 349, 7);
  again.fe.Type(Keys(" "));
  TitleSequence(again.c);
  EXPECT_EQ(again.c.screens().graphics, first.c.screens().graphics);
}

}  // namespace
}  // namespace giudizio
