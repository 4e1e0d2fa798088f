/*
 * Turns the two composed judgments into one JSON string for the page's script. The composer's
 * lines are gathered as printed and plain text, joined into the copy text, then written out as one
 * object each. An empty printed text alone marks a judgment as missing, and both loops skip it.
 */
#include "programs/page/page_judgments.h"

#include <string_view>

#include "batch/json_text.h"
#include "batch/judgment_text.h"
#include "console/cp437.h"

namespace giudizio {
namespace {

struct Judgment {
  const char* kind;
  std::uint32_t count;
  // Borrowed from the state's composed_for, so valid only while that state lives.
  const StudentRecord* pupil;
  std::string text;
  std::string plain;
};

std::string PupilName(const StudentRecord& pupil) { return Cp437ToUtf8(pupil.first_name + " " + pupil.surname); }

// "Nome Cognome, materia": whom a judgment is for.
std::string Header(const StudentRecord& pupil) { return PupilName(pupil) + ", " + Cp437ToUtf8(pupil.subject); }

}  // namespace

std::string PageJudgmentsJson(const ProgramState& state) {
  const ComposedFor& composed = state.composed_for;
  Judgment narrative{"narrativo", composed.narratives, &composed.narrative, {}, {}};
  Judgment synthetic{"sintetico", composed.synthetics, &composed.synthetic, {}, {}};
  AppendNarrative(narrative.text, state.composer);
  AppendSynthetic(synthetic.text, state.composer);
  AppendPlainNarrative(narrative.plain, state.composer);
  AppendPlainSynthetic(synthetic.plain, state.composer);

  const bool both = !narrative.text.empty() && !synthetic.text.empty();
  // Compares the records' values, since the two pointers never match.
  const bool same_pupil = *narrative.pupil == *synthetic.pupil;
  std::string copy;
  for (const Judgment* judgment : {&narrative, &synthetic}) {
    if (judgment->text.empty()) continue;
    // Relies on the printed text ending its own last line: "a\n", "\n", "b\n" gives one empty line
    // between.
    if (!copy.empty()) copy += '\n';
    if (both && !same_pupil) copy += Header(*judgment->pupil) + "\n";
    copy += judgment->text;
  }

  std::string json = "{\"copy\":";
  JsonString(copy, json);
  json += ",\"judgments\":[";
  // With the narrative missing the synthetic comes first, so a flag decides the comma.
  bool first = true;
  for (const Judgment* judgment : {&narrative, &synthetic}) {
    if (judgment->text.empty()) continue;
    if (!first) json += ',';
    first = false;
    json += "{\"kind\":";
    JsonString(judgment->kind, json);
    // A changed count alone makes the string differ, so main's comparison passes on a new judgment
    // with identical wording.
    json += ",\"count\":" + std::to_string(judgment->count) + ",\"pupil\":";
    JsonString(PupilName(*judgment->pupil), json);
    json += ",\"subject\":";
    JsonString(Cp437ToUtf8(judgment->pupil->subject), json);
    json += ",\"header\":";
    JsonString(Header(*judgment->pupil), json);
    json += ",\"text\":";
    JsonString(judgment->text, json);
    json += ",\"plain\":";
    JsonString(judgment->plain, json);
    json += '}';
  }
  json += "]}";
  return json;
}

}  // namespace giudizio
