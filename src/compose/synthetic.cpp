// The synthetic judgment, step by step, and the rhyme form of the surname.
#include "compose/synthetic.h"

#include <string_view>

#include "console/colours.h"
#include "console/places.h"

namespace giudizio {

namespace {

constexpr int kClearedRows = 14;  // rows 6 to 19, the panel's text area
constexpr std::int16_t kSuffixes = 6;

bool IsOneOf(char c, std::string_view letters) { return letters.find(c) != std::string_view::npos; }

// The rhyme form for a drawn suffix, by the surname's last character L, the
// one before it P and the two before L's Q. Only small letters match: a
// capital or an accented letter at the end joins the suffix as it stands.
std::string JoinSuffix(const std::string& surname, const std::string& suffix, std::int16_t group) {
  if (surname.empty()) return suffix;
  const std::size_t size = surname.size();
  const char last = surname[size - 1];
  const char before = size >= 2 ? surname[size - 2] : surname[0];
  const std::string_view pair = size >= 3 ? std::string_view(surname).substr(size - 3, 2) : std::string_view(surname);
  const std::string_view without_last = std::string_view(surname).substr(0, size - 1);
  const bool hard = IsOneOf(before, "cg");  // c or g before the last letter

  if (IsOneOf(last, "aou")) {
    // Rocca + etti: the hard sound before a front vowel needs an "h".
    return std::string(without_last) + (hard && group == 2 ? "h" : "") + suffix;
  }
  if (IsOneOf(last, "ei")) {
    // Bracci + oni keeps its "i": dropping it would harden the sound.
    if (group == 1 && (hard || pair == "ch" || pair == "gh")) return surname + suffix;
    return std::string(without_last) + suffix;
  }
  if (IsOneOf(last, "cg")) return surname + (group == 2 ? "h" : "") + suffix;
  return surname + suffix;
}

}  // namespace

void RhymeSuffix(Composer& composer, SyntheticVariables& synthetic, const WordLists& lists,
                 const StudentRecord& student, IndexSource& random) {
  synthetic.rhymed_surname = student.surname;
  synthetic.rhyme_list_no = 0;
  for (std::int16_t j = 1; j <= kSuffixes; ++j) {
    if (student.surname.ends_with(lists(word_list::kSuffixes, j)))
      synthetic.rhyme_list_no = static_cast<std::int16_t>(word_list::kActions + j);
  }
  if (synthetic.rhyme_list_no != 0) return;

  // The count is the six suffixes, whatever list 20 holds.
  const std::int16_t k = random.RandomIndex(kSuffixes);
  composer.draw_index = k;
  synthetic.drawn_suffix = lists.entries.at(word_list::kSuffixes).at(static_cast<std::size_t>(k));
  synthetic.rhyme_list_no = static_cast<std::int16_t>(word_list::kActions + k);
  synthetic.suffix_group = k < 4 ? 1 : 2;
  synthetic.rhymed_surname = JoinSuffix(student.surname, synthetic.drawn_suffix, synthetic.suffix_group);
}

void ClearSyntheticArea(Console& console) {
  console.SetForeground(colour::kBrown);
  const std::string blanks(static_cast<std::size_t>(kNarrowLimit), ' ');
  for (int row = place::kSyntheticFirstRow; row < place::kSyntheticFirstRow + kClearedRows; ++row) {
    console.MoveCursor(row, place::kSyntheticColumn);
    console.WriteLine(blanks);
  }
}

void ComposeSyntheticText(Composer& composer, SyntheticVariables& synthetic, const WordLists& lists,
                          const StudentRecord& student, IndexSource& random) {
  composer.panel_no = 2;
  composer.line_no = 1;
  for (int line = 1; line <= kShownSyntheticLines; ++line) composer.PanelLines(2, line).clear();

  Append(composer, "Come dice");
  MoveToLine(composer, 2);
  RhymeSuffix(composer, synthetic, lists, student, random);  // the suffix, when drawn, is the first draw
  Draw(composer, word_list::kAuthorities, lists, random);
  CurrentLine(composer) += ':';
  MoveToLine(composer, composer.line_no + 2);  // line 3 stays empty

  SetCurrentLine(composer, student.first_name + " " + synthetic.rhymed_surname);
  WrapNarrow(composer);
  NextLineIfUsed(composer);
  Append(composer, "che ");
  Draw(composer, word_list::kActions, lists, random);
  WrapNarrow(composer);
  NextLineIfUsed(composer);
  Draw(composer, synthetic.rhyme_list_no, lists, random);
  WrapNarrow(composer);
  Append(composer, ".");
  WrapNarrow(composer);
}

void ShowSynthetic(Console& console, const Composer& composer) {
  for (int i = 1; i <= kShownSyntheticLines; ++i) {
    console.MoveCursor(i + place::kSyntheticFirstRow - 1, place::kSyntheticColumn);
    console.WriteLine(composer.PanelLines(2, i));
  }
}

void ComposeSynthetic(Console& console, Composer& composer, SyntheticVariables& synthetic, const WordLists& lists,
                      const StudentRecord& student, IndexSource& random) {
  composer.panel_no = 2;
  ClearSyntheticArea(console);
  ComposeSyntheticText(composer, synthetic, lists, student, random);
  ShowSynthetic(console, composer);
}

}  // namespace giudizio
