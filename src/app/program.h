// The program's flow: the title, the presentation, the main screen's set-up,
// the main loop with its commands, and the restart from the title.
#pragma once

#include "app/program_state.h"
#include "console/console.h"
#include "vocabulary/random.h"

namespace giudizio {

// Runs the program from the title; starts again from the title after each
// RICOMINCIO. It ends only through FINISCO, as Console::EndProgram's
// ProgramEnd, or through a fatal error.
// `words`, when given, are the teacher's lists, which take the built-in ones'
// place once these are loaded at each start.
[[noreturn]] void RunProgram(Console& console, ProgramState& state, RandomState& random_state,
                             const WordLists* words = nullptr);

// After the presentation: the bell, a key, the text screen, the pupil and the
// subject, the panels and the two first judgments.
void SetUpMainScreen(Console& console, ProgramState& state, IndexSource& random);

// The second half of it, once the pupil and the subject are known: the
// panels, the status frame and the two first judgments, drawn over whatever
// the text screen held. The main loop's first wait shows this screen.
void ComposeMainScreen(Console& console, ProgramState& state, IndexSource& random);

// Takes one key after the other and runs its command; returns when the
// teacher chooses RICOMINCIO, with `state.loop.restart_flag` set to 1.
void MainLoop(Console& console, ProgramState& state, IndexSource& random);

// RunProgram until the program ends itself; returns the exit status it ends
// with. Fatal errors, and whatever the front-end throws, go on up.
int RunUntilEnd(Console& console, ProgramState& state, RandomState& random_state, const WordLists* words = nullptr);

}  // namespace giudizio
