// The justification of a narrative line: the two worked examples, the lines
// left as they are, and the spread of the blanks.
#include "compose/justify.h"

#include <gtest/gtest.h>

#include "compose_support.h"

namespace giudizio {
namespace {

using testing_support::Cp;

struct Case {
  const char* name;
  std::string_view line;  // line i of panel 1, UTF-8
  int i;
  std::string_view next;  // line i + 1
  std::string_view shown;
};

const Case kCases[] = {
    {"worked example 1", "Poco fa (nevicava e stavo firmando il", 5, "registro), ci trovavamo",
     "Poco   fa   (nevicava  e  stavo  firmando   il"},
    {"worked example 2: the indent stays six blanks", "      Fu così che capii che Tizia Caio fa", 9,
     "quello che può.", "      Fu  così  che  capii che Tizia  Caio  fa"},
    {"46 characters", "stavo spiegando), ci trovavamo in corridoio ee", 5, "naturalmente",
     "stavo spiegando), ci trovavamo in corridoio ee"},
    {"the last line of a paragraph", "di senso critico.", 3, "      Statemi a sentire.", "di senso critico."},
    {"the last line of the text", "quello che può.", 10, "", "quello che può."},
    {"line 16, though line 17 goes on", "quello che può e", 16, "anche di più", "quello che può e"},
    {"an empty line", "", 4, "di storia", ""},
    {"extra a multiple of the gaps: 27 over 3", "uno due tre quattro", 2, "cinque",
     "uno          due          tre          quattro"},
    {"extra below the gaps: 3 over 21, to gaps 1, 21 and 2", "a b c d e f g h i j k l m n o p q r s t u v", 2,
     "w", "a  b  c d e f g h i j k l m n o p q r s t u  v"},
    {"a leading blank is gap 1", " stavo spiegando e", 6, "ci trovavamo",
     "           stavo          spiegando          e"},
    // Only six blanks make the next line a new paragraph: one that starts
    // with a single blank (a cut in column 47 before a blank) or with five
    // continues this one.
    {"the next line starts with one blank", "stavo spiegando), ci trovavamo in", 5, " corridoio e",
     "stavo     spiegando),    ci    trovavamo    in"},
    {"the next line starts with five blanks", "uno due tre quattro", 2, "     cinque",
     "uno          due          tre          quattro"},
    {"two blanks side by side are two gaps", "vuole. Forse è perché  è povera di", 2, "senso critico.",
     "vuole.   Forse   è   perché    è   povera   di"},
    // The implementer's choices: a line without a gap stays as it is; a line
    // of more than 15 gaps is widened over all of them by the same rule.
    {"no gap", "Abcdefghijklmnopqrstu,", 1, "Abcdefghijklmnopqrstu!", "Abcdefghijklmnopqrstu,"},
    {"an indented line whose only blanks are the indent", "      Ah,", 1, "Abcdefghijklmnopqrstu!", "      Ah,"},
    {"16 gaps: 13 left over go to gaps 1 to 7 and 11 to 16", "A B C D E F G H I J K L M N O P Q", 3, "R",
     "A  B  C  D  E  F  G  H I J K  L  M  N  O  P  Q"},
};

TEST(JustifyLine, WorkedExamplesAndRules) {
  for (const Case& c : kCases) {
    Composer composer;
    composer.PanelLines(1, c.i) = Cp(c.line);
    if (c.i < 20) composer.PanelLines(1, c.i + 1) = Cp(c.next);
    const Composer before = composer;
    std::string shown = Cp(c.line);
    JustifyLine(shown, c.i, composer);
    EXPECT_EQ(Cp437ToUtf8(shown), c.shown) << c.name;
    EXPECT_TRUE(shown.size() == 46 || shown == Cp(c.line)) << c.name;
    EXPECT_EQ(composer, before) << c.name << ": only the copy changes";
  }
}

TEST(JustifyLine, ReadsOnlyTheNextLine) {
  Composer composer;
  composer.PanelLines(1, 2) = "uno due tre quattro";
  composer.PanelLines(1, 3) = "cinque";
  composer.PanelLines(1, 4) = "      a new paragraph";
  composer.PanelLines(2, 3) = "";  // the other panel does not count
  std::string shown = "uno due tre quattro";
  JustifyLine(shown, 2, composer);
  EXPECT_EQ(shown.size(), 46u);
}

}  // namespace
}  // namespace giudizio
