// A class's judgments composed and written: the roster's pupils in, the
// chosen form out in UTF-8 pieces. The command line hands the pieces to a
// file or standard output, the page to its own buffer.
//
// The page's use, for instance:
//   Roster roster = ReadRoster(bytes, "classe.csv", {output.narrative, std::nullopt});
//   if (roster.errors.empty())
//     WriteJudgments(output, roster, lists, random, [&](std::string_view piece) { text += piece; return true; });
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "batch/batch_output.h"
#include "batch/roster.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// Each round of each pupil (`output.count` rounds a pupil, the narrative and
// then the synthetic of each, in the forms `output` asks for), drawn from
// `random` in that order and handed to `add`; stops when `add` returns false.
using JudgmentSink = std::function<bool(const RosterPupil& pupil, std::size_t round, const PupilJudgments&)>;
void ComposeJudgments(const BatchOutput& output, const std::vector<RosterPupil>& pupils, const WordLists& lists,
                      IndexSource& random, const JudgmentSink& add);

// The roster's judgments in a text form (testo, CSV, JSON, HTML: not the
// .xlsx spreadsheet, which xlsx_output writes), handed to `write` in pieces
// of about 64 KiB; stops when `write` returns false.
void WriteJudgments(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                    const std::function<bool(std::string_view)>& write);

}  // namespace giudizio
