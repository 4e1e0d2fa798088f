// The browser's key values and modifiers as the PC key strokes the page
// gives the program: the rows the page adds to the PC key table (the
// browser's names, characters through the layout, Ctrl and Alt by the key,
// the break).
#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/pc_keys.h"

namespace giudizio {
namespace {

struct Case {
  const char* key;
  unsigned modifiers;
  WebKey expected;
};

WebKey Stroke(KeyStroke k) { return {WebKey::Kind::kStroke, k}; }
WebKey Char(int c) { return Stroke(KeyStroke::Character(static_cast<std::uint8_t>(c))); }
WebKey Scan(int s) { return Stroke(KeyStroke::Scan(static_cast<std::uint8_t>(s))); }

constexpr unsigned kShift = modifier::kShift, kCtrl = modifier::kCtrl, kAlt = modifier::kAlt;

const Case kCases[] = {
    // Characters as the layout typed them, Shift already in the character.
    {"a", 0, Char('a')},
    {"A", kShift, Char('A')},
    {"1", 0, Char('1')},
    {"!", kShift, Char('!')},
    {" ", 0, Char(' ')},
    // Accented letters, from a key of their own or a dead key: CP437 codes.
    {"è", 0, Char(138)},
    {"à", 0, Char(133)},
    {"ì", 0, Char(141)},
    {"ò", 0, Char(149)},
    {"ù", 0, Char(151)},
    {"é", 0, Char(130)},
    {"É", kShift, Char(144)},
    // Capitals CP437 lacks (Shift or Caps Lock): their small letters.
    {"À", kShift, Char(133)},
    {"È", kShift, Char(138)},
    {"Ì", kShift, Char(141)},
    {"Ò", kShift, Char(149)},
    {"Ù", kShift, Char(151)},
    // A character CP437 lacks: a key without a character.
    {"€", 0, Scan(scan::kNone)},
    // The browser's names of the other keys.
    {"Enter", 0, Char('\r')},
    {"Escape", 0, Char(27)},
    {"Backspace", 0, Char(8)},
    {"Tab", 0, Char(9)},
    {"Tab", kShift, Scan(15)},
    {"ArrowUp", 0, Scan(scan::kUp)},
    {"ArrowDown", 0, Scan(scan::kDown)},
    {"ArrowLeft", 0, Scan(scan::kLeft)},
    {"ArrowRight", 0, Scan(scan::kRight)},
    {"Home", 0, Scan(scan::kHome)},
    {"End", 0, Scan(scan::kEnd)},
    {"PageUp", 0, Scan(scan::kPageUp)},
    {"PageDown", 0, Scan(scan::kPageDown)},
    {"Insert", 0, Scan(scan::kInsert)},
    {"Delete", 0, Scan(scan::kDelete)},
    {"F1", 0, Stroke(KeyStroke::Function(1))},
    {"F10", 0, Stroke(KeyStroke::Function(10))},
    {"F1", kShift, Scan(84)},
    {"F12", 0, Scan(scan::kF12)},
    // Ctrl and Alt go by the key, whatever character it would type.
    {"a", kCtrl, Char(1)},
    {"f", kCtrl, Char(6)},
    {"Z", kCtrl | kShift, Char(26)},
    {"a", kAlt, Scan(30)},
    {"1", kAlt, Scan(120)},
    // The break, whichever name the browser gives Ctrl+Pause.
    {"Cancel", kCtrl, {WebKey::Kind::kBreak}},
    {"Pause", kCtrl, {WebKey::Kind::kBreak}},
    // Nothing of the PC: a lone modifier, a dead key, unknown names, F13.
    {"Shift", kShift, {}},
    {"Control", kCtrl, {}},
    {"Dead", 0, {}},
    {"CapsLock", 0, {}},
    {"F13", 0, {}},
    {"Fx", 0, {}},
    {"", 0, {}},
    {"ab", 0, {}},
};

TEST(WebKeysTest, EachKeyValueGivesThePcKeyStroke) {
  for (const Case& c : kCases) {
    const WebKey got = TranslateWebKey(c.key, c.modifiers);
    EXPECT_EQ(got.kind, c.expected.kind) << c.key << " modifiers " << c.modifiers;
    if (got.kind == WebKey::Kind::kStroke && c.expected.kind == WebKey::Kind::kStroke) {
      EXPECT_EQ(got.stroke, c.expected.stroke)
          << c.key << " modifiers " << c.modifiers << ": " << Describe(got.stroke) << " instead of "
          << Describe(c.expected.stroke);
    }
  }
}

}  // namespace
}  // namespace giudizio
