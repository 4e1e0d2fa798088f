// The field editor: the marker, the key filter, the echo of each key.
#include "screens/field_editor.h"

#include <cstdint>

#include "screens/field_rules.h"
#include "screens/layout.h"

namespace giudizio {

namespace {

constexpr std::uint8_t kBackspace = 8, kEnter = 13, kEsc = 27, kBlank = 32;

// Waits for a key the field takes after `text`; refused keys leave no trace.
std::uint8_t ReadTakenKey(Console& console, const std::string& text) {
  for (;;) {
    const std::uint8_t code = console.ReadKey();
    if (FieldTakesKey(code, text)) return code;
  }
}

}  // namespace

void EditField(Console& console, std::string& edit_result, int length, int row, int column) {
  console.MoveCursor(row, column - 1);
  console.SetForeground(colour::kRed);
  console.WriteLine(std::string(1, glyph::kArrow));
  console.SetForeground(colour::kGreen);
  console.DiscardKeys();
  edit_result.clear();

  std::string text;
  while (static_cast<int>(text.size()) < length) {
    std::uint8_t key = ReadTakenKey(console, text);
    if (key == kEnter) break;
    if (key == kBackspace && !text.empty()) {
      const int old_length = static_cast<int>(text.size());
      text.pop_back();
      console.MoveCursor(row, column + old_length);
      console.WriteText(" ");
    }
    key = FieldLetterCase(key, text);
    if (key == kEsc) {
      text.clear();
      console.MoveCursor(row, column);
      console.WriteText(std::string(static_cast<std::size_t>(length) + 1, ' '));
    }
    if (key > 64 || key == kBlank) {
      text += static_cast<char>(key);
      console.MoveCursor(row, column + static_cast<int>(text.size()));
      console.WriteText(std::string(1, static_cast<char>(key)));
    }
  }

  edit_result = WithoutTrailingBlanks(text);
  console.MoveCursor(row, column - 1);
  console.WriteLine(" ");
}

}  // namespace giudizio
