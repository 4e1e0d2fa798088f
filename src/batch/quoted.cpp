// Values made safe and short for a message line.
#include "batch/quoted.h"

#include "console/letters.h"
#include "console/utf8.h"

namespace giudizio {

namespace {

bool ShownByCode(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0x2028 || ch == 0x2029 || IsFormatCharacter(ch);
}

std::string Code(char32_t ch) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string code;
  // Digits go in from the lowest up, each put in front, until nothing is left and there are at
  // least four: 0x1B gives "001B", and 0 gives "0000".
  for (char32_t rest = ch; rest != 0 || code.size() < 4; rest >>= 4) code.insert(code.begin(), kHex[rest & 0xF]);
  return "U+" + code;
}

}  // namespace

std::string Visible(std::string_view utf8, std::size_t max_characters) {
  std::string shown;
  std::size_t characters = 0;
  while (!utf8.empty()) {
    // Tested only while input remains, so a value of exactly the limit gets no "…".
    if (characters == max_characters) {
      shown += "…";
      break;
    }
    const Utf8Step step = DecodeUtf8(utf8);
    ++characters;
    if (!step.code_point) {
      shown += "\xEF\xBF\xBD";
      // At least one byte goes each time, or the loop would never end.
      utf8.remove_prefix(step.used > 0 ? step.used : 1);
      continue;
    }
    const char32_t ch = *step.code_point;
    // Must come before ShownByCode, which would write these out as codes, a tab as U+0009.
    if (ch == U'\n' || ch == U'\r' || ch == U'\t') {
      shown += ' ';
    } else if (ShownByCode(ch)) {
      shown += Code(ch);
    } else {
      shown.append(utf8.substr(0, step.used));
    }
    utf8.remove_prefix(step.used);
  }
  return shown;
}

std::string Quoted(std::string_view utf8) { return "«" + Visible(utf8) + "»"; }

}  // namespace giudizio
