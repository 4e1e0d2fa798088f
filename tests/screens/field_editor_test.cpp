// The field editor driven by key scripts: the text it returns, the cells it
// echoes into, the marker, and the keys it leaves for the next reader.
#include "screens/field_editor.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "frontends/headless/headless_front_end.h"
#include "support/screen_testing.h"

namespace giudizio {
namespace {

constexpr int kRow = 22;
constexpr int kColumn = 12;

using testing::operator+;

const std::vector<KeyStroke> kF1 = {KeyStroke::Function(1)}, kF2 = {KeyStroke::Function(2)},
                             kF3 = {KeyStroke::Function(3)}, kF4 = {KeyStroke::Function(4)},
                             kF5 = {KeyStroke::Function(5)}, kUp = {KeyStroke::Scan(scan::kUp)},
                             kLeft = {KeyStroke::Scan(scan::kLeft)}, kDelete = {KeyStroke::Scan(scan::kDelete)};

struct Edit {
  std::string result;
  std::string cells;  // columns 11 to 35 of the field's row, as UTF-8
  std::size_t keys_left;
};

// Runs one edit on a row filled with '#', so that every cell the editor
// writes shows; F1 to F4 type "1" to "4" as they do in the program.
Edit RunEdit(const std::vector<KeyStroke>& keys, int length = 21) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetTextScreen();
  for (int key = 1; key <= 4; ++key) console.SetFunctionKeyText(key, std::to_string(key));
  console.MoveCursor(kRow, 1);
  console.WriteText(std::string(80, '#'));
  front_end.Type(keys);
  std::string result = "old";
  EditField(console, result, length, kRow, kColumn);
  EXPECT_EQ(console.Text().Foreground(), 2);
  return {result, testing::Cells(console.Text(), kRow, kColumn - 1, 35), front_end.KeysLeft()};
}

// The cells of columns 11 to 35 after an edit, as UTF-8: the erased marker,
// column 12, then the echo (CP437) over the '#'s.
std::string Cells(std::string_view column12, std::string_view echo) {
  std::string cells = " " + std::string(column12) + std::string(echo);
  while (cells.size() < 25) cells += '#';
  return Cp437ToUtf8(cells);
}

TEST(EditField, KeySequences) {
  const std::string twenty = "abcdefghijklmnopqrst";
  const std::string twenty_done = "Abcdefghijklmnopqrst";
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    int length;
    std::string result;
    std::string cells;
    std::size_t keys_left;
  };
  const Case cases[] = {
      {"Enter first", Keys("\r"), 21, "", Cells("#", ""), 0},
      {"Esc then Enter", Keys("\x1b\r"), 21, "", Cells(" ", std::string(21, ' ')), 0},
      {"Esc clears the text", Keys("mario\x1bluca\r"), 21, "Luca", Cells(" ", "Luca" + std::string(17, ' ')), 0},
      {"Backspace over every character", Keys("mario\b\b\b\b\b\r"), 21, "", Cells("#", "     "), 0},
      {"Backspace on an empty text", Keys("\b\bmario\r"), 21, "Mario", Cells("#", "Mario"), 0},
      {"Backspace then a letter", Keys("ma\bx\r"), 21, "Mx", Cells("#", "Mx"), 0},
      {"Backspace over a blank", Keys("mario \br\r"), 21, "Marior", Cells("#", "Marior"), 0},
      {"a blank first", Keys(" mario\r"), 21, "Mario", Cells("#", "Mario"), 0},
      {"two blanks inside", Keys("de  luca\r"), 21, "De  Luca", Cells("#", "De  Luca"), 0},
      {"a trailing blank", Keys("rossi \r"), 21, "Rossi", Cells("#", "Rossi "), 0},
      {"d'amico", Keys("d'amico\r"), 21, "Damico", Cells("#", "Damico"), 0},
      {"anna-maria", Keys("anna-maria\r"), 21, "Annamaria", Cells("#", "Annamaria"), 0},
      {"capitals", Keys("MARIO DE LUCA\r"), 21, "Mario De Luca", Cells("#", "Mario De Luca"), 0},
      {"mixed case", Keys("mArIo dE lUcA\r"), 21, "Mario De Luca", Cells("#", "Mario De Luca"), 0},
      {"an accented first letter", Keys("èva\r"), 21, std::string("èva"_cp), Cells("#", "èva"_cp), 0},
      {"digits and signs", Keys("r0ss1.,;:!?@\r"), 21, "Rss", Cells("#", "Rss"), 0},
      {"the 21st character ends the field", Keys(twenty + "ux\r"), 21, twenty_done + "u",
       Cells("#", twenty_done + "u"), 2},
      {"a blank fills the field", Keys(twenty + " x\r"), 21, twenty_done, Cells("#", twenty_done + " "), 2},
      {"F1 to F4 type refused digits", kF1 + Keys("m") + kF2 + kF3 + Keys("a") + kF4 + Keys("\r"), 21, "Ma",
       Cells("#", "Ma"), 0},
      {"keys without a character", Keys("m") + kUp + kLeft + kDelete + kF5 + Keys("a\r"), 21, "Ma",
       Cells("#", "Ma"), 0},
      {"length 0 reads no key", Keys("mario\r"), 0, "", Cells("#", ""), 6},
      {"length below 0 reads no key", Keys("mario\r"), -3, "", Cells("#", ""), 6},
      {"the subject field", Keys("storia dell'arte\r"), 15, "Storia Dellarte", Cells("#", "Storia Dellarte"), 1},
  };
  for (const Case& c : cases) {
    const Edit got = RunEdit(c.keys, c.length);
    EXPECT_EQ(got.result, c.result) << c.name;
    EXPECT_EQ(got.cells, c.cells) << c.name;
    EXPECT_EQ(got.keys_left, c.keys_left) << c.name;
  }
}

TEST(EditField, MarkerAndEchoColours) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetTextScreen();
  std::vector<TextScreen> at_waits;
  front_end.OnShow([&](const Screens& s) { at_waits.push_back(s.text); });
  front_end.Type(Keys("ab\r"));
  std::string result;
  EditField(console, result, 21, kRow, kColumn);
  ASSERT_EQ(at_waits.size(), 3u);
  // Before the first key: the marker in colour 4, nothing else.
  EXPECT_EQ(at_waits[0].At(kRow, 11).code, 26);
  EXPECT_EQ(at_waits[0].At(kRow, 11).foreground, 4);
  EXPECT_EQ(at_waits[0].At(kRow, 13).code, ' ');
  // The letters stand from column + 1 on, in colour 2.
  EXPECT_EQ(at_waits[2].At(kRow, 13).code, 'A');
  EXPECT_EQ(at_waits[2].At(kRow, 13).foreground, 2);
  EXPECT_EQ(at_waits[2].At(kRow, 14).code, 'b');
  EXPECT_EQ(at_waits[2].At(kRow, 11).code, 26);
  // Writing the marker and erasing it both end the line.
  EXPECT_EQ(console.Text().At(kRow, 11).code, ' ');
  EXPECT_EQ(console.Text().CursorRow(), kRow + 1);
  EXPECT_EQ(console.Text().CursorColumn(), 1);
}

TEST(EditField, EscClearsTheFieldButKeepsTheMarker) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetTextScreen();
  console.MoveCursor(kRow, 1);
  console.WriteText(std::string(80, '#'));
  std::vector<TextScreen> at_waits;
  front_end.OnShow([&](const Screens& s) { at_waits.push_back(s.text); });
  front_end.Type(Keys("ab\x1b" "c\r"));
  std::string result;
  EditField(console, result, 21, kRow, kColumn);
  EXPECT_EQ(result, "C");
  // The wait after Esc: the marker still stands at column 11; columns 12 to
  // 33 (the blank before the text and the 21 cells of the text) are blank.
  ASSERT_EQ(at_waits.size(), 5u);
  const TextScreen& after_esc = at_waits[3];
  EXPECT_EQ(after_esc.At(kRow, 11).code, 26);
  EXPECT_EQ(after_esc.At(kRow, 11).foreground, 4);
  EXPECT_EQ(testing::Cells(after_esc, kRow, 12, 34), std::string(22, ' ') + "#");
  EXPECT_EQ(at_waits[4].At(kRow, 13).code, 'C');
}

TEST(EditField, KeysTypedBeforeTheEditAreDiscarded) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetTextScreen();
  front_end.TypeAhead(Keys("xyz"));
  front_end.Type(Keys("a\r"));
  std::string result;
  EditField(console, result, 21, kRow, kColumn);
  EXPECT_EQ(result, "A");
}

}  // namespace
}  // namespace giudizio
