// The printed forms of a judgment, composed into a Composer's panel: the
// panel's lines turned into UTF-8 text, as every batch form writes them and
// the browser page copies them, and the plain form of paragraphs.
#pragma once

#include <string>

#include "compose/composer.h"
#include "compose/stand_ins.h"

namespace giudizio {

// One judgment as printed, appended to `text` in UTF-8: the panel's lines
// as shown (the narrative justified, and whole even where it runs past the
// 16 lines the screen shows), without trailing blanks and without the empty
// lines at its end, each ending in a line feed. `stand_ins` are those of the
// pupil's values the judgment was composed from (none for the program's own
// code page 437 values).
void AppendNarrative(std::string& text, const Composer& composer, const StandIns& stand_ins = NoStandIns());
void AppendSynthetic(std::string& text, const Composer& composer, const StandIns& stand_ins = NoStandIns());

// The same judgment in the plain form, for pasting into an electronic
// register's text box: each paragraph on one line, its words parted by single
// blanks, without the indents and the justification's blanks; a line feed
// ends each paragraph, and no empty line stands between them.
void AppendPlainNarrative(std::string& text, const Composer& composer, const StandIns& stand_ins = NoStandIns());
void AppendPlainSynthetic(std::string& text, const Composer& composer, const StandIns& stand_ins = NoStandIns());

}  // namespace giudizio
