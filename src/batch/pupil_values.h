// The pupil's values as the batch runs take them (--print for one pupil and
// the whole class): names and subjects as school registers hold them, with
// apostrophes, hyphens, capitals and longer subjects, brought to the form the
// program's fields give. The interactive field editor keeps its own rules.
#pragma once

#include <string>
#include <string_view>

namespace giudizio {

inline constexpr int kBatchNameLength = 21;
inline constexpr int kBatchSubjectLength = 30;

// A value in code page 437, or the Italian message (UTF-8) of what is wrong
// with it, without the name of the option or column.
struct ValueResult {
  std::string cp437;
  std::string error;  // empty when the value is good
};

// A first name or a surname from UTF-8 text: letters (accented ones too),
// blanks, apostrophes and hyphens; the blanks at the ends trimmed and runs of
// blanks made one; every word, and every part after an apostrophe or a
// hyphen, with a capital first letter and the rest small; 1 to 21 characters.
ValueResult BatchName(std::string_view utf8);

// A subject: the same characters, in small letters, 1 to 30 characters.
ValueResult BatchSubject(std::string_view utf8);

// The sex as "m" or "f": m, f, maschio, femmina, male, female in any case.
ValueResult BatchSex(std::string_view utf8);

}  // namespace giudizio
