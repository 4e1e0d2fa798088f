// The frames of the main screen, drawn step by step with cursor moves and
// line writes. Most writes end the line; the bottom row of the status frame
// is written without one, because a line end on row 24 scrolls the screen.
#include "screens/layout.h"

#include <cmath>
#include <string_view>

namespace giudizio {

std::string FrameRow(char left, char fill, int count, char right) {
  std::string row(1, left);
  row.append(static_cast<std::size_t>(count), fill);
  row += right;
  return row;
}

std::string Panel2Separator() { return FrameRow(glyph::kSeparatorLeft, glyph::kDash, 27, glyph::kSeparatorRight); }

int SubjectColumn(std::size_t length) {
  const double exact = 67.0 - static_cast<double>(length) / 2.0;
  const double below = std::floor(exact);
  const double rest = exact - below;
  const int lower = static_cast<int>(below);
  if (rest < 0.5) return lower;
  if (rest > 0.5) return lower + 1;
  return lower % 2 == 0 ? lower : lower + 1;
}

namespace {

// A panel: its left border's column, the number of cells between its
// borders, and its title. Both panels have rows 1 to 20: the top border, the
// title, a separator, sixteen rows of text area, the bottom border.
struct PanelShape {
  int left;
  int inside;
  std::string_view title;
};
constexpr PanelShape kNarrativePanel{place::kPanel1Column, 48, "              Giudizio sapientoso"};
constexpr PanelShape kSyntheticPanel{place::kPanel2Column, 27, "    Giudizio sintetico"};

void DrawPanel(Console& console, const PanelShape& panel) {
  const std::string border(1, glyph::kDoubleLine);
  const int right = panel.left + panel.inside + 1;
  console.MoveCursor(1, panel.left);
  console.WriteLine(FrameRow(glyph::kTopLeft, glyph::kDoubleDash, panel.inside, glyph::kTopRight));
  console.MoveCursor(2, panel.left);
  console.WriteText(border);
  console.WriteLine(panel.title);
  console.MoveCursor(2, right);
  console.WriteLine(border);
  console.MoveCursor(3, panel.left);
  console.WriteLine(FrameRow(glyph::kSeparatorLeft, glyph::kDash, panel.inside, glyph::kSeparatorRight));
  for (int row = 4; row <= 19; ++row) {
    console.MoveCursor(row, panel.left);
    console.WriteLine(border);
    console.MoveCursor(row, right);
    console.WriteLine(border);
  }
  console.MoveCursor(20, panel.left);
  console.WriteLine(FrameRow(glyph::kBottomLeft, glyph::kDoubleDash, panel.inside, glyph::kBottomRight));
}

// A name as its field shows it: the name and 19 blanks, cut to 25 characters.
// A name shorter than 6 characters gives a shorter field, and the cells after
// it keep what they held.
std::string NameField(const std::string& name) {
  return (name + std::string(19, ' ')).substr(0, static_cast<std::size_t>(place::kNameFieldWidth));
}

}  // namespace

void DrawPanels(Console& console) {
  console.SetForeground(colour::kRed);
  console.ClearScreen();
  DrawPanel(console, kNarrativePanel);
  DrawPanel(console, kSyntheticPanel);
}

void DrawStatusFrame(Console& console, const StudentRecord& student) {
  const std::string side(1, glyph::kDoubleLine);
  console.SetForeground(colour::kGreen);
  console.MoveCursor(21, 1);
  console.WriteLine(FrameRow(glyph::kTopLeft, glyph::kDoubleDash, 49, glyph::kTopTee) +
                    std::string(28, glyph::kDoubleDash) + glyph::kTopRight);
  for (int row = 22; row <= 23; ++row) {
    console.MoveCursor(row, 1);
    console.WriteLine(side);
    console.MoveCursor(row, 51);
    console.WriteLine(std::string(1, glyph::kLine));
    console.MoveCursor(row, 80);
    console.WriteLine(side);
  }
  console.MoveCursor(24, 1);
  console.WriteText(FrameRow(glyph::kBottomLeft, glyph::kDoubleDash, 49, glyph::kBottomTee) +
                    std::string(28, glyph::kDoubleDash) + glyph::kBottomRight);

  console.MoveCursor(place::kFirstNameRow, 3);
  console.WriteText("Nome:    ");
  console.WriteLine(NameField(student.first_name));
  console.MoveCursor(place::kSurnameRow, 3);
  console.WriteText("Cognome: ");
  console.WriteLine(NameField(student.surname));

  console.MoveCursor(22, 63);
  console.WriteLine("Materia: ");
  console.MoveCursor(place::kSubjectRow, place::kSubjectAreaColumn);
  console.WriteLine(std::string(place::kSubjectAreaWidth, ' '));
  console.MoveCursor(place::kSubjectRow, SubjectColumn(student.subject.size()));
  console.WriteLine(student.subject);
}

void ShowMenu(Console& console) {
  static constexpr std::string_view kLines[] = {
      "1 - GIUD. SAPIENTOSO", "2 - GIUD. SINTETICO", "3 - CAMBIO NOME", "4 - CAMBIO MATERIA ", "Esc - FINISCO ",
  };
  console.SetForeground(colour::kRed);
  console.MoveCursor(place::kMenuFirstRow, place::kPanel2Column);
  console.WriteLine(Panel2Separator());
  int row = place::kMenuFirstRow + 1;
  for (std::string_view line : kLines) {
    console.MoveCursor(row++, 54);
    console.WriteLine(line);
  }
  console.SetForeground(colour::kBrown);
}

void HideMenu(Console& console) {
  console.SetForeground(colour::kRed);
  const std::string blank_row = FrameRow(glyph::kDoubleLine, ' ', 27, glyph::kDoubleLine);
  for (int row = place::kMenuFirstRow; row <= place::kMenuLastRow; ++row) {
    console.MoveCursor(row, place::kPanel2Column);
    console.WriteLine(blank_row);
  }
  // One cell of the right panel's bottom border is written again as well.
  console.MoveCursor(20, 68);
  console.WriteText(std::string(1, glyph::kDoubleDash));
  console.SetForeground(colour::kBrown);
}

}  // namespace giudizio
