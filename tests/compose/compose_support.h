// Helpers of the composition tests: the built-in lists, draws forced to given
// entries, a student record from UTF-8, panel text as UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compose/composer.h"
#include "compose/student_record.h"
#include "console/cp437.h"
#include "console/text_screen.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio::testing_support {

inline std::string Cp(std::string_view utf8) {
  auto text = Utf8ToCp437(utf8);
  EXPECT_TRUE(text.has_value()) << utf8;
  return text.value_or("");
}

// A clock that moves on by one hundredth at every reading, from midnight on,
// so every draw reads a new time.
inline std::function<TimeOfDay()> SteppingClock() {
  auto hundredths = std::make_shared<int>(0);
  return [hundredths] {
    const int h = ++*hundredths;
    return TimeOfDay{h / 360000 % 24, h / 6000 % 60, h / 100 % 60, h % 100};
  };
}

inline const WordLists& BuiltInLists() {
  static const WordLists lists = [] {
    WordLists loaded;
    ReadPosition position;
    LoadWordLists(loaded, position);
    return loaded;
  }();
  return lists;
}

// The index of an entry (given in UTF-8) in list k.
inline std::int16_t IndexOf(int k, std::string_view utf8) {
  const WordLists& lists = BuiltInLists();
  const std::string entry = Cp(utf8);
  for (std::int16_t i = 1; i <= lists.count[static_cast<std::size_t>(k)]; ++i)
    if (lists(k, i) == entry) return i;
  ADD_FAILURE() << "list " << k << " has no entry \"" << utf8 << "\"";
  return 1;
}

// Yields the given indexes in turn. Each expected draw names its count, so a
// draw made from another list than the test expects shows up as a failure.
class ForcedDraws final : public IndexSource {
 public:
  struct Draw {
    std::int16_t count;
    std::int16_t index;
  };
  ForcedDraws() = default;
  explicit ForcedDraws(std::vector<Draw> draws) : draws_(draws.begin(), draws.end()) {}

  // The draws that give these entries of these lists, in this order.
  static ForcedDraws Entries(const std::vector<std::pair<int, std::string_view>>& entries) {
    std::vector<Draw> draws;
    for (const auto& [list, text] : entries)
      draws.push_back({BuiltInLists().count[static_cast<std::size_t>(list)], IndexOf(list, text)});
    return ForcedDraws(draws);
  }
  void Then(std::int16_t count, std::int16_t index) { draws_.push_back({count, index}); }

  std::int16_t RandomIndex(std::int16_t n) override {
    asked_.push_back(n);
    if (draws_.empty()) {
      ADD_FAILURE() << "an unexpected draw " << asked_.size() << " of 1 to " << n;
      return 1;
    }
    const Draw draw = draws_.front();
    draws_.pop_front();
    EXPECT_EQ(n, draw.count) << "draw " << asked_.size() << " is from another list than expected";
    return draw.index;
  }
  std::size_t left() const { return draws_.size(); }
  std::vector<Draw> Draws() const { return {draws_.begin(), draws_.end()}; }
  const std::vector<std::int16_t>& asked() const { return asked_; }

 private:
  std::deque<Draw> draws_;
  std::vector<std::int16_t> asked_;
};

inline StudentRecord Student(std::string_view first_name, std::string_view surname, std::string_view sex,
                             std::string_view subject) {
  return {Cp(first_name), Cp(surname), std::string(sex), Cp(subject)};
}

// Lines first to last of a panel, in UTF-8.
inline std::vector<std::string> PanelText(const Composer& composer, int panel, int first, int last) {
  std::vector<std::string> lines;
  for (int line = first; line <= last; ++line) lines.push_back(Cp437ToUtf8(composer.PanelLines(panel, line)));
  return lines;
}

// Cells of one screen row, columns first to last, in UTF-8.
inline std::string ScreenText(const TextScreen& screen, int row, int first, int last) {
  std::string cp437;
  for (int column = first; column <= last; ++column) cp437 += static_cast<char>(screen.At(row, column).code);
  return Cp437ToUtf8(cp437);
}

inline std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace giudizio::testing_support
