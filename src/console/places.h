// Where the program's things stand on the 80 × 25 text screen (rows and
// columns from 1): the two panels, the judgments in them, the menu box and
// the status frame with its fields.
#pragma once

namespace giudizio::place {

// The narrative panel: columns 1 to 50, rows 1 to 20; the judgment from row 4, column 3.
inline constexpr int kPanel1Column = 1;
inline constexpr int kNarrativeFirstRow = 4;
inline constexpr int kNarrativeColumn = 3;
// The synthetic panel: columns 52 to 80, rows 1 to 20; the judgment from row 6, column 55.
inline constexpr int kPanel2Column = 52;  // left border of the right panel
inline constexpr int kSyntheticFirstRow = 6;
inline constexpr int kSyntheticColumn = 55;
inline constexpr int kMenuFirstRow = 14;  // the menu box: rows 14 to 19 of the right panel
inline constexpr int kMenuLastRow = 19;
// The status frame, rows 21 to 24.
inline constexpr int kFirstNameRow = 22;  // the status frame's two value rows
inline constexpr int kSurnameRow = 23;
inline constexpr int kNameColumn = 12;  // the name fields, 25 characters
inline constexpr int kNameFieldWidth = 25;
inline constexpr int kSubjectRow = 23;
inline constexpr int kSubjectAreaColumn = 52;  // the 26 cells the subject is centred in
inline constexpr int kSubjectAreaWidth = 26;
inline constexpr int kSubjectFieldColumn = 55;  // where the subject is typed

}  // namespace giudizio::place
