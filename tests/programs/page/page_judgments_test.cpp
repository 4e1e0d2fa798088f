// The judgments as the page is told them: whom each is for, its count, its
// printed and plain forms, and the copy button's text, whose headers tell
// two pupils' judgments apart.
#include "programs/page/page_judgments.h"

#include <gtest/gtest.h>

#include <string>

namespace giudizio {
namespace {

// Builds program states by hand and checks the JSON made from them, without running the composer.
// Pupil makes the records and Panels writes panel lines, counts and pupils straight into a
// ProgramState, which PageJudgmentsJson turns into one string. The tests search that string for
// exact fragments, so the order of the fields and their escaping are checked too.
StudentRecord Pupil(std::string first, std::string surname, std::string subject) {
  return {std::move(first), std::move(surname), "m", std::move(subject)};
}

// A state whose panels hold a short narrative and a rhyme, composed for
// the pupils given (an empty surname: that panel has nothing yet).
ProgramState Panels(const StudentRecord& narrative_for, const StudentRecord& synthetic_for) {
  ProgramState state;
  // A panel that is skipped keeps its default state, which is how the case with the rhyme alone is
  // made.
  if (!narrative_for.surname.empty()) {
    state.composer.PanelLines(1, 1) = "      Ah, " + narrative_for.surname + "!";
    state.composer.PanelLines(1, 2) = "      Fine.";
    // The narrative's two lines are declared by this number; the rhyme below is given its lines
    // and no such count.
    state.composer.narrative_last_line = 2;
    state.composed_for.narrative = narrative_for;
    // The counts differ, 3 here and 2 for the rhyme, so an exchange of the two would show in the
    // JSON.
    state.composed_for.narratives = 3;
  }
  if (!synthetic_for.surname.empty()) {
    state.composer.PanelLines(2, 1) = "Come dice";
    state.composer.PanelLines(2, 2) = "Kant:";
    state.composed_for.synthetic = synthetic_for;
    state.composed_for.synthetics = 2;
  }
  return state;
}

TEST(PageJudgmentsJson, NothingComposedYet) {
  EXPECT_EQ(PageJudgmentsJson(ProgramState{}), R"({"copy":"","judgments":[]})");
}

TEST(PageJudgmentsJson, CopyAndJudgmentsForEachCase) {
  const StudentRecord mario = Pupil("Mario", "Rossi", "storia");
  const StudentRecord luigi = Pupil("Luigi", "Verdi", "storia");
  const StudentRecord mario_arte = Pupil("Mario", "Rossi", "arte");
  const StudentRecord none{};
  struct Case {
    const char* name;
    StudentRecord narrative, synthetic;
    // Written as it stands inside the JSON: in the raw strings a line end is a backslash and an n.
    std::string copy;
  };
  const Case cases[] = {
      {"one pupil: the panels as printed, no headers", mario, mario,
       R"(      Ah, Rossi!\n      Fine.\n\nCome dice\nKant:\n)"},
      {"two pupils: each headed by whom it is for", luigi, mario,
       R"(Luigi Verdi, storia\n      Ah, Verdi!\n      Fine.\n\nMario Rossi, storia\nCome dice\nKant:\n)"},
      {"one pupil, two subjects", mario_arte, mario,
       R"(Mario Rossi, arte\n      Ah, Rossi!\n      Fine.\n\nMario Rossi, storia\nCome dice\nKant:\n)"},
      {"the rhyme alone", none, mario, R"(Come dice\nKant:\n)"},
  };
  for (const Case& c : cases) {
    const std::string json = PageJudgmentsJson(Panels(c.narrative, c.synthetic));
    // The fragment runs from the opening brace to the start of the judgments, so a header too many
    // or a missing line end fails as well.
    EXPECT_NE(json.find(R"({"copy":")" + c.copy + R"(","judgments":[)"), std::string::npos) << c.name << "\n" << json;
  }
}

TEST(PageJudgmentsJson, EachJudgmentWithWhomItIsForAndItsForms) {
  const StudentRecord luigi = Pupil("Luigi", "Verdi", "storia");
  const StudentRecord mario = Pupil("Mario", "Rossi", "storia");
  const std::string json = PageJudgmentsJson(Panels(luigi, mario));
  // The text keeps the six blanks of the panel's margin; the plain form drops them and keeps the
  // line ends.
  EXPECT_NE(json.find(R"({"kind":"narrativo","count":3,"pupil":"Luigi Verdi","subject":"storia",)"
                      R"("header":"Luigi Verdi, storia","text":"      Ah, Verdi!\n      Fine.\n",)"
                      R"("plain":"Ah, Verdi!\nFine.\n"})"),
            std::string::npos)
      << json;
  // The rhyme's plain form joins its two panel lines with a blank: "Come dice" and "Kant:" become
  // "Come dice Kant:".
  EXPECT_NE(json.find(R"({"kind":"sintetico","count":2,"pupil":"Mario Rossi","subject":"storia",)"
                      R"("header":"Mario Rossi, storia","text":"Come dice\nKant:\n","plain":"Come dice Kant:\n"})"),
            std::string::npos)
      << json;
}

TEST(PageJudgmentsJson, TextsInUtf8AndEscaped) {
  // Code page 437: ò is 149, « and » are 174 and 175.
  ProgramState state = Panels(Pupil("Niccol\x95", "Sant\x85", "storia"), Pupil("Niccol\x95", "Sant\x85", "storia"));
  // The literal is split after \xae because C is a hexadecimal digit and would be read as part of
  // the escape.
  state.composer.PanelLines(1, 2) = "      \xae" "Ci\"ao\\\xaf";
  const std::string json = PageJudgmentsJson(state);
  EXPECT_NE(json.find(R"("pupil":"Niccolò Santà")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"(«Ci\"ao\\»)"), std::string::npos) << json;
}

}  // namespace
}  // namespace giudizio
