// The judgments on standard output: the same composition as the screens',
// without a console, and the panel lines turned into UTF-8 text.
#include "app/print/print_mode.h"

#include <array>
#include <ostream>
#include <string_view>
#include <vector>

#include "compose/justify.h"
#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "console/cp437.h"
#include "console/errors.h"

namespace giudizio {

namespace {

// Output is gathered and handed over in pieces of about this size.
constexpr std::size_t kFlushBytes = 1 << 16;

// The UTF-8 form of each code, made once: the conversion is the hot path of
// a long run.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> size{};
  Utf8Table() {
    for (int code = 0; code < 256; ++code) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      for (std::size_t k = 0; k < utf8.size(); ++k) bytes[static_cast<std::size_t>(code)][k] = utf8[k];
      size[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(utf8.size());
    }
  }
};

// One line without its trailing blanks, in UTF-8, and a line feed. Runs of
// the codes below 128, which UTF-8 shares, are copied whole.
void AppendLine(std::string& text, std::string_view cp437) {
  static const Utf8Table table;
  const std::size_t end = cp437.find_last_not_of(' ');
  const std::string_view kept = end == std::string_view::npos ? std::string_view() : cp437.substr(0, end + 1);
  std::size_t run = 0;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto code = static_cast<std::uint8_t>(kept[k]);
    if (code >= 0x20 && code < 0x7F) continue;
    text.append(kept.data() + run, k - run);
    text.append(table.bytes[code].data(), table.size[code]);
    run = k + 1;
  }
  text.append(kept.data() + run, kept.size() - run);
  text += '\n';
}

bool Blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// Lines 1 to `count` of `lines`, without the blank lines at the end.
void AppendJudgment(std::string& text, const std::string* lines, int count) {
  int last = count;
  while (last > 0 && Blank(lines[last - 1])) --last;
  for (int i = 0; i < last; ++i) AppendLine(text, lines[i]);
}

std::vector<std::string_view> Arguments(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
  return arguments;
}

}  // namespace

void AppendNarrative(std::string& text, const Composer& composer) {
  std::array<std::string, kShownNarrativeLines> shown;
  for (int i = 1; i <= kShownNarrativeLines; ++i) {
    std::string& line = shown[static_cast<std::size_t>(i - 1)];
    line = composer.PanelLines(1, i);
    JustifyLine(line, i, composer);
  }
  AppendJudgment(text, shown.data(), kShownNarrativeLines);
}

void AppendSynthetic(std::string& text, const Composer& composer) {
  AppendJudgment(text, &composer.PanelLines(2, 1), kShownSyntheticLines);
}

void WriteJudgments(const PrintOptions& options, const WordLists& lists, IndexSource& random, std::ostream& out) {
  Composer composer;
  SyntheticVariables synthetic;
  std::string text;
  text.reserve(kFlushBytes + 4096);
  bool first = true;
  auto separate = [&] {
    if (!first) text += '\n';
    first = false;
  };
  for (std::uint64_t round = 0; round < options.count; ++round) {
    if (options.narrative) {
      ComposeNarrativeText(composer, lists, options.student, random);
      separate();
      AppendNarrative(text, composer);
    }
    if (options.synthetic) {
      ComposeSyntheticText(composer, synthetic, lists, options.student, random);
      separate();
      AppendSynthetic(text, composer);
    }
    if (text.size() >= kFlushBytes) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
      if (!out) return;
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err) {
  return RunPrintMode(argc, argv, out, err, LocalTimeOfDay);
}

int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err, TimeSourceRandom::TimeSource clock) {
  const PrintOptionsResult read = ReadPrintOptions(Arguments(argc, argv));
  if (read.options.help) {
    out << PrintHelp() << std::flush;
    return out ? 0 : 1;
  }
  if (!read.error.empty()) {
    err << "giudizio: " << read.error << "\nPer l'aiuto: giudizio --print --help\n" << std::flush;
    return 2;
  }
  try {
    WordLists lists;
    ReadPosition position;
    LoadWordLists(lists, position);
    RandomState state;  // as at process start
    TimeSourceRandom random(state, std::move(clock));
    WriteJudgments(read.options, lists, random, out);
  } catch (const FatalError& error) {
    err << error.Report() << std::flush;
    return 1;
  }
  out.flush();
  if (!out) {
    err << "giudizio: non riesco a scrivere i giudizi sullo standard output.\n" << std::flush;
    return 1;
  }
  return 0;
}

}  // namespace giudizio
