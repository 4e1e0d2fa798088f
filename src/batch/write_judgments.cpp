// The composition of every round and its writing in pieces.
#include "batch/write_judgments.h"

#include <string>

#include "batch/class_output.h"
#include "batch/judgment_text.h"
#include "batch/pupil_values.h"
#include "compose/narrative.h"
#include "compose/synthetic.h"

namespace giudizio {

namespace {

// Output is gathered and handed over in pieces of about this size.
constexpr std::size_t kFlushBytes = 1 << 16;

}  // namespace

// Composes the judgments of a class pupil by pupil and round by round, and strings them into a
// text output. ComposeJudgments keeps one composer and one PupilJudgments, refilled each round, so
// a sink must use what it is handed before it returns. WriteJudgments passes it such a sink:
// ClassWriter appends each round to a buffer, which is handed on once it is full enough.
void ComposeJudgments(const BatchOutput& output, const std::vector<RosterPupil>& pupils, const WordLists& lists,
                      IndexSource& random, const JudgmentSink& add) {
  const bool panel = WantsPanelForm(output), plain = WantsPlainForm(output);
  Composer composer;
  composer.line_limit = kComposerLines;  // written out whole, however long the values
  SyntheticVariables synthetic;
  StandIns stand_ins;
  PupilJudgments judgments;
  for (const RosterPupil& pupil : pupils) {
    // Rebuilt for each pupil from the lists' own, so nothing of the pupil before remains; the
    // record made with them serves all the pupil's rounds.
    stand_ins.Clear();
    stand_ins.Take(lists.stand_ins);
    const StudentRecord coded = ComposerRecord(pupil.student, stand_ins);
    composer.double_width = DoubleWidthCodes(stand_ins);
    for (std::uint64_t round = 0; round < output.count; ++round) {
      judgments.narrative.clear();
      judgments.synthetic.clear();
      judgments.plain_narrative.clear();
      judgments.plain_synthetic.clear();
      if (output.narrative) {
        ComposeNarrativeText(composer, lists, coded, random);
        // Both forms are taken from one composition, so they come from the same draw; they must be
        // appended before the synthetic reuses the composer.
        if (panel) AppendNarrative(judgments.narrative, composer, stand_ins);
        if (plain) AppendPlainNarrative(judgments.plain_narrative, composer, stand_ins);
      }
      if (output.synthetic) {
        ComposeSyntheticText(composer, synthetic, lists, coded, random);
        if (panel) AppendSynthetic(judgments.synthetic, composer, stand_ins);
        if (plain) AppendPlainSynthetic(judgments.plain_synthetic, composer, stand_ins);
      }
      if (!add(pupil, static_cast<std::size_t>(round), judgments)) return;
    }
  }
}

void WriteJudgments(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                    const std::function<bool(std::string_view)>& write) {
  ClassWriter writer(output, roster.columns, roster.pupils.size());
  std::string text;
  // The extra 8 KiB is room for the round that crosses the mark, since the size is looked at only
  // after Add.
  text.reserve(kFlushBytes + 8192);
  writer.Begin(text);
  bool going = true;
  ComposeJudgments(output, roster.pupils, lists, random,
                   [&](const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments) {
                     writer.Add(pupil, round, judgments, text);
                     if (text.size() < kFlushBytes) return true;
                     going = write(text);
                     text.clear();
                     return going;
                   });
  // After a refusal neither the closing text nor another piece is handed over.
  if (!going) return;
  writer.End(text);
  write(text);
}

}  // namespace giudizio
