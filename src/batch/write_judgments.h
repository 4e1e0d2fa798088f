// A class's judgments composed and written: pupils in, the chosen form out in
// UTF-8 pieces. The command line hands the pieces to a file or standard
// output, the page to its own buffer.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "batch/class_output.h"
#include "batch/roster.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// `output.count` rounds for each pupil (the narrative, then the synthetic of
// each, as `output` asks), drawn from `random`, handed to `write` in pieces
// of about 64 KiB; stops when `write` returns false.
void WriteJudgments(const BatchOutput& output, const std::vector<RosterPupil>& pupils, const WordLists& lists,
                    IndexSource& random, const std::function<bool(std::string_view)>& write);

}  // namespace giudizio
