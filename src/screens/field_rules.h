// The rules of the field editor that hold whoever types the text: which keys
// a field takes, the capital at the start of each word, the trailing blanks.
// EditField applies them key by key; the --print options go through the same
// rules as if typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace giudizio {

inline constexpr int kNameFieldLength = 21;
inline constexpr int kSubjectFieldLength = 15;

// Whether the editor takes a key with this code after the text typed so far:
// Backspace, Enter and Esc always; a blank except as the first character;
// otherwise the codes 65 to 165 (letters, a few signs, the accented letters).
bool FieldTakesKey(std::uint8_t code, std::string_view text);

// The code stored for a taken key: a small letter at the start of a word (the
// text empty or ending in a blank) becomes a capital, a capital elsewhere a
// small letter; every other code stays as typed.
std::uint8_t FieldLetterCase(std::uint8_t code, std::string_view text);

std::string WithoutTrailingBlanks(std::string_view text);

// A to Z turned into small letters; every other code stays.
std::string SmallLetters(std::string_view text);

// What a field of `length` makes of the characters in `typed` (no Enter,
// Backspace or Esc among them), as if they were typed and then Enter.
struct FieldOutcome {
  enum class Problem {
    kNone,
    kRefused,  // a character the field does not take (position says which)
    kCut,      // characters left over after the field was full
    kEmpty,    // nothing left once trailing blanks are removed
  };
  std::string text;  // the edited text, as EditField leaves it
  Problem problem = Problem::kNone;
  std::size_t position = 0;  // index into `typed` of the refused character
};
FieldOutcome TypeIntoField(std::string_view typed_cp437, int length);

}  // namespace giudizio
