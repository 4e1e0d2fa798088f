// What each of the 21 lists is to a teacher: its heading in a words file,
// what it is for, and the bounds its entries keep so that the judgments
// still fit their panels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace giudizio {

// Where a list's entries go, which decides the width they must fit.
enum class ListPanel : std::uint8_t {
  kNarrative,  // the 46-column panel on the left
  kSynthetic,  // the 22-column panel on the right
};

struct WordListInfo {
  std::string_view heading;  // the name between the brackets, UTF-8
  ListPanel panel;
  int max_characters;          // an entry's length, in characters
  std::string_view about;      // the template's comment: what the list is for, how it is used
};

// The most entries a teacher's list may hold.
inline constexpr int kMaxTeacherEntries = 1000;
// The longest word (a run without a blank) of a narrative entry: the
// 46-column cut needs a blank in every line it cuts.
inline constexpr int kMaxNarrativeWord = 20;

// Lists 1 to 21.
const WordListInfo& ListInfo(int list);

// The list a heading names (ASCII letters in either case), or nullopt.
std::optional<int> ListNamed(std::string_view heading);

}  // namespace giudizio
