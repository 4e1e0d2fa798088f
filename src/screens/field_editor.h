// The one-line field editor of the pupil and subject dialogs.
#pragma once

#include <string>

#include "console/console.h"

namespace giudizio {

// Edits one field of `length` characters whose text starts at (row,
// column + 1): draws the marker at column − 1, drops the keys already
// waiting, then takes keys until Enter or until the text fills the field.
// Only letters (codes 65 to 165) and inner blanks are taken; every word gets
// a capital first letter; Backspace removes the last character; Esc empties
// the field. Leaves the text without its trailing blanks in `edit_result`,
// erases the marker and returns with colour 2 set. A length of 0 or less
// reads no key.
void EditField(Console& console, std::string& edit_result, int length, int row, int column);

}  // namespace giudizio
