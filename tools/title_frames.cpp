// The title on the headless console, frame by frame.
#include "tools/title_frames.h"

#include <optional>

#include "console/console.h"
#include "frontends/headless/headless_front_end.h"
#include "title/intro_text.h"
#include "title/title_sequence.h"

namespace giudizio {
namespace {

// Keeps the graphics screen of the first blocking wait: the credit's.
class CreditFrontEnd : public HeadlessFrontEnd {
 public:
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override {
    if (timeout_ms != 0 && !credit && last_shown() != nullptr) credit = last_shown()->graphics;
    HeadlessFrontEnd::WaitForKeys(keyboard, timeout_ms);
  }
  std::optional<GraphicsScreen> credit;
};

}  // namespace

TitleFrames RunTitleFrames(bool keep_every_frame) {
  TitleFrames frames;
  CreditFrontEnd fe;
  if (keep_every_frame) fe.OnShow([&frames](const Screens& s) { frames.all.push_back(s.graphics); });
  Console console(fe);
  fe.Type(Keys(" "));
  TitleSequence(console);
  WordLists lists;
  ReadPosition position;
  IntroText(console, lists, position);
  frames.credit = *fe.credit;
  frames.last = console.screens().graphics;
  return frames;
}

}  // namespace giudizio
