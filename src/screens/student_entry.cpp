// The pupil and subject dialogs.
#include "screens/student_entry.h"

#include <cstdint>
#include <string_view>

#include "screens/field_editor.h"
#include "screens/field_rules.h"
#include "screens/layout.h"

namespace giudizio {

namespace {

constexpr int kPromptColumn = 3;
constexpr int kPromptWidth = 39;  // columns 3 to 41: clears the name the frame shows
constexpr int kSexBoxRow = 21;
constexpr int kSexBoxColumn = 33;

void WritePrompt(Console& console, int row, std::string_view label) {
  std::string prompt(label);
  prompt.resize(kPromptWidth, ' ');
  console.MoveCursor(row, kPromptColumn);
  console.WriteLine(prompt);
}

// Edits a name field until the name is not empty; an empty edit keeps the
// name it had.
void AskName(Console& console, std::string& name, std::string& edit_result, int row) {
  do {
    EditField(console, edit_result, kNameFieldLength, row, place::kNameColumn);
    if (edit_result.empty()) edit_result = name;
    name = edit_result;
  } while (name.empty());
}

void DrawSexBox(Console& console) {
  console.SetForeground(colour::kRed);
  console.MoveCursor(kSexBoxRow, kSexBoxColumn);
  console.WriteLine(FrameRow(glyph::kTopLeft, glyph::kDoubleDash, 3, glyph::kTopRight));
  console.MoveCursor(kSexBoxRow + 1, kSexBoxColumn);
  console.WriteLine(glyph::kDoubleLine + std::string("M/F") + glyph::kDoubleLine);
  console.MoveCursor(kSexBoxRow + 2, kSexBoxColumn);
  console.WriteLine(FrameRow(glyph::kBottomLeft, glyph::kDoubleDash, 3, glyph::kBottomRight));
}

// The sex key, "m" or "f" as typed in either case; any other key keeps the
// sex the record had, so at the first run the box is drawn again.
void AskSex(Console& console, std::string& sex) {
  do {
    console.Bell();
    DrawSexBox(console);
    console.Bell();
    std::uint8_t key = console.ReadKey();
    if (key >= 'A' && key <= 'Z') key = static_cast<std::uint8_t>(key + 32);
    if (key == 'f' || key == 'm') sex = std::string(1, static_cast<char>(key));
  } while (sex.empty());
}

}  // namespace

void AskStudent(Console& console, StudentRecord& student, std::string& edit_result) {
  console.SetForeground(colour::kGreen);
  WritePrompt(console, place::kFirstNameRow, "Nome:");
  console.Bell();
  AskName(console, student.first_name, edit_result, place::kFirstNameRow);
  WritePrompt(console, place::kSurnameRow, "Cognome:");
  console.Bell();
  AskName(console, student.surname, edit_result, place::kSurnameRow);
  AskSex(console, student.sex);

  DrawStatusFrame(console, student);
  // The frame has brought back the top border under the box; its sides on
  // the name rows go.
  console.MoveCursor(kSexBoxRow + 1, kSexBoxColumn);
  console.WriteLine("     ");
  console.MoveCursor(kSexBoxRow + 2, kSexBoxColumn);
  console.WriteLine("     ");
  console.SetForeground(colour::kBrown);
}

void AskSubject(Console& console, StudentRecord& student, std::string& edit_result) {
  console.SetForeground(colour::kGreen);
  do {
    console.MoveCursor(place::kSubjectRow, place::kSubjectAreaColumn);
    console.WriteLine(std::string(place::kSubjectAreaWidth, ' '));
    EditField(console, edit_result, kSubjectFieldLength, place::kSubjectRow, place::kSubjectFieldColumn);
    if (edit_result.empty()) edit_result = student.subject;
    student.subject = SmallLetters(edit_result);
  } while (student.subject.empty());
  DrawStatusFrame(console, student);
  console.SetForeground(colour::kBrown);
}

}  // namespace giudizio
