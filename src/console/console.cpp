// The console operations on the models.
#include "console/console.h"

#include <algorithm>

namespace giudizio {

std::string FatalError::Report() const {
  std::string report = "\n";
  report.append(what()).append(" [").append(Where()).append("]\n");
  return report;
}

std::string FatalError::Where() const {
  return std::string(where_.file) + ":" + std::to_string(where_.line) + " (" + where_.function + ")";
}

void Console::ShowIfChanged() {
  if (!changed_) return;
  front_end_.Show(screens_);
  changed_ = false;
}

void Console::SetTextScreen() {
  screens_.mode = ScreenMode::kText;
  screens_.text.RecordChanges(false);
  screens_.text.Reset();
  changed_ = true;
}

void Console::ClearScreen() {
  if (screens_.mode == ScreenMode::kGraphics) {
    screens_.graphics.Clear();
    screens_.text.Clear();
    screens_.text.TakeChanges();
  } else {
    screens_.text.Clear();
  }
  changed_ = true;
}

void Console::MoveCursor(int row, int column) {
  screens_.text.MoveCursor(row, column);
  changed_ = true;
}

void Console::SetForeground(int colour) {
  if (screens_.mode == ScreenMode::kGraphics) {
    screens_.graphics.SetForeground(colour);
  } else {
    screens_.text.SetForeground(colour);
  }
}

void Console::DrawWrittenText() {
  using Kind = TextScreen::GridChange::Kind;
  for (const TextScreen::GridChange& change : screens_.text.TakeChanges()) {
    switch (change.kind) {
      case Kind::kPut:
        screens_.graphics.DrawCharacter(change.row, change.column, change.code, screens_.graphics.Foreground(), 0);
        break;
      case Kind::kScroll:
        screens_.graphics.ScrollCharacterRows(1, TextScreen::kLastScrollRow);
        break;
      case Kind::kClear:
        screens_.graphics.Clear();
        break;
    }
  }
}

void Console::WriteText(std::string_view cp437) {
  screens_.text.WriteText(cp437);
  if (screens_.mode == ScreenMode::kGraphics) DrawWrittenText();
  changed_ = true;
  for (int bells = screens_.text.TakeBells(); bells > 0; --bells) Bell();
}

void Console::WriteLine(std::string_view cp437) {
  screens_.text.WriteLine(cp437);
  if (screens_.mode == ScreenMode::kGraphics) DrawWrittenText();
  changed_ = true;
  for (int bells = screens_.text.TakeBells(); bells > 0; --bells) Bell();
}

std::uint8_t Console::ReadKey() {
  while (!keyboard_.HasKey()) {
    ShowIfChanged();
    front_end_.WaitForKeys(keyboard_, -1);
  }
  return keyboard_.TakeForRead();
}

std::string Console::PollKey() {
  if (!keyboard_.HasKey()) {
    ShowIfChanged();
    front_end_.WaitForKeys(keyboard_, kPollWaitMs);
  }
  return keyboard_.TakeForPoll();
}

void Console::DiscardKeys() {
  front_end_.WaitForKeys(keyboard_, 0);
  keyboard_.Discard();
}

void Console::Bell() {
  ShowIfChanged();
  front_end_.Bell();
}

void Console::HideKeyLine() {
  screens_.key_line_visible = false;
  changed_ = true;
}

void Console::SetFunctionKeyText(int key, std::string_view cp437) { keyboard_.SetFunctionKeyText(key, cp437); }

void Console::SetGraphicsScreen() {
  screens_.mode = ScreenMode::kGraphics;
  screens_.graphics.Reset();
  // The new mode starts with its own character grid: cursor at row 1,
  // column 1, nothing of the text screen carried over.
  screens_.text.Reset();
  screens_.text.RecordChanges(true);
  changed_ = true;
}

void Console::ShowFrame(int delay_ms) {
  ShowIfChanged();
  std::int64_t remaining_ns = std::int64_t{std::max(delay_ms, 0)} * 1'000'000;
  if (pause_end_ns_) {
    const std::int64_t since_ns = front_end_.SteadyClockNs() - *pause_end_ns_;
    if (since_ns >= 0 && since_ns < kPaceWindowNs) remaining_ns -= since_ns;
  }
  const auto wait_ms = static_cast<int>((remaining_ns + 500'000) / 1'000'000);
  // The next frame counts from when this pause was due to end, not from when
  // it did: a pause that ends late (a wait is never shorter than asked, often
  // a little longer) and the rounding to whole milliseconds are taken off the
  // next frame, so that they do not add up over the title's frames.
  const std::int64_t due_ns = front_end_.SteadyClockNs() + std::max<std::int64_t>(remaining_ns, 0);
  if (wait_ms > 0) front_end_.Pause(wait_ms);
  pause_end_ns_ = due_ns;
}

void Console::EndProgram(int status) {
  ClearScreen();
  ShowIfChanged();
  throw ProgramEnd{status};
}

}  // namespace giudizio
