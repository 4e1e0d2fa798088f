// The pupil and subject dialogs on the status frame. They are the only
// writers of the student record and return only once its values are set.
#pragma once

#include <string>

#include "compose/student_record.h"
#include "console/console.h"

namespace giudizio {

// Asks the first name, the surname and the sex (M or F in a small box).
// An empty entry keeps the previous value, so at the first run it is asked
// again; likewise a key other than M or F. Redraws the status frame and
// returns with colour 6 set. `edit_result` carries each field's text.
void AskStudent(Console& console, StudentRecord& student, std::string& edit_result);

// Asks the subject, stored with A–Z in small letters; an empty entry keeps
// the previous one. Redraws the status frame and returns with colour 6 set.
void AskSubject(Console& console, StudentRecord& student, std::string& edit_result);

}  // namespace giudizio
