// The 21 word lists the judgments are made of, and the reader that cuts the
// built-in list text into them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
inline constexpr int kMaxEntries = 45;
}  // namespace word_list

// WordLists and ListCount: entry i of list k is lists(k, i), 1 <= i <= count[k].
struct WordLists {
  std::array<std::array<std::string, 46>, 22> entries;
  std::array<std::int16_t, 22> count{};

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
