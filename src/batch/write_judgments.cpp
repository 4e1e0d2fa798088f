// The composition of every round and its writing in pieces.
#include "batch/write_judgments.h"

#include <string>

#include "batch/judgment_text.h"
#include "compose/narrative.h"
#include "compose/synthetic.h"

namespace giudizio {

namespace {

// Output is gathered and handed over in pieces of about this size.
constexpr std::size_t kFlushBytes = 1 << 16;

}  // namespace

void WriteJudgments(const BatchOutput& output, const std::vector<RosterPupil>& pupils, const WordLists& lists,
                    IndexSource& random, const std::function<bool(std::string_view)>& write) {
  ClassWriter writer(output, pupils.size());
  Composer composer;
  SyntheticVariables synthetic;
  PupilJudgments judgments;
  std::string text;
  text.reserve(kFlushBytes + 8192);
  writer.Begin(text);
  for (const RosterPupil& pupil : pupils) {
    for (std::uint64_t round = 0; round < output.count; ++round) {
      judgments.narrative.clear();
      judgments.synthetic.clear();
      if (output.narrative) {
        ComposeNarrativeText(composer, lists, pupil.student, random);
        AppendNarrative(judgments.narrative, composer);
      }
      if (output.synthetic) {
        ComposeSyntheticText(composer, synthetic, lists, pupil.student, random);
        AppendSynthetic(judgments.synthetic, composer);
      }
      writer.Add(pupil.student, static_cast<std::size_t>(round), judgments, text);
      if (text.size() >= kFlushBytes) {
        if (!write(text)) return;
        text.clear();
      }
    }
  }
  writer.End(text);
  write(text);
}

}  // namespace giudizio
