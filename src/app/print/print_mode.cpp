// The judgments without the screens: the same composition as the screens',
// without a console, the panel lines turned into UTF-8 text, for one pupil
// or every pupil of a roster.
#include "app/print/print_mode.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/print/atomic_output.h"
#include "app/print/class_output.h"
#include "app/print/roster.h"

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
  // Every line the text fills, not only the 16 the panel shows: long names
  // and subjects can take the narrative past line 16. The lines after the
  // current one are left over from an older, longer judgment.
  const int last = std::min<int>(composer.line_no, kPanelLines);
  std::array<std::string, kPanelLines> shown;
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

void WriteJudgments(const PrintOptions& options, const std::vector<StudentRecord>& pupils, bool headings,
                    const std::string& title, const WordLists& lists, IndexSource& random,
                    const std::function<bool(std::string_view)>& write) {
  ClassWriter writer(options, headings, title, pupils.size());
  Composer composer;
  SyntheticVariables synthetic;
  PupilJudgments judgments;
  std::string text;
  text.reserve(kFlushBytes + 8192);
  writer.Begin(text);
  for (const StudentRecord& student : pupils) {
    for (std::uint64_t round = 0; round < options.count; ++round) {
      judgments.narrative.clear();
      judgments.synthetic.clear();
      if (options.narrative) {
        ComposeNarrativeText(composer, lists, student, random);
        AppendNarrative(judgments.narrative, composer);
      }
      if (options.synthetic) {
        ComposeSyntheticText(composer, synthetic, lists, student, random);
        AppendSynthetic(judgments.synthetic, composer);
      }
      writer.Add(student, static_cast<std::size_t>(round), judgments, text);
      if (text.size() >= kFlushBytes) {
        if (!write(text)) return;
        text.clear();
      }
    }
  }
  writer.End(text);
  write(text);
}

std::uint32_t SystemRandomStart() {
  std::uint32_t bits = 0;
  if (::getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits)) return bits & 0xFFFFFF;
  // Without the random source (a very old kernel): the clock's nanoseconds
  // and the process id, which still differ from run to run.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint32_t>(now.tv_nsec ^ (now.tv_sec << 7) ^ (static_cast<long>(::getpid()) << 11)) & 0xFFFFFF;
}

int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err) {
  return RunPrintMode(argc, argv, out, err, PrintEnvironment{});
}

namespace {

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pupils of the run: the one of the options, or the roster's. False
// (with the messages written to `err`) when the roster cannot be had or has
// bad lines.
bool Pupils(const PrintOptions& options, std::istream& in, std::ostream& err, std::vector<StudentRecord>& pupils) {
  if (!options.class_file) {
    pupils.push_back(options.student);
    return true;
  }
  const RosterBytes bytes = LoadRosterBytes(*options.class_file, in);
  if (!bytes.error.empty()) {
    err << "giudizio: " << bytes.error << "\n" << std::flush;
    return false;
  }
  const Roster roster =
      ReadRoster(bytes.bytes, RosterName(*options.class_file), {options.narrative, options.student.subject});
  if (!roster.errors.empty()) {
    std::string report;
    for (const std::string& error : roster.errors) report += error + "\n";
    report += "giudizio: nessun giudizio scritto: " +
              (roster.errors.size() == 1 ? std::string("un errore") : std::to_string(roster.errors.size()) + " errori") +
              " nell'elenco.\n";
    err << report << std::flush;
    return false;
  }
  pupils.reserve(roster.pupils.size());
  for (const RosterPupil& pupil : roster.pupils) pupils.push_back(pupil.student);
  return true;
}

std::string Title(const PrintOptions& options, const std::vector<StudentRecord>& pupils) {
  if (!options.class_file) return "Giudizi di " + Cp437ToUtf8(pupils.front().first_name + " " + pupils.front().surname);
  if (*options.class_file == "-") return "Giudizi della classe";
  return "Giudizi della classe: " + BaseName(*options.class_file);
}

}  // namespace

int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err, const PrintEnvironment& environment) {
  const PrintOptionsResult read = ReadPrintOptions(Arguments(argc, argv));
  if (read.options.help) {
    out << PrintHelp() << std::flush;
    return out ? 0 : 1;
  }
  if (!read.error.empty()) {
    err << "giudizio: " << read.error << "\nPer l'aiuto: giudizio --print --help\n" << std::flush;
    return 2;
  }
  const PrintOptions& options = read.options;
  try {
    WordLists lists;
    ReadPosition position;
    LoadWordLists(lists, position);
    std::vector<StudentRecord> pupils;
    if (!Pupils(options, environment.in ? *environment.in : std::cin, err, pupils)) return 2;

    const std::uint32_t start =
        options.seed ? *options.seed : environment.random_start ? environment.random_start() : SystemRandomStart();
    RunningRandom random(start);
    const bool headings = options.class_file.has_value();
    const std::string title = Title(options, pupils);

    if (options.output) {
      AtomicOutput file(*options.output);
      if (file.Ok()) {
        WriteJudgments(options, pupils, headings, title, lists, random,
                       [&file](std::string_view bytes) { return file.Write(bytes); });
        file.Commit();
      }
      if (!file.Ok()) {
        err << "giudizio: " << file.Error() << " Nessun giudizio scritto.\n" << std::flush;
        return 1;
      }
      return 0;
    }
    WriteJudgments(options, pupils, headings, title, lists, random, [&out](std::string_view bytes) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return static_cast<bool>(out);
    });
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
