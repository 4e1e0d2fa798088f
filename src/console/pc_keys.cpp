// The PC keyboard's codes as the BIOS gives them.
#include "console/pc_keys.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace giudizio {
namespace {

constexpr KeyStroke kNothing = KeyStroke::Scan(scan::kNone);
constexpr KeyStroke C(int code) { return KeyStroke::Character(static_cast<std::uint8_t>(code)); }
constexpr KeyStroke S(int code) { return KeyStroke::Scan(static_cast<std::uint8_t>(code)); }
constexpr PcKey K(char c) { return static_cast<PcKey>(c); }

// The keys of the PC keyboard's rows, by their scan codes, and the signs
// their keys type with Shift.
constexpr std::string_view kRowQ = "qwertyuiop[]";    // 16 to 27
constexpr std::string_view kRowA = "asdfghjkl;'`";    // 30 to 41
constexpr std::string_view kRowZ = "\\zxcvbnm,./";    // 43 to 53
constexpr std::string_view kDigits = "1234567890-=";  // Alt: 120 to 131
constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";

constexpr std::uint8_t AltScan(char c) {
  if (const auto k = kRowQ.find(c); k != std::string_view::npos) return static_cast<std::uint8_t>(16 + k);
  if (const auto k = kRowA.find(c); k != std::string_view::npos) return static_cast<std::uint8_t>(30 + k);
  if (const auto k = kRowZ.find(c); k != std::string_view::npos) return static_cast<std::uint8_t>(43 + k);
  if (const auto k = kDigits.find(c); k != std::string_view::npos) return static_cast<std::uint8_t>(120 + k);
  if (c == ' ') return 57;
  return scan::kNone;
}

constexpr PcKeyCodes Letter(char c) {
  return {K(c), C(c), C(c - 'a' + 'A'), C(c - 'a' + 1), S(AltScan(c))};
}

// The table. Shift leaves the cursor and editing keys as they are; Ctrl with
// a digit or sign gives a control code only where the PC has one (Ctrl+2 is
// the key without a character of scan 3, Ctrl+6 is 30, Ctrl+- is 31).
constexpr std::array kTable = {
    PcKeyCodes{K(' '), C(' '), C(' '), C(' '), S(57)},
    PcKeyCodes{K('\''), C('\''), C('"'), kNothing, S(40)},
    PcKeyCodes{K(','), C(','), C('<'), kNothing, S(51)},
    PcKeyCodes{K('-'), C('-'), C('_'), C(31), S(130)},
    PcKeyCodes{K('.'), C('.'), C('>'), kNothing, S(52)},
    PcKeyCodes{K('/'), C('/'), C('?'), kNothing, S(53)},
    PcKeyCodes{K('0'), C('0'), C(')'), kNothing, S(129)},
    PcKeyCodes{K('1'), C('1'), C('!'), kNothing, S(120)},
    PcKeyCodes{K('2'), C('2'), C('@'), S(3), S(121)},
    PcKeyCodes{K('3'), C('3'), C('#'), kNothing, S(122)},
    PcKeyCodes{K('4'), C('4'), C('$'), kNothing, S(123)},
    PcKeyCodes{K('5'), C('5'), C('%'), kNothing, S(124)},
    PcKeyCodes{K('6'), C('6'), C('^'), C(30), S(125)},
    PcKeyCodes{K('7'), C('7'), C('&'), kNothing, S(126)},
    PcKeyCodes{K('8'), C('8'), C('*'), kNothing, S(127)},
    PcKeyCodes{K('9'), C('9'), C('('), kNothing, S(128)},
    PcKeyCodes{K(';'), C(';'), C(':'), kNothing, S(39)},
    PcKeyCodes{K('='), C('='), C('+'), kNothing, S(131)},
    PcKeyCodes{K('['), C('['), C('{'), C(27), S(26)},
    PcKeyCodes{K('\\'), C('\\'), C('|'), C(28), S(43)},
    PcKeyCodes{K(']'), C(']'), C('}'), C(29), S(27)},
    PcKeyCodes{K('`'), C('`'), C('~'), kNothing, S(41)},
    Letter('a'), Letter('b'), Letter('c'), Letter('d'), Letter('e'), Letter('f'), Letter('g'),
    Letter('h'), Letter('i'), Letter('j'), Letter('k'), Letter('l'), Letter('m'), Letter('n'),
    Letter('o'), Letter('p'), Letter('q'), Letter('r'), Letter('s'), Letter('t'), Letter('u'),
    Letter('v'), Letter('w'), Letter('x'), Letter('y'), Letter('z'),
    PcKeyCodes{PcKey::kEnter, C(13), C(13), C(10), S(28)},
    PcKeyCodes{PcKey::kEscape, C(27), C(27), C(27), S(1)},
    PcKeyCodes{PcKey::kBackspace, C(8), C(8), C(127), S(14)},
    PcKeyCodes{PcKey::kTab, C(9), S(scan::kShiftTab), S(148), S(165)},
    PcKeyCodes{PcKey::kUp, S(scan::kUp), S(scan::kUp), S(141), S(152)},
    PcKeyCodes{PcKey::kDown, S(scan::kDown), S(scan::kDown), S(145), S(160)},
    PcKeyCodes{PcKey::kLeft, S(scan::kLeft), S(scan::kLeft), S(115), S(155)},
    PcKeyCodes{PcKey::kRight, S(scan::kRight), S(scan::kRight), S(116), S(157)},
    PcKeyCodes{PcKey::kHome, S(scan::kHome), S(scan::kHome), S(119), S(151)},
    PcKeyCodes{PcKey::kEnd, S(scan::kEnd), S(scan::kEnd), S(117), S(159)},
    PcKeyCodes{PcKey::kPageUp, S(scan::kPageUp), S(scan::kPageUp), S(132), S(153)},
    PcKeyCodes{PcKey::kPageDown, S(scan::kPageDown), S(scan::kPageDown), S(118), S(161)},
    PcKeyCodes{PcKey::kInsert, S(scan::kInsert), S(scan::kInsert), S(146), S(162)},
    PcKeyCodes{PcKey::kDelete, S(scan::kDelete), S(scan::kDelete), S(147), S(163)},
    // F1 to F10: Shift 84 to 93, Ctrl 94 to 103, Alt 104 to 113.
    PcKeyCodes{FunctionPcKey(1), KeyStroke::Function(1), S(84), S(94), S(104)},
    PcKeyCodes{FunctionPcKey(2), KeyStroke::Function(2), S(85), S(95), S(105)},
    PcKeyCodes{FunctionPcKey(3), KeyStroke::Function(3), S(86), S(96), S(106)},
    PcKeyCodes{FunctionPcKey(4), KeyStroke::Function(4), S(87), S(97), S(107)},
    PcKeyCodes{FunctionPcKey(5), KeyStroke::Function(5), S(88), S(98), S(108)},
    PcKeyCodes{FunctionPcKey(6), KeyStroke::Function(6), S(89), S(99), S(109)},
    PcKeyCodes{FunctionPcKey(7), KeyStroke::Function(7), S(90), S(100), S(110)},
    PcKeyCodes{FunctionPcKey(8), KeyStroke::Function(8), S(91), S(101), S(111)},
    PcKeyCodes{FunctionPcKey(9), KeyStroke::Function(9), S(92), S(102), S(112)},
    PcKeyCodes{FunctionPcKey(10), KeyStroke::Function(10), S(93), S(103), S(113)},
    // F11 and F12 came with the enhanced keyboard, codes of their own.
    PcKeyCodes{FunctionPcKey(11), S(scan::kF11), S(135), S(137), S(139)},
    PcKeyCodes{FunctionPcKey(12), S(scan::kF12), S(136), S(138), S(140)},
};

// The table's row of each key value, or -1.
constexpr std::array<int, 256> kRowOf = [] {
  std::array<int, 256> rows{};
  rows.fill(-1);
  for (std::size_t i = 0; i < kTable.size(); ++i) rows[static_cast<std::uint8_t>(kTable[i].key)] = static_cast<int>(i);
  return rows;
}();

// The small letter of a capital of Latin-1 (À to Þ but ×, and Ÿ), which
// lie 32 below their small letters; any other character as it is.
constexpr char32_t SmallLatin1Letter(char32_t ch) {
  if (ch == U'\u0178') return U'\u00FF';
  if (ch >= U'\u00C0' && ch <= U'\u00DE' && ch != U'\u00D7') return ch + 32;
  return ch;
}

}  // namespace

std::optional<PcKey> PcKeyOf(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (const auto k = kShifted.find(c); k != std::string_view::npos) c = kUnshifted[k];
  if (kRowOf[static_cast<unsigned char>(c)] < 0) return std::nullopt;
  return K(c);
}

std::span<const PcKeyCodes> PcKeyTable() { return kTable; }

KeyStroke PcKeyStroke(PcKey key, unsigned modifiers) {
  const int row = kRowOf[static_cast<std::uint8_t>(key)];
  if (row < 0) return kNothing;
  const PcKeyCodes& codes = kTable[static_cast<std::size_t>(row)];
  if (modifiers & modifier::kCtrl) return codes.ctrl;
  if (modifiers & modifier::kAlt) return codes.alt;
  if (modifiers & modifier::kShift) return codes.shift;
  return codes.plain;
}

std::uint8_t AltScanCode(char c) {
  const std::optional<PcKey> key = PcKeyOf(c);
  return key ? AltScan(static_cast<char>(*key)) : scan::kNone;
}

KeyStroke TextKeyStroke(char32_t code_point) {
  // A character typed as a glyph of code page 437's first 32 codes would be a
  // control to the program: it is not a key of the keyboard either way.
  if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0)) return kNothing;
  auto code = UnicodeToCp437(code_point);
  // A capital the code page lacks (À, È, Ì, Ò, Ù, Â...) types its small
  // letter, the one the screen can show, rather than nothing.
  if (!code) code = UnicodeToCp437(SmallLatin1Letter(code_point));
  if (!code || *code < 0x20 || *code == 0x7F) return kNothing;
  return KeyStroke::Character(*code);
}

}  // namespace giudizio
