// The frames of the main screen, cell for cell and colour for colour.
#include "screens/layout.h"

#include <gtest/gtest.h>

#include "frontends/headless/headless_front_end.h"
#include "support/screen_testing.h"

namespace giudizio {
namespace {

// Gives each test a fresh console in text mode over a headless front end, on which the drawing
// functions are called directly. The tests then read cells, colours and the cursor back from the
// console's text screen. Drawings build on what is already there, so several tests first put text
// or another frame on the screen to see what a call erases and what it leaves.
class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() { console.SetTextScreen(); }

  std::string Cells(int row, int first, int last) const { return testing::Cells(console.Text(), row, first, last); }

  // Declared before the console, which is constructed from it: members are built in the order of
  // their declaration.
  HeadlessFrontEnd front_end;
  Console console{front_end};
  StudentRecord mario{"Mario", "Rossi", "m", "storia"};
};

TEST_F(LayoutTest, MainScreenWithTheMenu) {
  DrawPanels(console);
  DrawStatusFrame(console, mario);
  ShowMenu(console);
  // The whole screen is compared with the stored file; the checks on single cells are left to the
  // tests below.
  testing::ExpectGolden("main_screen.txt", console.Text().Dump());
  EXPECT_FALSE(console.Text().Row25Written());
}

TEST_F(LayoutTest, EachDrawingLeavesItsColour) {
  struct Case {
    const char* name;
    void (*draw)(Console&, const StudentRecord&);
    int colour;
  };
  const Case cases[] = {
      {"DrawPanels", [](Console& c, const StudentRecord&) { DrawPanels(c); }, 4},
      {"DrawStatusFrame", [](Console& c, const StudentRecord& s) { DrawStatusFrame(c, s); }, 2},
      {"ShowMenu", [](Console& c, const StudentRecord&) { ShowMenu(c); }, 6},
      {"HideMenu", [](Console& c, const StudentRecord&) { HideMenu(c); }, 6},
  };
  for (const Case& c : cases) {
    // Three starting colours, so a drawing that merely left the colour as it found it would fail
    // for at least two of them.
    for (int before : {0, 2, 15}) {
      console.SetForeground(before);
      c.draw(console, mario);
      EXPECT_EQ(console.Text().Foreground(), c.colour) << c.name << " after colour " << before;
    }
  }
}

TEST_F(LayoutTest, DrawPanelsClearsTheWholeScreen) {
  DrawStatusFrame(console, mario);
  console.MoveCursor(10, 20);
  console.WriteText("judgment");
  DrawPanels(console);
  // Columns 3 to 48 are inside the left panel, where the word was written; the rows below held the
  // status frame.
  EXPECT_EQ(Cells(10, 3, 48), std::string(46, ' '));
  for (int row = 21; row <= 24; ++row) EXPECT_EQ(Cells(row, 1, 80), std::string(80, ' ')) << "row " << row;
}

TEST_F(LayoutTest, SubjectColumnRoundsHalvesToEven) {
  // The index is the subject's length n, and the column is 67 - n / 2 with halves going to the
  // even number: 1 gives 66.5 and so 66, 3 gives 65.5 and also 66, 5 gives 64.5 and so 64.
  const int expected[] = {67, 66, 66, 66, 65, 64, 64, 64, 63, 62, 62, 62, 61, 60, 60, 60};
  for (std::size_t n = 0; n < std::size(expected); ++n) EXPECT_EQ(SubjectColumn(n), expected[n]) << "length " << n;
}

TEST_F(LayoutTest, SubjectStandsUnderTheLabel) {
  struct Case {
    std::string subject;
    int first;
  };
  const Case cases[] = {{"storia", 64}, {"arte", 65}, {"matematica", 62}, {"abcdefghijklmno", 60}, {"x", 66}};
  for (const Case& c : cases) {
    // Fifteen letters fill columns 60 to 74, at least as wide as each subject drawn next, so
    // leftovers would show on either side.
    DrawStatusFrame(console, {"Mario", "Rossi", "m", "lettere moderne"});  // something to erase
    DrawStatusFrame(console, {"Mario", "Rossi", "m", c.subject});
    const int last = c.first + static_cast<int>(c.subject.size()) - 1;
    EXPECT_EQ(Cells(23, c.first, last), c.subject);
    EXPECT_EQ(Cells(23, 52, c.first - 1), std::string(static_cast<std::size_t>(c.first - 52), ' ')) << c.subject;
    EXPECT_EQ(Cells(23, last + 1, 79), std::string(static_cast<std::size_t>(79 - last), ' ')) << c.subject;
  }
}

TEST_F(LayoutTest, EmptySubjectShowsOnlyBlanks) {
  DrawStatusFrame(console, {});
  EXPECT_EQ(Cells(23, 52, 79), std::string(28, ' '));
  EXPECT_EQ(Cells(22, 63, 71), "Materia: ");
  EXPECT_EQ(Cells(22, 3, 36), "Nome:    " + std::string(25, ' '));
}

TEST_F(LayoutTest, NameFieldsAreTheNameAndNineteenBlanksCutToTwentyFive) {
  DrawStatusFrame(console, {"Abcdefghijklmnopqrstu", "Rossi", "m", "storia"});
  // 21 letters and 19 blanks make 40, cut to 25: columns 12 to 36. Column 37 is blank as well.
  EXPECT_EQ(Cells(22, 12, 37), "Abcdefghijklmnopqrstu     ");
  // A name shorter than six characters leaves the cells after its field as
  // they were.
  console.MoveCursor(22, 34);
  console.WriteText("###");
  DrawStatusFrame(console, {"Ugo", "Rossi", "m", "storia"});
  // "Ugo" and 19 blanks make 22 cells, columns 12 to 33, so the marks from column 34 on survive.
  EXPECT_EQ(Cells(22, 12, 36), "Ugo" + std::string(19, ' ') + "###");
  EXPECT_EQ(Cells(23, 12, 36), "Rossi" + std::string(20, ' '));
  EXPECT_EQ(console.Text().At(22, 12).foreground, 2);
}

TEST_F(LayoutTest, BottomRowOfTheStatusFrameDoesNotScroll) {
  DrawPanels(console);
  DrawStatusFrame(console, mario);
  EXPECT_EQ(Cells(1, 1, 2), "╔═");
  EXPECT_EQ(Cells(24, 1, 1), "╚");
  EXPECT_EQ(Cells(24, 51, 51), "╧");
  EXPECT_EQ(Cells(24, 80, 80), "╝");
  EXPECT_EQ(console.Text().CursorRow(), 24);  // the subject's line end left it there
  // Writing the corner at row 24, column 80 must not move the screen up: the top border is still
  // in row 1.
  EXPECT_FALSE(console.Text().Row25Written());
}

TEST_F(LayoutTest, HideMenuBlanksTheMenuAreaWhateverStandsThere) {
  DrawPanels(console);
  const std::string panel_without_menu = console.Text().ToUtf8();
  console.SetForeground(6);
  // The text covers rows 6 to 19, more than the menu's rows 14 to 19, to show where the erasing
  // begins.
  for (int row = 6; row <= 19; ++row) {
    console.MoveCursor(row, 55);
    console.WriteLine("judgment text judgment");
  }
  ShowMenu(console);
  HideMenu(console);
  for (int row = 14; row <= 19; ++row) {
    EXPECT_EQ(Cells(row, 52, 80), "║" + std::string(27, ' ') + "║") << "row " << row;
    // The text was written in colour 6; the border beside it must still have the panel's 4.
    EXPECT_EQ(console.Text().At(row, 52).foreground, 4);
  }
  EXPECT_EQ(Cells(13, 55, 76), "judgment text judgment");  // the synthetic judgment's rows survive
  EXPECT_EQ(Cells(20, 68, 68), "═");

  // Shown twice or hidden twice, the area is the same as after once.
  ShowMenu(console);
  const std::string once = console.Text().Dump();
  ShowMenu(console);
  EXPECT_EQ(console.Text().Dump(), once);
  DrawPanels(console);
  HideMenu(console);
  HideMenu(console);
  // Hiding a menu that was never drawn leaves the panel's characters as DrawPanels made them.
  EXPECT_EQ(console.Text().ToUtf8(), panel_without_menu);
}

}  // namespace
}  // namespace giudizio
