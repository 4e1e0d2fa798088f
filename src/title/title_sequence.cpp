// The title sequence, step by step.
#include "title/title_sequence.h"

#include "console/colours.h"
#include "console/cp437.h"

namespace giudizio {
namespace {

// Shows a frame after every steps_per_frame steps of a loop, and the rest at
// the end, so the pace stays out of the drawing loops.
class Pacer {
 public:
  Pacer(Console& console, int steps_per_frame, int frame_ms)
      : console_(console), steps_per_frame_(steps_per_frame), frame_ms_(frame_ms) {}
  void Step() {
    if (++steps_ % steps_per_frame_ == 0) console_.ShowFrame(frame_ms_);
  }
  void Finish() {
    if (steps_ % steps_per_frame_ != 0) console_.ShowFrame(frame_ms_);
    steps_ = 0;
  }

 private:
  Console& console_;
  int steps_per_frame_;
  int frame_ms_;
  int steps_ = 0;
};

// The trails' diagonal: 220 pixels across, 125 down, to a square side of 100.
int TrailY(int d) { return 125 * d / 220; }
int TrailSide(int d) { return 100 * d / 220; }

}  // namespace

void TitleSequence(Console& c) {
  // 1. Mode and a cleared screen.
  c.SetGraphicsScreen();
  c.ClearScreen();

  // 2. The cleared screen has no pixel of colour 3: the fill makes it all green.
  c.Graphics().FloodFill(1, 100, 2, 3);

  Pacer trails(c, TitlePace::kTrailStepsPerFrame, TitlePace::kTrailFrameMs);
  // 3. Left trail.
  for (int d = 0; d <= 220; ++d) {
    const int y = TrailY(d);
    const int s = TrailSide(d);
    c.Graphics().Rectangle(d, y, d + s, y + s, d % 16);
    trails.Step();
  }
  // 4. Left box: white frame, black inside.
  c.Graphics().FillRectangle(220, 125, 320, 225);
  c.Graphics().FillRectangle(221, 126, 319, 224, colour::kBlack);

  // 5. Right trail, the mirror image about x = 320.
  for (int d = 0; d <= 220; ++d) {
    const int y = TrailY(d);
    const int s = TrailSide(d);
    c.Graphics().Rectangle(640 - d - s, y, 640 - d, y + s, d % 16);
    trails.Step();
  }
  // 6. Right box, sharing the frame column x = 320.
  c.Graphics().FillRectangle(320, 125, 420, 225, colour::kWhite);
  c.Graphics().FillRectangle(321, 126, 419, 224, colour::kBlack);
  trails.Finish();

  // 7. The credit.
  c.SetForeground(colour::kLightGreen);
  c.MoveCursor(12, 32);
  c.WriteText("Lorvano");
  c.MoveCursor(14, 33);
  c.WriteText("Vask ");
  c.MoveCursor(13, 43);
  c.WriteText("presenta:");

  // 8. Keys typed during the animation never skip this wait.
  c.DiscardKeys();
  c.ReadKey();

  // 9. Title bar.
  c.Graphics().FillRectangle(200, 227, 440, 301);

  // 10. The title box opens from its middle line, leaving a one-pixel frame.
  Pacer opening(c, TitlePace::kOpeningStepsPerFrame, TitlePace::kOpeningFrameMs);
  for (int d = 1; d <= 36; ++d) {
    // Each step waits a moment before it draws: the pacer's fixed frame
    // interval is that moment, so the box opens at the same speed anywhere.
    c.Graphics().FillRectangle(201, 264 - d, 439, 264 + d, colour::kBlack);
    opening.Step();
  }

  // 11. The title.
  c.MoveCursor(18, 39);
  c.WriteText("Il");
  c.MoveCursor(20, 32);
  c.WriteText("Giudizio Sapientoso");

  // 12. The light-green field grows left, right and up from y = 225.
  for (int d = 1; d <= 120; d += 2) {
    const int y = TrailY(d);
    c.Graphics().FillRectangle(220 - d, 125 - y, 420 + d, 225);
    opening.Step();
  }

  // 13. The red panel opens from its middle line y = 142.
  for (int d = 1; d <= 82; ++d) {
    c.Graphics().FillRectangle(103, 142 - d, 537, 142 + d, colour::kRed);
    opening.Step();
  }
  opening.Finish();
}

}  // namespace giudizio
