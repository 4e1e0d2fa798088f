// The pupil and subject dialogs at the first run and at a change: empty
// entries, the sex keys, the bells, the status frame they leave.
#include "screens/student_entry.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "frontends/headless/headless_front_end.h"
#include "support/screen_testing.h"
#include "screens/layout.h"

namespace giudizio {
namespace {

using testing::Cells;

class StudentEntryTest : public ::testing::Test {
 protected:
  StudentEntryTest() {
    console.SetTextScreen();
    for (int key = 1; key <= 4; ++key) console.SetFunctionKeyText(key, std::to_string(key));
    front_end.OnShow([this](const Screens& s) { at_waits.push_back(s.text); });
  }

  void StartWith(StudentRecord record) {
    student = std::move(record);
    DrawStatusFrame(console, student);
  }

  HeadlessFrontEnd front_end;
  Console console{front_end};
  StudentRecord student;
  std::string edit_result;
  std::vector<TextScreen> at_waits;  // the screen as shown at each wait for a key
};

const StudentRecord kMario{"Mario", "Rossi", "m", "storia"};

TEST_F(StudentEntryTest, FirstRunAsksAgainUntilEveryValueIsGiven) {
  StartWith({});
  front_end.Type(Keys("\r\x1b\rmario\r\rrossi\rx"));
  front_end.Type({KeyStroke::Function(1)});
  front_end.Type(Keys("f"));
  AskStudent(console, student, edit_result);
  EXPECT_EQ(student.first_name, "Mario");
  EXPECT_EQ(student.surname, "Rossi");
  EXPECT_EQ(student.sex, "f");
  EXPECT_EQ(student.subject, "");
  // One bell for each prompt; two before each of the three sex keys.
  EXPECT_EQ(front_end.bells(), 2 + 3 * 2);
  EXPECT_EQ(front_end.KeysLeft(), 0u);
  EXPECT_EQ(console.Text().Foreground(), 6);
}

TEST_F(StudentEntryTest, SexBoxStandsOverTheFrameWhileTheKeyIsAwaited) {
  StartWith({});
  front_end.Type(Keys("abcdefghijklmnopqrstu"));
  front_end.Type(Keys("rossi\rm"));
  AskStudent(console, student, edit_result);
  const TextScreen& box = at_waits.back();
  EXPECT_EQ(Cells(box, 21, 33, 37), "╔═══╗");
  EXPECT_EQ(Cells(box, 22, 33, 37), "║M/F║");
  EXPECT_EQ(Cells(box, 23, 33, 37), "╚═══╝");
  EXPECT_EQ(box.At(22, 34).foreground, 4);
  // The 21-character first name (columns 13 to 33 while edited) is partly
  // covered by the box, and shown whole by the redrawn frame.
  EXPECT_EQ(Cells(box, 22, 13, 32), "Abcdefghijklmnopqrst");
  EXPECT_EQ(Cells(console.Text(), 22, 12, 36), "Abcdefghijklmnopqrstu    ");
  EXPECT_EQ(Cells(console.Text(), 21, 30, 40), "═══════════");
  EXPECT_EQ(Cells(console.Text(), 23, 12, 41), "Rossi" + std::string(25, ' '));
}

TEST_F(StudentEntryTest, SexBoxIsDrawnBetweenItsTwoBells) {
  // The screen is shown at each bell: the prompts' bells, then for each sex
  // key one bell before the box is drawn and one after.
  StartWith({});
  std::vector<bool> box_at_bells;
  front_end.OnBell([this, &box_at_bells] {
    box_at_bells.push_back(Cells(front_end.last_shown()->text, 22, 33, 37) == "║M/F║");
  });
  front_end.Type(Keys("mario\rrossi\rxm"));
  AskStudent(console, student, edit_result);
  EXPECT_EQ(box_at_bells, (std::vector<bool>{false, false, false, true, true, true}));
  EXPECT_EQ(student.sex, "m");
}

TEST_F(StudentEntryTest, ChangeOfPupilKeepsWhatAnEmptyEntryOrAWrongKeyLeaves) {
  StartWith(kMario);
  front_end.Type(Keys("\r\x1b\rx"));
  AskStudent(console, student, edit_result);
  EXPECT_EQ(student.first_name, "Mario");
  EXPECT_EQ(student.surname, "Rossi");
  EXPECT_EQ(student.sex, "m");
  EXPECT_EQ(front_end.bells(), 2 + 2);
  EXPECT_EQ(front_end.KeysLeft(), 0u);
  // While the first name is asked (the screen shown at the prompt's bell,
  // then at the field's wait) the row shows only the prompt and the marker;
  // the frame brings the name back at the end.
  ASSERT_GE(at_waits.size(), 2u);
  EXPECT_EQ(Cells(at_waits[0], 22, 3, 41), "Nome:" + std::string(34, ' '));
  EXPECT_EQ(Cells(at_waits[1], 22, 3, 41), "Nome:   →" + std::string(30, ' '));
  EXPECT_EQ(Cells(console.Text(), 22, 3, 41), "Nome:    Mario" + std::string(25, ' '));
  EXPECT_EQ(Cells(console.Text(), 23, 3, 41), "Cognome: Rossi" + std::string(25, ' '));
  EXPECT_EQ(Cells(console.Text(), 21, 33, 37), "═════");
}

TEST_F(StudentEntryTest, SexKeys) {
  struct Case {
    std::vector<KeyStroke> key;
    std::string before;
    std::string sex;
  };
  const Case cases[] = {
      {Keys("M"), "f", "m"}, {Keys("m"), "f", "m"}, {Keys("F"), "m", "f"}, {Keys("f"), "m", "f"},
      {Keys("x"), "f", "f"}, {{KeyStroke::Function(1)}, "m", "m"}, {{KeyStroke::Scan(scan::kUp)}, "f", "f"},
  };
  for (const Case& c : cases) {
    StartWith({"Mario", "Rossi", c.before, "storia"});
    front_end.Type(Keys("\r\r"));
    front_end.Type(c.key);
    AskStudent(console, student, edit_result);
    EXPECT_EQ(student.sex, c.sex) << Describe(c.key.front());
    EXPECT_EQ(front_end.KeysLeft(), 0u);
  }
}

TEST_F(StudentEntryTest, SubjectAtTheFirstRun) {
  StartWith({"Mario", "Rossi", "m", ""});
  front_end.Type(Keys("\r\rstoria dell'arte"));
  AskSubject(console, student, edit_result);
  EXPECT_EQ(student.subject, "storia dellarte");
  EXPECT_EQ(front_end.bells(), 0);
  EXPECT_EQ(front_end.KeysLeft(), 0u);
  EXPECT_EQ(console.Text().Foreground(), 6);
  EXPECT_EQ(Cells(console.Text(), 23, 52, 79), std::string(8, ' ') + "storia dellarte" + std::string(5, ' '));
  // Each time the field opens again its row is blank but for the marker.
  ASSERT_GE(at_waits.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Cells(at_waits[i], 23, 52, 77), "  →" + std::string(23, ' ')) << "wait " << i;
  }
}

TEST_F(StudentEntryTest, ChangeOfSubjectKeepsTheOldOneOnAnEmptyEntry) {
  StartWith(kMario);
  front_end.Type(Keys("\r"));
  AskSubject(console, student, edit_result);
  EXPECT_EQ(student.subject, "storia");
  EXPECT_EQ(Cells(at_waits.front(), 23, 52, 77), "  →" + std::string(23, ' '));  // the old subject is cleared
  EXPECT_EQ(Cells(console.Text(), 23, 64, 69), "storia");

  front_end.Type(Keys("MATEMATICA\r"));
  AskSubject(console, student, edit_result);
  EXPECT_EQ(student.subject, "matematica");
  EXPECT_EQ(Cells(console.Text(), 23, 62, 71), "matematica");
}

}  // namespace
}  // namespace giudizio
