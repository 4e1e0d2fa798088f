// The class as a table, for the CSV and the spreadsheet: a row for each pupil
// of the roster, the roster's own columns in their order (so the file merges
// back into the roster), then the judgment columns of each round.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_output.h"

namespace giudizio {

// The names of the judgment columns of every round, in order: for each
// round the narrative ("sapientoso", then "sapientoso semplice"), then the
// synthetic ("sintetico", "sintetico semplice"), as `output` asks for them;
// with more than one round each name ends in the round's number (" 1").
struct JudgmentColumn {
  std::string name;
  bool narrative;  // else the synthetic
  bool plain;      // the plain form, else the panel form
};
std::vector<JudgmentColumn> JudgmentColumns(const BatchOutput& output);

// Whether a roster's column is one of the judgment columns this program
// writes ("sapientoso", "sintetico semplice 2"...): a roster that is an earlier
// run's CSV merged back has them, and a new run replaces them.
bool IsJudgmentColumn(std::string_view name);

// The number of judgment columns of one round.
std::size_t JudgmentColumnsPerRound(const BatchOutput& output);

// The cells of one round, in the order of its columns: each judgment without
// its last line feed.
void JudgmentCells(const BatchOutput& output, const PupilJudgments& judgments, std::vector<std::string_view>& cells);

// A judgment without its last line feed, as one cell or one block.
std::string_view WithoutLastLineFeed(std::string_view text);

}  // namespace giudizio
