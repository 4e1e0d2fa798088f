// The judgments as printed: the panel lines turned into UTF-8 text without
// trailing blanks.
#include "batch/judgment_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "compose/justify.h"
#include "compose/synthetic.h"
#include "console/cp437.h"

namespace giudizio {

namespace {

// One line without its trailing blanks, in UTF-8, and a line feed.
void AppendLine(std::string& text, std::string_view cp437, const StandIns& stand_ins) {
  const std::size_t end = cp437.find_last_not_of(' ');
  stand_ins.AppendUtf8(text, end == std::string_view::npos ? std::string_view() : cp437.substr(0, end + 1));
  text += '\n';
}

bool Blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Lines 1 to `count` of `lines`, without the blank lines at the end.
void AppendJudgment(std::string& text, const std::string* lines, int count, const StandIns& stand_ins) {
  int last = count;
  while (last > 0 && Blank(lines[last - 1])) --last;
  for (int i = 0; i < last; ++i) AppendLine(text, lines[i], stand_ins);
}

// Whether a paragraph ends in a double name's hyphen (Łukasiewicz-), where
// the composer cuts a name too long for a line: the next line goes on the
// same word.
bool EndsInNameHyphen(std::string_view paragraph) {
  return paragraph.size() >= 2 && paragraph.back() == '-' && paragraph[paragraph.size() - 2] != ' ';
}

// Lines 1 to `count` of `lines` as paragraphs, one line each. A paragraph
// ends where the next line is empty or indented, as the justification has it;
// its lines are joined (without a blank after a name's hyphen), and every run
// of blanks becomes one.
void AppendParagraphs(std::string& text, const std::string* lines, int count, const StandIns& stand_ins) {
  std::string paragraph;  // code page 437, converted whole at its end
  paragraph.reserve(1024);
  auto end_paragraph = [&] {
    if (paragraph.empty()) return;
    stand_ins.AppendUtf8(text, paragraph);
    text += '\n';
    paragraph.clear();
  };
  for (int i = 0; i < count; ++i) {
    std::string_view line = lines[i];
    if (Blank(line) || line.starts_with(' ')) end_paragraph();
    bool line_start = true;
    for (;;) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const std::size_t end = std::min(line.find(' '), line.size());
      if (!paragraph.empty() && !(line_start && start == 0 && EndsInNameHyphen(paragraph))) paragraph += ' ';
      line_start = false;
      paragraph.append(line.data(), end);
      line.remove_prefix(end);
    }
  }
  end_paragraph();
}

// The narrative's last line: the text may fill every line the composer had
// room for.
int NarrativeLastLine(const Composer& composer) {
  return std::min<int>({composer.narrative_last_line, composer.line_limit, kComposerLines});
}

}  // namespace

void AppendNarrative(std::string& text, const Composer& composer, const StandIns& stand_ins) {
  // Every line the text fills, not only the 16 the panel shows: long names
  // and subjects can take the narrative past line 16. The lines after its
  // last are left over from an older, longer judgment.
  const int last = NarrativeLastLine(composer);
  // Kept from call to call, so that a class's judgments reuse the lines'
  // storage instead of allocating it for every pupil (not thread_local: see
  // JustifyLine).
  static std::array<std::string, kComposerLines> shown;
  for (int i = 1; i <= last; ++i) {
    std::string& line = shown[static_cast<std::size_t>(i - 1)];
    line = composer.PanelLines(1, i);
    JustifyLine(line, i, composer, last);
  }
  AppendJudgment(text, shown.data(), last, stand_ins);
}

void AppendSynthetic(std::string& text, const Composer& composer, const StandIns& stand_ins) {
  AppendJudgment(text, &composer.PanelLines(2, 1), kShownSyntheticLines, stand_ins);
}

void AppendPlainNarrative(std::string& text, const Composer& composer, const StandIns& stand_ins) {
  AppendParagraphs(text, &composer.PanelLines(1, 1), NarrativeLastLine(composer), stand_ins);
}

void AppendPlainSynthetic(std::string& text, const Composer& composer, const StandIns& stand_ins) {
  AppendParagraphs(text, &composer.PanelLines(2, 1), kShownSyntheticLines, stand_ins);
}

}  // namespace giudizio
