// The checked run of the program.
#include "fuzz/harness/checked_run.h"

#include <memory>
#include <stdexcept>

#include "app/program.h"
#include "console/cp437.h"
#include "compose/composer.h"
#include "screens/layout.h"

namespace giudizio::hardening {
namespace {

// Thrown out of a wait to stop the run at the first broken rule.
struct RuleBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string PanelLinesFault(const Composer& composer, int panel, std::size_t width) {
  for (int line = 1; line <= kPanelLines; ++line) {
    const std::string& text = composer.PanelLines(panel, line);
    if (text.size() > width) {
      return "panel " + std::to_string(panel) + " line " + std::to_string(line) + " has " +
             std::to_string(text.size()) + " characters: \"" + Cp437ToUtf8(text) + "\"";
    }
  }
  return "";
}

// Once the panels are drawn, a text line that ran past its panel would have
// overwritten the double line beside it.
std::string FrameFault(const TextScreen& text) {
  if (text.At(1, 1).code != static_cast<std::uint8_t>(glyph::kTopLeft) ||
      text.At(1, place::kPanel2Column).code != static_cast<std::uint8_t>(glyph::kTopLeft)) {
    return "";  // the panels are not on the screen (the dialogs of the first run)
  }
  const auto double_line = static_cast<std::uint8_t>(glyph::kDoubleLine);
  for (int row = 4; row <= 19; ++row) {
    for (int column : {1, 50}) {
      if (text.At(row, column).code != double_line) {
        return "panel 1's frame is broken at row " + std::to_string(row) + ", column " + std::to_string(column);
      }
    }
  }
  // Below row 13 the menu box and the exit dialog draw their own borders.
  for (int row = 6; row < place::kMenuFirstRow; ++row) {
    for (int column : {place::kPanel2Column, 80}) {
      if (text.At(row, column).code != double_line) {
        return "panel 2's frame is broken at row " + std::to_string(row) + ", column " + std::to_string(column);
      }
    }
  }
  return "";
}

bool ScreenBlank(const TextScreen& text) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (text.At(row, column).code != ' ') return false;
    }
  }
  return true;
}

}  // namespace

std::string CheckAtWait(Console& console, const ProgramState& state) {
  const TextScreen& text = console.Text();
  if (text.Row25Written()) return "a cell of row 25 was written";
  if (state.loop.menu_visible != 0 && state.loop.menu_visible != -1) {
    return "MenuVisible is " + std::to_string(state.loop.menu_visible);
  }
  if (std::string f = PanelLinesFault(state.composer, 1, kWideLimit); !f.empty()) return f;
  if (std::string f = PanelLinesFault(state.composer, 2, kNarrowLimit); !f.empty()) return f;
  if (console.screens().mode == ScreenMode::kText) {
    if (std::string f = FrameFault(text); !f.empty()) return f;
  }
  // A function key's text is at most 15 characters on top of the queue.
  if (console.keyboard().Waiting() > Keyboard::kQueueLimit + Keyboard::kFunctionTextLength) {
    return std::to_string(console.keyboard().Waiting()) + " keys are waiting";
  }
  return "";
}

void CheckingFrontEnd::Show(const Screens& screens) {
  shown_mode_ = screens.mode;
  if (screens.mode == ScreenMode::kText) HeadlessFrontEnd::Show(screens);
}

void CheckingFrontEnd::WaitForKeys(Keyboard& keyboard, int timeout_ms) {
  if (console_ != nullptr && state_ != nullptr) {
    if (std::string fault = CheckAtWait(*console_, *state_); !fault.empty()) throw RuleBroken(fault);
  }
  if (timeout_ms != 0 && KeysLeft() == 0 && source_) {
    std::vector<KeyStroke> keys = source_();
    keys_taken_ += static_cast<long>(keys.size());
    if (!keys.empty()) TypeTogether(keys);
  }
  HeadlessFrontEnd::WaitForKeys(keyboard, timeout_ms);
}

CheckedRunResult RunChecked(CheckingFrontEnd& front_end, RandomState& random_state) {
  CheckedRunResult result;
  Console console(front_end);
  auto state = std::make_unique<ProgramState>();
  front_end.Watch(&console, state.get());
  try {
    const int status = RunUntilEnd(console, *state, random_state);
    if (status != 0) {
      result.fault = "the program ended with status " + std::to_string(status);
    } else if (!ScreenBlank(console.Text())) {
      result.fault = "FINISCO left the screen uncleared";
    } else {
      result.finished = true;
    }
  } catch (const ScriptExhausted&) {
    // The keys ran out while the program waited: a normal end of the run.
  } catch (const RuleBroken& broken) {
    result.fault = broken.what();
  } catch (const FatalError& error) {
    result.fault = "fatal error:" + error.Report();
  } catch (const std::exception& error) {
    result.fault = std::string("exception: ") + error.what();
  }
  front_end.Watch(nullptr, nullptr);
  return result;
}

}  // namespace giudizio::hardening
