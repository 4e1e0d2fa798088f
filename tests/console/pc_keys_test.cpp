// The PC key table: {key, modifiers} to the code the BIOS gives.
#include "console/pc_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace giudizio {
namespace {

constexpr unsigned kShift = modifier::kShift, kCtrl = modifier::kCtrl, kAlt = modifier::kAlt;

PcKey Key(char c) { return *PcKeyOf(c); }
KeyStroke C(int c) { return KeyStroke::Character(static_cast<std::uint8_t>(c)); }
KeyStroke S(int s) { return KeyStroke::Scan(static_cast<std::uint8_t>(s)); }

TEST(PcKeys, GiveTheBiosCodes) {
  struct Case {
    PcKey key;
    unsigned modifiers;
    KeyStroke want;
  };
  const Case cases[] = {
      // Letters: the letter, its capital, 1 to 26, the key's scan code.
      {Key('a'), 0, C('a')},
      {Key('a'), kShift, C('A')},
      {Key('a'), kCtrl, C(1)},
      {Key('z'), kCtrl, C(26)},
      {Key('m'), kCtrl, C(13)},
      {Key('a'), kAlt, S(30)},
      {Key('q'), kAlt, S(16)},
      {Key('m'), kAlt, S(50)},
      {Key('z'), kAlt, S(44)},
      {Key('a'), kCtrl | kShift, C(1)},
      // Digits and signs.
      {Key('1'), 0, C('1')},
      {Key('1'), kShift, C('!')},
      {Key('1'), kAlt, S(120)},
      {Key('0'), kAlt, S(129)},
      {Key('2'), kCtrl, S(3)},
      {Key('6'), kCtrl, C(30)},
      {Key('5'), kCtrl, S(scan::kNone)},
      {Key('-'), kAlt, S(130)},
      {Key('='), kAlt, S(131)},
      {Key('['), kCtrl, C(27)},
      // Enter, Esc, Backspace, Tab, Space.
      {PcKey::kEnter, 0, C(13)},
      {PcKey::kEnter, kCtrl, C(10)},
      {PcKey::kEnter, kAlt, S(28)},
      {PcKey::kEscape, 0, C(27)},
      {PcKey::kEscape, kAlt, S(1)},
      {PcKey::kBackspace, 0, C(8)},
      {PcKey::kBackspace, kCtrl, C(127)},
      {PcKey::kBackspace, kAlt, S(14)},
      {PcKey::kTab, 0, C(9)},
      {PcKey::kTab, kShift, S(15)},
      {PcKey::kTab, kCtrl, S(148)},
      {PcKey::kTab, kAlt, S(165)},
      {Key(' '), 0, C(' ')},
      {Key(' '), kAlt, S(57)},
      // Cursor and editing keys: Shift leaves them, Ctrl and Alt have codes.
      {PcKey::kUp, 0, S(72)},
      {PcKey::kUp, kShift, S(72)},
      {PcKey::kUp, kCtrl, S(141)},
      {PcKey::kUp, kAlt, S(152)},
      {PcKey::kDown, 0, S(80)},
      {PcKey::kDown, kCtrl, S(145)},
      {PcKey::kLeft, kCtrl, S(115)},
      {PcKey::kRight, kCtrl, S(116)},
      {PcKey::kRight, kAlt, S(157)},
      {PcKey::kHome, 0, S(71)},
      {PcKey::kHome, kCtrl, S(119)},
      {PcKey::kEnd, 0, S(79)},
      {PcKey::kEnd, kCtrl, S(117)},
      {PcKey::kPageUp, 0, S(73)},
      {PcKey::kPageUp, kCtrl, S(132)},
      {PcKey::kPageDown, 0, S(81)},
      {PcKey::kPageDown, kCtrl, S(118)},
      {PcKey::kInsert, 0, S(82)},
      {PcKey::kInsert, kAlt, S(162)},
      {PcKey::kDelete, 0, S(83)},
      {PcKey::kDelete, kCtrl, S(147)},
      // Function keys: F1 to F10 as function keys, their variants 84 to 113;
      // F11 and F12 133 and 134, their variants 135 to 140.
      {FunctionPcKey(1), 0, KeyStroke::Function(1)},
      {FunctionPcKey(10), 0, KeyStroke::Function(10)},
      {FunctionPcKey(1), kShift, S(84)},
      {FunctionPcKey(10), kShift, S(93)},
      {FunctionPcKey(1), kCtrl, S(94)},
      {FunctionPcKey(10), kCtrl, S(103)},
      {FunctionPcKey(1), kAlt, S(104)},
      {FunctionPcKey(10), kAlt, S(113)},
      {FunctionPcKey(11), 0, S(133)},
      {FunctionPcKey(12), 0, S(134)},
      {FunctionPcKey(11), kShift, S(135)},
      {FunctionPcKey(12), kShift, S(136)},
      {FunctionPcKey(11), kCtrl, S(137)},
      {FunctionPcKey(12), kCtrl, S(138)},
      {FunctionPcKey(11), kAlt, S(139)},
      {FunctionPcKey(12), kAlt, S(140)},
      {PcKey::kF12, kAlt, S(140)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PcKeyStroke(c.key, c.modifiers), c.want)
        << "key " << static_cast<int>(c.key) << " modifiers " << c.modifiers << ": got "
        << Describe(PcKeyStroke(c.key, c.modifiers)) << ", want " << Describe(c.want);
  }
}

TEST(PcKeys, EveryKeyIsInTheTableOnce) {
  std::set<PcKey> seen;
  for (const PcKeyCodes& row : PcKeyTable()) EXPECT_TRUE(seen.insert(row.key).second) << static_cast<int>(row.key);
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(seen.contains(Key(c))) << c;
  for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(seen.contains(Key(c))) << c;
  for (int n = 1; n <= 12; ++n) EXPECT_TRUE(seen.contains(FunctionPcKey(n))) << "F" << n;
  for (PcKey k = PcKey::kEnter; k <= PcKey::kDelete; k = static_cast<PcKey>(static_cast<int>(k) + 1))
    EXPECT_TRUE(seen.contains(k)) << static_cast<int>(k);
}

TEST(PcKeys, CharactersNameTheKeysTheyAreTypedWith) {
  EXPECT_EQ(PcKeyOf('A'), PcKeyOf('a'));
  EXPECT_EQ(PcKeyOf('!'), PcKeyOf('1'));
  EXPECT_EQ(PcKeyOf('_'), PcKeyOf('-'));
  EXPECT_EQ(PcKeyOf('?'), PcKeyOf('/'));
  EXPECT_EQ(PcKeyOf('\r'), std::nullopt);
  EXPECT_EQ(PcKeyOf('\x7f'), std::nullopt);
  EXPECT_EQ(PcKeyOf(static_cast<char>(0xE8)), std::nullopt);
  EXPECT_EQ(AltScanCode('a'), 30);
  EXPECT_EQ(AltScanCode('L'), 38);
  EXPECT_EQ(AltScanCode('@'), 121);  // Shift+2
  EXPECT_EQ(AltScanCode('\t'), scan::kNone);
}

TEST(PcKeys, TextGivesItsCp437CodeOrAKeyWithoutCharacter) {
  struct Case {
    char32_t typed;
    KeyStroke want;
  };
  const Case cases[] = {
      {U'a', C('a')},     {U'Z', C('Z')},    {U'~', C('~')},     {U'è', C(138)},
      {U'à', C(133)},     {U'ò', C(149)},    {U'ù', C(151)},     {U'ì', C(141)},
      {U'É', C(144)},     {U'Ñ', C(165)},
      // Capitals CP437 lacks type their small letters.
      {U'À', C(133)},     {U'È', C(138)},    {U'Ì', C(141)},     {U'Ò', C(149)},
      {U'Ù', C(151)},     {U'Â', C(131)},    {U'Ÿ', C(152)},     {U'Ú', C(163)},
      {U'Ã', S(scan::kNone)},  // nor has it ã
      {U'×', S(scan::kNone)},  {U'Ł', S(scan::kNone)},
      {U'€', S(scan::kNone)}, {U'\r', S(scan::kNone)}, {U'\x7f', S(scan::kNone)},
      {U'\x85', S(scan::kNone)}, {U'☺', S(scan::kNone)},  // a glyph of code 1 is no key
      {U'⌂', S(scan::kNone)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextKeyStroke(c.typed), c.want) << "U+" << std::hex << static_cast<unsigned>(c.typed);
  }
}

}  // namespace
}  // namespace giudizio
