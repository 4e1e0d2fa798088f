// The narrative judgment, step by step: the exclamation at the surname, the
// verdict, the classroom scene with the question, the answer, the conclusion.
#include "compose/narrative.h"

#include "compose/justify.h"
#include "console/colours.h"
#include "console/cp437.h"
#include "console/places.h"

namespace giudizio {

namespace {

constexpr std::string_view kOpenQuote = "«"_cp;
constexpr std::string_view kCloseQuote = "»"_cp;
constexpr int kClearedLines = 17;  // lines 18 to 20 may keep an older, longer judgment: nobody reads them

// The last character of the current line, which right after DrawWord ends
// with the entry drawn, becomes "a".
void MakeFeminine(Composer& composer) {
  std::string& line = CurrentLine(composer);
  if (!line.empty()) line.pop_back();
  line += 'a';
}

}  // namespace

void ClearNarrativeArea(Console& console) {
  console.SetForeground(colour::kBrown);
  const std::string blanks(static_cast<std::size_t>(kWideLimit), ' ');
  for (int row = place::kNarrativeFirstRow; row < place::kNarrativeFirstRow + kShownNarrativeLines; ++row) {
    console.MoveCursor(row, place::kNarrativeColumn);
    console.WriteLine(blanks);
  }
}

void ComposeNarrativeText(Composer& composer, const WordLists& lists, const StudentRecord& student,
                          IndexSource& random) {
  using namespace word_list;
  const bool female = student.sex == "f";
  auto draw = [&](std::int16_t list) { Draw(composer, list, lists, random); };

  composer.panel_no = 1;
  composer.line_no = 1;
  for (int line = 1; line <= kClearedLines; ++line) composer.PanelLines(1, line).clear();

  // 1: the exclamation.
  Append(composer, "      Ah, " + student.surname + ", " + student.surname + "!");
  WrapWide(composer);
  NextLineIfUsed(composer);

  // 2: the verdict.
  composer.current_word = female ? "      Questa" : "      Questo";
  AppendWord(composer);
  AppendBlank(composer);
  draw(kEpithets);
  if (female) MakeFeminine(composer);
  AppendBlank(composer);
  draw(kBehaviours);
  draw(kConnectives);  // its entries bring their own blank or full stop
  AppendBlank(composer);
  draw(kEndowments);
  if (female && composer.current_word.ends_with('o')) MakeFeminine(composer);
  Append(composer, " di ");
  draw(kFaculties);
  Append(composer, ".");
  WrapWide(composer);
  NextLineIfUsed(composer);

  // 3: the scene and the question.
  SetCurrentLine(composer, "      ");
  draw(kRemarks);
  AppendBlank(composer);
  draw(kTimeOpeners);
  AppendBlank(composer);
  Append(composer, "(");
  WrapWide(composer);
  draw(kCircumstances);
  AppendBlank(composer);
  Append(composer, "e ");
  WrapWide(composer);
  draw(kSchoolCircumstances);
  Append(composer, "), ci trovavamo");
  AppendBlank(composer);
  draw(kPlaces);
  AppendBlank(composer);
  composer.current_word = female ? "e naturalmente le chiesi: " : "e naturalmente gli chiesi: ";
  AppendWord(composer);
  WrapWide(composer);
  Append(composer, std::string(kOpenQuote) + student.first_name + ", ");
  WrapWide(composer);
  draw(kQuestions);
  AppendBlank(composer);
  Append(composer, student.subject + "?" + std::string(kCloseQuote));
  WrapWide(composer);
  NextLineIfUsed(composer);

  // 4: the answer.
  SetCurrentLine(composer, "      Allora " + student.first_name + " rispose " + std::string(kOpenQuote));
  WrapWide(composer);
  draw(kAnswers);
  WrapWide(composer);
  Append(composer, kCloseQuote);
  WrapWide(composer);
  NextLineIfUsed(composer);

  // 5: the conclusion.
  SetCurrentLine(composer,
                 std::string("      Fu così che capii che "_cp) + student.first_name + " " + student.surname + " ");
  WrapWide(composer);
  draw(kBehaviours);
  WrapWide(composer);
  Append(composer, ".");
  WrapWide(composer);
  composer.narrative_last_line = composer.line_no;
}

std::string NarrativeDisplayLine(const Composer& composer, int i) {
  std::string display_line = composer.PanelLines(1, i);
  JustifyLine(display_line, i, composer);
  return display_line;
}

void ShowNarrative(Console& console, const Composer& composer) {
  for (int i = 1; i <= kShownNarrativeLines; ++i) {
    console.MoveCursor(i + place::kNarrativeFirstRow - 1, place::kNarrativeColumn);
    console.WriteLine(NarrativeDisplayLine(composer, i));
  }
}

void ComposeNarrative(Console& console, Composer& composer, const WordLists& lists, const StudentRecord& student,
                      IndexSource& random) {
  composer.panel_no = 1;
  ClearNarrativeArea(console);
  ComposeNarrativeText(composer, lists, student, random);
  ShowNarrative(console, composer);
}

}  // namespace giudizio
