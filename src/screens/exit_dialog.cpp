// The exit dialog's box, its arrow and its key table.
#include "screens/exit_dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "screens/layout.h"

namespace giudizio {

namespace {

// The choices, numbered as the rows they stand on: row 16 + choice.
constexpr int kFinisco = 1, kRicomincio = 2, kContinuo = 3;
constexpr int kArrowColumn = 55;
constexpr int kChoiceColumn = 54;

int ChoiceRow(int choice) { return 16 + choice; }

void DrawBox(Console& console) {
  static constexpr std::string_view kChoices[] = {"   FINISCO", "   RICOMINCIO ", "   CONTINUO"};
  console.SetForeground(colour::kRed);
  console.MoveCursor(16, place::kPanel2Column);
  console.WriteLine(Panel2Separator());
  for (int choice = kFinisco; choice <= kContinuo; ++choice) {
    console.MoveCursor(ChoiceRow(choice), kChoiceColumn);
    console.WriteLine(kChoices[choice - 1]);
  }
}

// What a key from PollKey does to the selected choice.
struct KeyAction {
  enum class Kind { kNothing, kMove, kConfirm, kChoose } kind = Kind::kNothing;
  int value = 0;  // kMove: the step; kChoose: the choice
};

KeyAction ActionOf(const std::string& key) {
  using Kind = KeyAction::Kind;
  if (key == " " || key == "\r") return {Kind::kConfirm};
  if (key.size() == 2 && key[0] == '\0') {
    if (static_cast<std::uint8_t>(key[1]) == scan::kDown) return {Kind::kMove, +1};
    if (static_cast<std::uint8_t>(key[1]) == scan::kUp) return {Kind::kMove, -1};
    return {};
  }
  if (key == "c" || key == "C") return {Kind::kChoose, kContinuo};
  if (key == "r" || key == "R") return {Kind::kChoose, kRicomincio};
  if (key == "f" || key == "F" || key == "\x1b") return {Kind::kChoose, kFinisco};
  return {};
}

}  // namespace

void ExitDialog(Console& console, std::int16_t& restart_flag) {
  DrawBox(console);
  console.SetForeground(colour::kBrown);
  int choice = kFinisco;
  // Differs from `choice`, so that the first pass draws the arrow.
  int shown_choice = kRicomincio;
  for (;;) {
    if (shown_choice != choice) {
      console.MoveCursor(ChoiceRow(shown_choice), kArrowColumn);
      console.WriteLine(" ");
      console.MoveCursor(ChoiceRow(choice), kArrowColumn);
      console.SetForeground(colour::kBrown);
      console.WriteLine(std::string(1, glyph::kArrow));
      shown_choice = choice;
    }
    // PollKey waits a little when no key is waiting, so this loop does not spin.
    const KeyAction action = ActionOf(console.PollKey());
    if (action.kind == KeyAction::Kind::kConfirm) break;
    if (action.kind == KeyAction::Kind::kChoose) {
      choice = action.value;
      break;
    }
    if (action.kind == KeyAction::Kind::kMove) choice = (choice - 1 + action.value + 3) % 3 + 1;
  }
  if (choice == kRicomincio) restart_flag = 1;
  if (choice == kFinisco) console.EndProgram(0);
}

}  // namespace giudizio
