// The frames of the main text screen: the two panels with their titles, the
// status frame with the pupil's names and the subject, and the menu box that
// the main loop shows and hides inside the right panel.
#pragma once

#include <string>

#include "compose/student_record.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/places.h"

namespace giudizio {

// The code-page-437 pieces the frames and dialogs are drawn with.
namespace glyph {
inline constexpr char kArrow = "→"_cp[0];  // 26, the field marker and the exit dialog's arrow
inline constexpr char kLine = "│"_cp[0];
inline constexpr char kDoubleLine = "║"_cp[0];
inline constexpr char kDash = "─"_cp[0];
inline constexpr char kDoubleDash = "═"_cp[0];
inline constexpr char kTopLeft = "╔"_cp[0];
inline constexpr char kTopRight = "╗"_cp[0];
inline constexpr char kBottomLeft = "╚"_cp[0];
inline constexpr char kBottomRight = "╝"_cp[0];
inline constexpr char kTopTee = "╤"_cp[0];
inline constexpr char kBottomTee = "╧"_cp[0];
inline constexpr char kSeparatorLeft = "╟"_cp[0];
inline constexpr char kSeparatorRight = "╢"_cp[0];
}  // namespace glyph

// `left`, `count` times `fill`, `right`: one row of a frame.
std::string FrameRow(char left, char fill, int count, char right);

// The right panel's separator (╟───╢, columns 52 to 80), above the menu box
// and above the exit dialog's choices.
std::string Panel2Separator();

// The column the subject starts in, so that it stands under the middle of
// its label: 67 − length / 2, a half rounded to the even neighbour.
int SubjectColumn(std::size_t length);

// Clears the whole screen, then draws both panel frames with their titles.
// Leaves colour 4 set.
void DrawPanels(Console& console);

// Rows 21 to 24: the frame, the labels and the record's names and subject.
// Leaves colour 2 set.
void DrawStatusFrame(Console& console, const StudentRecord& student);

// The menu box of the five commands in MenuArea. Leaves colour 6 set.
void ShowMenu(Console& console);

// Blanks MenuArea and restores the right panel's borders there. Leaves
// colour 6 set.
void HideMenu(Console& console);

}  // namespace giudizio
