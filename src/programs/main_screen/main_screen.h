// The main screen of one pupil's judgments without a console to show it on:
// the screen the program shows at the main loop's first wait once the pupil
// and the subject are typed, for the command line's picture
// (giudizio --print --format png).
#pragma once

#include <optional>
#include <string>

#include "compose/student_record.h"
#include "console/front_end.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// The pupil of the batch form (UTF-8) as the program's fields would hold it
// (code page 437), or the Italian message of the first value the fields
// could not hold: a character the PC's screen lacks, or more characters
// than the field takes (21 for a name, 15 for the subject). `error` names
// the option.
std::optional<StudentRecord> ScreenStudent(const StudentRecord& batch, std::string& error);

// The text screen with both panels composed, the status frame and the menu
// as the main loop's first wait shows them, the judgments drawn from
// `random` (the narrative first) with `lists`. `student` is in code page 437.
Screens ComposeMainScreenOf(const StudentRecord& student, const WordLists& lists, IndexSource& random);

}  // namespace giudizio
