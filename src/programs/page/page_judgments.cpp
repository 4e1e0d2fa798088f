#include "programs/page/page_judgments.h"

#include <cstdio>
#include <string_view>

#include "batch/judgment_text.h"
#include "console/cp437.h"

namespace giudizio {
namespace {

void AppendJsonString(std::string& json, std::string_view utf8) {
  json += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"': json += "\\\""; break;
      case '\\': json += "\\\\"; break;
      case '\n': json += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          json += escaped;
        } else {
          json += c;
        }
    }
  }
  json += '"';
}

struct Judgment {
  const char* kind;
  std::uint32_t count;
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
  const bool same_pupil = *narrative.pupil == *synthetic.pupil;
  std::string copy;
  for (const Judgment* judgment : {&narrative, &synthetic}) {
    if (judgment->text.empty()) continue;
    if (!copy.empty()) copy += '\n';
    if (both && !same_pupil) copy += Header(*judgment->pupil) + "\n";
    copy += judgment->text;
  }

  std::string json = "{\"copy\":";
  AppendJsonString(json, copy);
  json += ",\"judgments\":[";
  bool first = true;
  for (const Judgment* judgment : {&narrative, &synthetic}) {
    if (judgment->text.empty()) continue;
    if (!first) json += ',';
    first = false;
    json += "{\"kind\":";
    AppendJsonString(json, judgment->kind);
    json += ",\"count\":" + std::to_string(judgment->count) + ",\"pupil\":";
    AppendJsonString(json, PupilName(*judgment->pupil));
    json += ",\"subject\":";
    AppendJsonString(json, Cp437ToUtf8(judgment->pupil->subject));
    json += ",\"header\":";
    AppendJsonString(json, Header(*judgment->pupil));
    json += ",\"text\":";
    AppendJsonString(json, judgment->text);
    json += ",\"plain\":";
    AppendJsonString(json, judgment->plain);
    json += '}';
  }
  json += "]}";
  return json;
}

}  // namespace giudizio
