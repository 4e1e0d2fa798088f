// The judgments on the panels as the page shows and copies them: each with
// the pupil and subject it was composed for and its number among the
// judgments of its kind since the title, and the text of the copy button.
#pragma once

#include <string>

#include "app/program_state.h"

namespace giudizio {

// As JSON for the page's script:
//   {"copy": TEXT, "judgments": [{"kind": "narrativo"|"sintetico",
//    "count": N, "pupil": "Nome Cognome", "subject": S, "header": H,
//    "text": PANEL, "plain": PLAIN}, ...]}
// (PANEL the judgment as printed, PLAIN its plain form for a register)
// every text in UTF-8. A panel with nothing composed yet is left out. The
// copy is both judgments as printed, one empty line between them; when they
// were composed for different pupils or subjects, each is headed by whom it
// is for, so that a copy never passes one pupil's lines as another's.
std::string PageJudgmentsJson(const ProgramState& state);

}  // namespace giudizio
