// The pupil's values as the batch runs take them (--print for one pupil and
// the whole class): names and subjects as schools write them, in any
// alphabet, with apostrophes, hyphens, capitals and long subjects, brought to
// one form. The values stay UTF-8 (NFC); a judgment takes them through the
// composer's stand-ins (ComposerRecord). The interactive field editor keeps
// its own rules.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "compose/stand_ins.h"
#include "compose/student_record.h"

namespace giudizio {

// The longest values, in characters (a letter with its combining marks is
// one character, one column of the judgments).
inline constexpr int kBatchNameLength = 40;
inline constexpr int kBatchSubjectLength = 60;

// A value in UTF-8 (NFC), or the Italian message (UTF-8) of what is wrong
// with it, without the name of the option or column.
struct ValueResult {
  std::string text;
  std::string error;  // empty when the value is good
};

// A first name or a surname: letters of any alphabet, blanks, apostrophes
// and hyphens; the blanks at the ends trimmed and runs of blanks made one;
// every word, and every part after an apostrophe or a hyphen, with a capital
// first letter and the rest small; it starts with a letter; 1 to 40
// characters.
ValueResult BatchName(std::string_view utf8);

// A subject: letters of any alphabet, digits, blanks, apostrophes, hyphens,
// parentheses, slashes, dots, commas, colons and "&"; it starts with a letter or a digit; in
// small letters but for the words all in capitals (L2, TIC) of a subject
// that is not all in capitals; 1 to 60 characters.
ValueResult BatchSubject(std::string_view utf8);

// The sex as "m" or "f": m, f, maschio, femmina, male, female in any case.
ValueResult BatchSex(std::string_view utf8);

// The number of characters of a value (a letter with its combining marks is
// one).
int ValueLength(std::string_view utf8);

// A pupil's record (values in UTF-8, as the functions above give them) in
// the code page 437 the composer works on, each character the judgments'
// texts do not use as its stand-in in `stand_ins`, which turns the composed
// lines back into UTF-8.
StudentRecord ComposerRecord(const StudentRecord& utf8, StandIns& stand_ins);

// Which codes of `stand_ins` stand for characters two columns wide (小明), for
// the composer's `double_width`.
std::array<bool, 256> DoubleWidthCodes(const StandIns& stand_ins);

}  // namespace giudizio
