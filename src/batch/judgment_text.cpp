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

// The UTF-8 form of each code, made once: the conversion is the hot path of
// a long run.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> size{};
  std::array<bool, 256> plain{};  // the same byte in UTF-8: the printable ASCII
  Utf8Table() {
    for (int code = 0; code < 256; ++code) {
      plain[static_cast<std::size_t>(code)] = code >= 0x20 && code < 0x7F;
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      for (std::size_t k = 0; k < utf8.size(); ++k) bytes[static_cast<std::size_t>(code)][k] = utf8[k];
      size[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(utf8.size());
    }
  }
};

// Code page 437 text in UTF-8. Runs of the codes below 128, which UTF-8
// shares, are copied whole.
void AppendCp437(std::string& text, std::string_view cp437) {
  static const Utf8Table table;
  std::size_t run = 0;
  for (std::size_t k = 0; k < cp437.size(); ++k) {
    const auto code = static_cast<std::uint8_t>(cp437[k]);
    if (table.plain[code]) continue;
    text.append(cp437.data() + run, k - run);
    text.append(table.bytes[code].data(), table.size[code]);
    run = k + 1;
  }
  text.append(cp437.data() + run, cp437.size() - run);
}

// One line without its trailing blanks, in UTF-8, and a line feed.
void AppendLine(std::string& text, std::string_view cp437) {
  const std::size_t end = cp437.find_last_not_of(' ');
  AppendCp437(text, end == std::string_view::npos ? std::string_view() : cp437.substr(0, end + 1));
  text += '\n';
}

bool Blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Lines 1 to `count` of `lines`, without the blank lines at the end.
void AppendJudgment(std::string& text, const std::string* lines, int count) {
  int last = count;
  while (last > 0 && Blank(lines[last - 1])) --last;
  for (int i = 0; i < last; ++i) AppendLine(text, lines[i]);
}

// Lines 1 to `count` of `lines` as paragraphs, one line each. A paragraph
// ends where the next line is empty or indented, as the justification has it;
// its lines are joined, and every run of blanks becomes one.
void AppendParagraphs(std::string& text, const std::string* lines, int count) {
  std::string paragraph;  // code page 437, converted whole at its end
  paragraph.reserve(1024);
  auto end_paragraph = [&] {
    if (paragraph.empty()) return;
    AppendCp437(text, paragraph);
    text += '\n';
    paragraph.clear();
  };
  for (int i = 0; i < count; ++i) {
    std::string_view line = lines[i];
    if (Blank(line) || line.starts_with(' ')) end_paragraph();
    for (;;) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const std::size_t end = std::min(line.find(' '), line.size());
      if (!paragraph.empty()) paragraph += ' ';
      paragraph.append(line.data(), end);
      line.remove_prefix(end);
    }
  }
  end_paragraph();
}

}  // namespace

void AppendNarrative(std::string& text, const Composer& composer) {
  // Every line the text fills, not only the 16 the panel shows: long names
  // and subjects can take the narrative past line 16. The lines after its
  // last are left over from an older, longer judgment.
  const int last = std::min<int>({composer.narrative_last_line, composer.line_limit, kComposerLines});
  // Kept from call to call, so that a class's judgments reuse the lines'
  // storage instead of allocating it for every pupil.
  static thread_local std::array<std::string, kComposerLines> shown;
  for (int i = 1; i <= last; ++i) {
    std::string& line = shown[static_cast<std::size_t>(i - 1)];
    line = composer.PanelLines(1, i);
    JustifyLine(line, i, composer, last);
  }
  AppendJudgment(text, shown.data(), last);
}

void AppendSynthetic(std::string& text, const Composer& composer) {
  AppendJudgment(text, &composer.PanelLines(2, 1), kShownSyntheticLines);
}

void AppendPlainNarrative(std::string& text, const Composer& composer) {
  AppendParagraphs(text, &composer.PanelLines(1, 1), std::min<int>(composer.narrative_last_line, kPanelLines));
}

void AppendPlainSynthetic(std::string& text, const Composer& composer) {
  AppendParagraphs(text, &composer.PanelLines(2, 1), kShownSyntheticLines);
}

}  // namespace giudizio
