// The batch runs' rules for names, subjects and the sex.
#include "batch/pupil_values.h"

#include <algorithm>
#include <optional>

#include "console/cp437.h"
#include "console/nfc.h"
#include "console/utf8.h"

namespace giudizio {

namespace {

bool IsLetter(std::uint8_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= 128 && code <= 154) ||
         (code >= 160 && code <= 165) || code == 225;  // ß
}

// The small and capital pairs of code page 437's letters.
constexpr std::uint8_t kPairs[][2] = {{135, 128}, {129, 154}, {130, 144}, {132, 142}, {134, 143},
                                      {145, 146}, {148, 153}, {164, 165}};

std::uint8_t Small(std::uint8_t code) {
  if (code >= 'A' && code <= 'Z') return static_cast<std::uint8_t>(code + 32);
  for (const auto& pair : kPairs)
    if (code == pair[1]) return pair[0];
  return code;
}

enum class Kind { kLetter, kBlank, kSign, kOther };

struct Character {
  Kind kind;
  std::uint8_t code;  // in code page 437, for a letter or a sign
};

// One character of a value. A capital that code page 437 lacks (À, È, Ì, Ò,
// Ù, as registers write surnames in capitals) becomes its small letter, the
// only form the screen can show. The typographic apostrophe that word
// processors put in place of ' and the no-break space count as ' and a blank.
Character Classify(char32_t ch) {
  if (ch == U' ' || ch == U'\t' || ch == U'\u00A0') return {Kind::kBlank, ' '};
  if (ch == U'\'' || ch == U'\u2019' || ch == U'\u02BC') return {Kind::kSign, '\''};
  if (ch == U'-' || ch == U'\u2010' || ch == U'\u2011') return {Kind::kSign, '-'};
  if (const auto code = UnicodeToCp437(ch); code && IsLetter(*code)) return {Kind::kLetter, *code};
  // Latin-1's capitals lie 32 below their small letters (× excepted); Ÿ apart.
  const char32_t lower = ch == U'\u0178' ? U'\u00FF' : ch >= U'\u00C0' && ch <= U'\u00DE' && ch != U'\u00D7' ? ch + 32 : ch;
  if (const auto code = UnicodeToCp437(lower); lower != ch && code && IsLetter(*code)) return {Kind::kLetter, *code};
  return {Kind::kOther, 0};
}

std::string Quoted(std::string_view utf8) { return "«" + std::string(utf8) + "»"; }

// A refused character as a message shows it: «x», or U+000A for a control
// character, which would break the message's line or show nothing.
std::string Shown(std::optional<char32_t> ch, std::string_view bytes) {
  if (ch && (*ch < 0x20 || *ch == 0x7F || (*ch >= 0x80 && *ch < 0xA0))) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string code = "U+00";
    code += kHex[(*ch >> 4) & 0xF];
    code += kHex[*ch & 0xF];
    return code;
  }
  return Quoted(bytes);
}

// The value's characters with the blanks trimmed and made single, each letter
// passed through `letter_case` (the code and whether a word starts there).
template <typename LetterCase>
ValueResult Normalise(std::string_view utf8, int length, LetterCase letter_case) {
  ValueResult result;
  if (!DecodeUtf8Text(utf8)) {
    result.error = "il testo non è in UTF-8 valido.";
    return result;
  }
  // Composed first, so that an "e" followed by a combining grave accent is
  // the one letter "è" that code page 437 holds.
  const std::string composed = NormaliseNfc(utf8);
  std::string_view rest = composed;
  std::string& text = result.cp437;
  bool blank_pending = false;
  while (!rest.empty()) {
    const Utf8Step step = DecodeUtf8(rest);
    const Character c = step.code_point ? Classify(*step.code_point) : Character{Kind::kOther, 0};
    if (c.kind == Kind::kOther) {
      result.cp437.clear();
      result.error = "il carattere " + Shown(step.code_point, rest.substr(0, step.used)) +
                     " non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e trattini).";
      return result;
    }
    rest.remove_prefix(step.used);
    if (c.kind == Kind::kBlank) {
      blank_pending = !text.empty();
      continue;
    }
    if (blank_pending) text += ' ';
    blank_pending = false;
    const bool word_start = text.empty() || text.back() == ' ' || text.back() == '\'' || text.back() == '-';
    text += static_cast<char>(c.kind == Kind::kLetter ? letter_case(c.code, word_start) : c.code);
  }
  if (text.empty()) {
    result.error = "il valore è vuoto.";
  } else if (static_cast<int>(text.size()) > length) {
    result.error = "il valore è troppo lungo (al massimo " + std::to_string(length) + " caratteri).";
  } else if (text.front() == '\'' || text.front() == '-') {
    // A name starts with a letter; a cell starting with "-" would also read
    // as a formula in a spreadsheet.
    result.error = "il valore deve cominciare con una lettera.";
  }
  if (!result.error.empty()) result.cp437.clear();
  return result;
}

}  // namespace

ValueResult BatchName(std::string_view utf8) {
  // As the field gives it: a small a to z at the start of a word becomes a
  // capital, an accented letter there stays as written; the rest is small.
  return Normalise(utf8, kBatchNameLength, [](std::uint8_t code, bool word_start) -> std::uint8_t {
    if (!word_start) return Small(code);
    return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 32) : code;
  });
}

ValueResult BatchSubject(std::string_view utf8) {
  return Normalise(utf8, kBatchSubjectLength, [](std::uint8_t code, bool) { return Small(code); });
}

ValueResult BatchSex(std::string_view utf8) {
  const std::size_t first = utf8.find_first_not_of(" \t");
  const std::size_t last = utf8.find_last_not_of(" \t");
  const std::string_view trimmed = first == std::string_view::npos ? std::string_view() : utf8.substr(first, last - first + 1);
  std::string word(trimmed);
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  ValueResult result;
  if (word == "m" || word == "maschio" || word == "male") {
    result.cp437 = "m";
  } else if (word == "f" || word == "femmina" || word == "female") {
    result.cp437 = "f";
  } else if (word.empty()) {
    result.error = "il valore è vuoto (m oppure f).";
  } else if (std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    result.error = "il valore dev'essere m oppure f.";
  } else {
    result.error = "il valore dev'essere m oppure f, non " + Quoted(trimmed) + ".";
  }
  return result;
}

}  // namespace giudizio
