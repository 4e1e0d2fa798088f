// The 21 word lists the judgments are made of, and the reader that cuts the
// built-in list text into them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vocabulary/list_source.h"

namespace giudizio {

// The lists by number; slot 0 of the lists and of every list stays empty.
namespace word_list {
inline constexpr std::int16_t kEpithets = 1, kBehaviours = 2, kConnectives = 3, kEndowments = 4, kFaculties = 5,
                              kTimeOpeners = 6, kCircumstances = 7, kPlaces = 8, kQuestions = 9, kAnswers = 10,
                              kRemarks = 11, kAuthorities = 12, kActions = 13, kRhymesOni = 14, kRhymesUcci = 15,
                              kRhymesAni = 16, kRhymesIni = 17, kRhymesEtti = 18, kRhymesElli = 19, kSuffixes = 20,
                              kSchoolCircumstances = 21;
inline constexpr int kLists = 21;
inline constexpr int kMaxEntries = 45;  // the built-in text's limit
}  // namespace word_list

// WordLists and ListCount: entry i of list k is lists(k, i), 1 <= i <= count[k].
// Every list has room for the built-in text's 45 entries, so that a slot past
// a list's count reads as empty; a teacher's list may be longer.
struct WordLists {
  std::array<std::vector<std::string>, 22> entries = EmptyLists();
  std::array<std::int16_t, 22> count{};
  // The characters of a teacher's words that code page 437 lacks or that
  // the judgments' own texts do not use, for the text written out (--print,
  // the class): each entry's code and the UTF-8 it stands for, in the order
  // StandIns gave them. Empty for the built-in lists and for the screen.
  std::vector<std::pair<std::uint8_t, std::string>> stand_ins;

  static std::array<std::vector<std::string>, 22> EmptyLists() {
    std::array<std::vector<std::string>, 22> lists;
    for (auto& list : lists) list.resize(word_list::kMaxEntries + 1);
    return lists;
  }

  const std::string& operator()(int k, int i) const { return entries[k][i]; }
  friend bool operator==(const WordLists&, const WordLists&) = default;
};

// Where the next item of the list text begins.
struct ReadPosition {
  std::size_t offset = 0;
};

// Reads lists 1 to 21 from `source` at `position`, each up to its item
// "fine", and leaves `position` behind the 21st "fine". A fault of the text
// (a list of more than 45 entries, the text ending before the 21st "fine",
// anything but a comma or the line end after a closing quote) is a fatal
// error that names it.
void LoadWordLists(WordLists& lists, ReadPosition& position, std::string_view source = ListSource());

// The text of the next item of `source`, quoted or plain, and `position`
// moved past it and past its comma or line end.
std::string ReadItem(std::string_view source, ReadPosition& position);

}  // namespace giudizio
