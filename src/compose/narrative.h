// The narrative judgment: a five-paragraph anecdote about the pupil, composed
// into panel 1 and shown justified in the left panel of the main screen.
#pragma once

#include <string>

#include "compose/composer.h"
#include "compose/student_record.h"
#include "console/console.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// Blanks the panel's text area, composes a new judgment into panel 1 and
// shows lines 1 to 16 justified at rows 4 to 19, column 3, in colour 6, the
// colour it leaves set.
void ComposeNarrative(Console& console, Composer& composer, const WordLists& lists, const StudentRecord& student,
                      IndexSource& random);

// The parts of ComposeNarrative. The composition alone needs no console: the
// judgments on standard output use it with the same draws.
void ClearNarrativeArea(Console& console);
void ComposeNarrativeText(Composer& composer, const WordLists& lists, const StudentRecord& student,
                          IndexSource& random);
void ShowNarrative(Console& console, const Composer& composer);

// Line i (1 to 16) of panel 1 as it is shown: justified.
std::string NarrativeDisplayLine(const Composer& composer, int i);

}  // namespace giudizio
