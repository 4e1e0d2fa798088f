// The composer's operations: appends never cut, the cuts of both widths, and
// what happens at the edges (no blank, line 20, the next line's old text).
#include "compose/composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "compose_support.h"

namespace giudizio {
namespace {

using testing_support::BuiltInLists;
using testing_support::ForcedDraws;

// Runs without a blank or a hyphen: a line can be cut only where a case puts one, and the two
// letters show which side of the cut the text came from.
std::string X(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }
std::string Y(int n) { return std::string(static_cast<std::size_t>(n), 'y'); }

// One operation on one panel: the state before, what is run, the state after. `lines_after` may be
// longer than `lines`, when a cut fills lines that were empty.
struct Case {
  const char* name;
  int panel;
  int line_no;
  std::vector<std::string> lines;  // from line `line_no` on
  std::function<void(Composer&)> run;
  int line_no_after;
  std::vector<std::string> lines_after;  // from line `line_no` on
};

// Sets the word and appends it as it is; a case that wants the line cut calls a wrap afterwards.
void Word(Composer& c, std::string text) {
  c.current_word = std::move(text);
  AppendWord(c);
}

// The two widths differ in their limits. WrapWide acts above 46 characters and looks for the last
// blank back from column 47; WrapNarrow acts above 22 and looks back from column 22. The blank cut
// at is dropped: 39 x, a blank and 20 more characters become lines of 39 and 20. Without a blank
// the cut comes after the last hyphen that fits, which stays on its line, or else after 46 or 21
// characters.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"AppendWord never cuts", 1, 3, {X(40)}, [](Composer& c) { Word(c, " " + Y(9)); }, 3, {X(40) + " " + Y(9)}},
      {"WrapWide leaves 46 characters alone", 1, 3, {X(45) + " "}, WrapWide, 3, {X(45) + " "}},
      {"AppendBlank on 46: the cut is the new blank, the next line empty",
       1, 3, {X(46), "old"},
       [](Composer& c) {
         AppendBlank(c);
         NextLineIfUsed(c);  // stays: the new paragraph leaves no empty line
       },
       4, {X(46), ""}},
      {"60 characters, the last blank in column 40", 1, 3, {X(39) + " " + Y(8) + "a" + Y(11)}, WrapWide, 4,
       {X(39), Y(8) + "a" + Y(11)}},
      {"a word is never split: the blank may lie inside an entry", 1, 1, {X(30) + " in corridoio " + Y(10)},
       WrapWide, 2, {X(30) + " in corridoio", Y(10)}},
      {"a long remainder is cut again in the same call", 1, 1,
       {X(40) + " " + Y(40) + " " + X(40) + " ab"}, WrapWide, 3, {X(40), Y(40), X(40) + " ab"}},
      {"a cut replaces the next line", 1, 5, {X(40) + " " + Y(10), "kept before"}, WrapWide, 6, {X(40), Y(10)}},
      {"a blank before the cut blank stays at the line end", 1, 1, {X(45) + "  " + Y(5)}, WrapWide, 2,
       {X(45) + " ", Y(5)}},
      {"a cut in column 47 with a blank in 48: the next line starts with it", 1, 1, {X(46) + "  " + Y(5)}, WrapWide,
       2, {X(46), " " + Y(5)}},
      {"AppendBlank cuts at 46 whatever the panel", 2, 1, {X(25) + " " + Y(21)}, AppendBlank, 2,
       {X(25), Y(21) + " "}},
      {"WrapNarrow searches from column 22: blanks in 6 and 23", 2, 4, {X(5) + " " + Y(16) + " "}, WrapNarrow, 5,
       {X(5), Y(16) + " "}},
      {"WrapNarrow never cuts 22 characters", 2, 4, {X(10) + " " + Y(11)}, WrapNarrow, 4, {X(10) + " " + Y(11)}},
      {"WrapNarrow: a blank in column 22 leaves 21", 2, 4, {X(21) + " " + Y(5)}, WrapNarrow, 5, {X(21), Y(5)}},
      // The implementer's choices: no character is lost when there is no
      // blank to cut at.
      {"WrapNarrow without a blank keeps 21, the next line starts with the 22nd", 2, 5, {X(21) + "abc"},
       WrapNarrow, 6, {X(21), "abc"}},
      {"WrapNarrow with a blank only past column 22 does the same", 2, 5, {X(21) + "ab cd"}, WrapNarrow, 6,
       {X(21), "ab cd"}},
      {"WrapNarrow without a blank, cut twice", 2, 4, {X(21) + Y(21) + "zz"}, WrapNarrow, 6, {X(21), Y(21), "zz"}},
      {"WrapWide without a blank keeps 46, the next line starts with the 47th", 1, 2, {X(46) + "abcd"}, WrapWide, 3,
       {X(46), "abcd"}},
      // A double name from a roster: cut after its hyphen.
      {"WrapNarrow without a blank cuts after its last hyphen within 21", 2, 5, {X(12) + "-" + Y(12) + "etti"},
       WrapNarrow, 6, {X(12) + "-", Y(12) + "etti"}},
      {"WrapNarrow: a hyphen past column 21 does not count", 2, 5, {X(21) + "-" + Y(4)}, WrapNarrow, 6,
       {X(21), "-" + Y(4)}},
      {"WrapWide without a blank cuts after its last hyphen within 46", 1, 2, {X(30) + "-" + Y(20)}, WrapWide, 3,
       {X(30) + "-", Y(20)}},
      {"NextLineIfUsed on an empty line stays", 1, 7, {""}, NextLineIfUsed, 7, {""}},
      {"NextLineIfUsed on a used line moves on", 1, 7, {"a"}, NextLineIfUsed, 8, {"a"}},
      // Past line 20 the text is dropped.
      {"a cut of line 20 drops the rest", 1, 20, {X(40) + " " + Y(20)}, WrapWide, 21, {X(40)}},
      {"text past line 20 goes nowhere", 1, 19, {X(40) + " " + Y(40) + " " + X(40)},
       [](Composer& c) {
         WrapWide(c);
         Word(c, " more text");
         AppendBlank(c);
         NextLineIfUsed(c);
         c.current_word = "and more";
         AppendWord(c);
         WrapWide(c);
       },
       21, {X(40), Y(40)}},
      {"NextLineIfUsed on line 20 leaves the panel", 2, 20, {"a"},
       [](Composer& c) {
         NextLineIfUsed(c);
         Word(c, X(30));
         WrapNarrow(c);
       },
       21, {"a"}},
  };
  return cases;
}

// Runs each case on a fresh composer, then looks at the whole of both panels, so that an operation
// writing to a wrong line or panel is caught as well as a wrong cut.
TEST(Composer, CutsAndAppendsAsOneTable) {
  for (const Case& c : Cases()) {
    Composer composer;
    composer.panel_no = static_cast<std::int16_t>(c.panel);
    composer.line_no = static_cast<std::int16_t>(c.line_no);
    for (std::size_t k = 0; k < c.lines.size(); ++k)
      composer.PanelLines(c.panel, c.line_no + static_cast<int>(k)) = c.lines[k];
    // Panels are numbered 1 and 2, so 3 minus one gives the other.
    const int other = 3 - c.panel;
    // A marker, so that clearing the other panel would be noticed as much as writing to it.
    composer.PanelLines(other, 1) = "other panel";
    c.run(composer);
    EXPECT_EQ(composer.line_no, c.line_no_after) << c.name;
    std::vector<std::string> after;
    for (int line = c.line_no; line < c.line_no + static_cast<int>(c.lines_after.size()); ++line)
      after.push_back(line <= 20 ? composer.PanelLines(c.panel, line) : "(past the panel)");
    EXPECT_EQ(after, c.lines_after) << c.name;
    // Nothing outside the panel's lines 1 to 20, and the other panel untouched.
    EXPECT_EQ(composer.PanelLines(c.panel, 0), "") << c.name;
    EXPECT_EQ(composer.PanelLines(other, 1), "other panel") << c.name;
    for (int line = 1; line <= 20; ++line) {
      const int touched = static_cast<int>(std::max(c.lines.size(), c.lines_after.size()));
      if (line < c.line_no || line >= c.line_no + touched) {
        EXPECT_EQ(composer.PanelLines(c.panel, line), "") << c.name << ", line " << line;
      }
      if (line != 1) {
        EXPECT_EQ(composer.PanelLines(other, line), "") << c.name;
      }
    }
    EXPECT_LE(composer.past_last_line.size(), 46u) << c.name;
  }
}

// The forced draw expects to be asked for 1 to 17, the size of the questions list, and answers 5.
// Both current_word and the line must then hold entry 5 of list 9, and line_no stays at 2, since
// wrapping is a separate call.
TEST(Composer, DrawWordAppendsTheEntryWithoutACut) {
  Composer composer;
  composer.panel_no = 1;
  composer.line_no = 2;
  composer.PanelLines(1, 2) = X(40);
  composer.list_no = word_list::kQuestions;
  ForcedDraws draws({{17, 5}});
  DrawWord(composer, BuiltInLists(), draws);
  EXPECT_EQ(composer.draw_index, 5);
  EXPECT_EQ(composer.current_word, BuiltInLists()(9, 5));
  EXPECT_EQ(composer.PanelLines(1, 2), X(40) + BuiltInLists()(9, 5));
  EXPECT_EQ(composer.line_no, 2);
}

// With no entries the draw is asked for with a count of 0 and still gives 1. Entry 1 of an empty
// list must read as empty text, so the line keeps its "abc".
TEST(Composer, ADrawFromAnEmptyListGivesTheEmptyEntry) {
  WordLists lists;  // every list empty
  Composer composer;
  composer.panel_no = 1;
  composer.line_no = 1;
  composer.PanelLines(1, 1) = "abc";
  composer.list_no = 4;
  ForcedDraws draws({{0, 1}});
  DrawWord(composer, lists, draws);
  EXPECT_EQ(composer.draw_index, 1);
  EXPECT_EQ(composer.PanelLines(1, 1), "abc");
}

}  // namespace
}  // namespace giudizio
