// The judgments without the screens: the same composition as the screens',
// without a console, the panel lines turned into UTF-8 text, for one pupil
// or every pupil of a roster.
#include "programs/command_line/print_mode.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <string_view>
#include <vector>

#include "batch/quoted.h"
#include "batch/roster.h"
#include "batch/write_judgments.h"
#include "batch/xlsx_output.h"
#include "batch_native/atomic_output.h"
#include "batch_native/class_roster.h"
#include "batch_native/roster_file.h"
#include "batch_native/fast_deflater.h"
#include "console/errors.h"
#include "picture_file/png_file.h"
#include "present/picture.h"
#include "programs/main_screen/main_screen.h"
#include "programs/command_line/teacher_words.h"

namespace giudizio {

namespace {

// Writes judgments for one pupil or a roster, or one pupil's screen as a picture, from the command
// line to a file or standard output. RunPrintMode guards against exhausted memory around
// RunPrintModeWithMemory, which reads the options, loads the words and then either hands over to
// WritePicture or goes through Pupils, Output and Write. The order matters: options, words and
// roster are checked before the output file is opened, so bad input ends the run with status 2
// before that. One random generator is started per run and passed by reference to whatever draws
// from it.
std::vector<std::string_view> Arguments(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int k = 1; k < argc; ++k) arguments.emplace_back(argv[k]);
  return arguments;
}

}  // namespace

std::uint32_t SystemRandomStart() {
  std::uint32_t bits = 0;
  // getrandom returns the number of bytes it filled, or -1; anything but the full 4 goes on to the
  // fallback. The mask keeps the low 24 bits, so the start lies between 0 and 16777215.
  if (::getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits)) return bits & 0xFFFFFF;
  // Without the random source (a very old kernel): the clock's nanoseconds
  // and the process id, which still differ from run to run.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The shifts lay the seconds and the process id over different bits of the nanoseconds: process
  // ids 1 and 2 differ from bit 11 on even at the same clock reading. The mask applies to the
  // finished mix, after the cast.
  return static_cast<std::uint32_t>(now.tv_nsec ^ (now.tv_sec << 7) ^ (static_cast<long>(::getpid()) << 11)) & 0xFFFFFF;
}

// Leaves `in` and random_start empty, which select std::cin and SystemRandomStart. The terminal
// checks look at the descriptor of standard output, so `out` should be the stream that writes
// there.
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err) {
  PrintEnvironment environment;
  environment.input_fd = STDIN_FILENO;
  environment.out_fd = STDOUT_FILENO;
  return RunPrintMode(argc, argv, out, err, environment);
}

namespace {

// A path without a slash is returned whole, and one that ends in a slash gives an empty name.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pupils of the run: the one of the options, or the roster's. False
// (with the messages written to `err`) when the roster cannot be had or has
// bad lines.
bool Pupils(const PrintOptions& options, std::istream& in, std::ostream& err, Roster& roster) {
  if (!options.class_file) {
    const StudentRecord& student = options.student;
    // The pupil's four fields below stand in the order of these column names; the two lists must
    // change together.
    roster.columns = {"nome", "cognome", "sesso", "materia"};
    roster.pupils.push_back({1, student,
                             {student.first_name, student.surname, student.sex, student.subject}, {}});
    return true;
  }
  const RosterBytes bytes = LoadRosterBytes(*options.class_file, in);
  if (!bytes.error.empty()) {
    err << "giudizio: " << bytes.error << "\n" << std::flush;
    return false;
  }
  roster = ReadClassRoster(bytes.bytes, RosterName(*options.class_file), {options.narrative, options.subject},
                           options.sheet);
  std::string warnings;
  // Warnings are written even when errors then stop the run, and they do not stop it themselves.
  // They are joined first, to reach the stream in one piece.
  for (const std::string& warning : roster.warnings) warnings += warning + "\n";
  err << warnings << std::flush;
  // One bad line refuses the whole roster, good lines included. The closing sentence takes its
  // number from roster.problems, not from the length of the message list.
  if (!roster.errors.empty()) {
    std::string report;
    for (const std::string& error : roster.errors) report += error + "\n";
    report += "giudizio: nessun giudizio scritto: " +
              (roster.problems <= 1 ? std::string("un errore") : ItalianNumber(roster.problems) + " errori") +
              " nell'elenco.\n";
    err << report << std::flush;
    return false;
  }
  return true;
}

// Whether --output names the roster itself (the file, or what standard input
// reads for --class -), which the run would replace by its judgments.
bool OutputIsTheRoster(const PrintOptions& options, int input_fd) {
  if (!options.output || !options.class_file) return false;
  struct stat roster {}, output {};
  // For "-" there is no path to look up, so the descriptor is asked instead; a negative one counts
  // as unknown and the check answers false.
  const bool roster_known = *options.class_file == "-" ? input_fd >= 0 && ::fstat(input_fd, &roster) == 0
                                                        : ::stat(options.class_file->c_str(), &roster) == 0;
  // Device and inode identify the file, whatever the path: "classe.csv" and "./classe.csv" match,
  // as do hard and symbolic links. Terminals and pipes are left out by the regular file test, and
  // an output that does not exist yet cannot match.
  return roster_known && S_ISREG(roster.st_mode) && ::stat(options.output->c_str(), &output) == 0 &&
         roster.st_dev == output.st_dev && roster.st_ino == output.st_ino;
}

// The file's name without its folder and its extension.
std::string Stem(const std::string& path) {
  std::string name = BaseName(path);
  const std::size_t dot = name.rfind('.');
  // Only the last extension goes: "classi/3b.2024.csv" becomes "3b.2024". A dot in first place is
  // part of the name, so ".csv" stays as it is.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// The first rule that applies wins: the title given, the single pupil's name, a fixed title for
// standard input, the roster's file name. The pupil passed in is read only when there is no
// roster.
std::string Title(const PrintOptions& options, const StudentRecord& first) {
  if (options.title) return *options.title;
  if (!options.class_file) return "Giudizi di " + first.first_name + " " + first.surname;
  if (*options.class_file == "-") return "Giudizi della classe";
  return Stem(*options.class_file);
}

BatchOutput Output(const PrintOptions& options, const Roster& roster) {
  BatchOutput output;
  output.format = options.format;
  output.narrative = options.narrative;
  output.synthetic = options.synthetic;
  output.plain = options.plain;
  output.count = options.count;
  output.headings = options.class_file.has_value();
  output.separator = options.separator.value_or(';');
  // Calls front(), so the roster must hold at least one pupil; Pupils has to succeed first.
  output.title = Title(options, roster.pupils.front().student);
  return output;
}

// The judgments in the output's form, handed to `write`; "" or the message
// of what failed before `write` was reached.
std::string Write(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                  const std::function<bool(std::string_view)>& write) {
  if (output.format == BatchFormat::kXlsx) {
    std::string missing;
    const std::unique_ptr<Deflater> deflater = MakeFastDeflater(missing);
    if (deflater == nullptr) return missing;
    return WriteXlsx(output, roster, lists, random, deflater.get(), write);
  }
  // A failure of `write` itself is not in the returned text for these formats. The caller has to
  // ask the file or the stream afterwards.
  WriteJudgments(output, roster, lists, random, write);
  return "";
}

std::uint32_t Start(const PrintOptions& options, const PrintEnvironment& environment) {
  // --seed goes before the environment's function, and the system's random source is asked only
  // when both are absent.
  return options.seed ? *options.seed : environment.random_start ? environment.random_start() : SystemRandomStart();
}

// --format png: the pupil's main screen as the shared picture, to --output
// or to standard output when that is no terminal.
int WritePicture(const PrintOptions& options, const WordLists& lists, std::ostream& out, std::ostream& err,
                 const PrintEnvironment& environment) {
  if (!options.output && environment.out_fd >= 0 && ::isatty(environment.out_fd)) {
    err << "giudizio: un'immagine non si scrive sul terminale: dai il file con --output, "
           "per esempio --output giudizio.png.\n"
        << std::flush;
    return 2;
  }
  std::string refused;
  const std::optional<StudentRecord> student = ScreenStudent(options.student, refused);
  if (!student) {
    err << "giudizio: " << refused << "\nPer l'aiuto: giudizio --print --help\n" << std::flush;
    return 2;
  }
  RunningRandom random(Start(options, environment));
  std::string png;
  try {
    // The whole picture is made in memory before any output is opened, so a failure here leaves
    // the output untouched. Running out of memory is not a runtime_error and passes both handlers,
    // up to RunPrintMode.
    png = EncodeSharedPng(DrawPicture(ComposeMainScreenOf(*student, lists, random)));
  } catch (const PngUnavailable& missing) {
    err << "giudizio: " << missing.what() << "\n" << std::flush;
    return 1;
  } catch (const std::runtime_error&) {
    err << "giudizio: l'immagine non si può comporre: nessuna immagine scritta.\n" << std::flush;
    return 1;
  }
  if (options.output) {
    AtomicOutput file(*options.output);
    if (file.Ok() && file.Write(png)) file.Commit();
    // Asked again after the write and the commit, so that one branch reports a failure at any of
    // the steps. A failed write skips the commit.
    if (!file.Ok()) {
      err << "giudizio: " << file.Error() << " Nessuna immagine scritta.\n" << std::flush;
      return 1;
    }
    return 0;
  }
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  out.flush();
  if (!out) {
    err << "giudizio: non riesco a scrivere l'immagine sull'uscita standard.\n" << std::flush;
    return 1;
  }
  return 0;
}

}  // namespace

namespace {

int RunPrintModeWithMemory(int argc, char** argv, std::ostream& out, std::ostream& err,
                           const PrintEnvironment& environment) {
  const PrintOptionsResult read = ReadPrintOptions(Arguments(argc, argv));
  // Help is looked at before the error, so a command line that has both still gets the help.
  if (read.options.help) {
    out << PrintHelp() << std::flush;
    return out ? 0 : 1;
  }
  if (!read.error.empty()) {
    err << "giudizio: " << read.error << "\nPer l'aiuto: giudizio --print --help\n" << std::flush;
    return 2;
  }
  const PrintOptions& options = read.options;
  // Without a stream of its own the environment means standard input, whatever its input_fd says.
  if (OutputIsTheRoster(options, environment.in ? environment.input_fd : STDIN_FILENO)) {
    err << "giudizio: --output: " << Visible(*options.output, std::string::npos)
        << " è l'elenco della classe stesso: scegli un altro file per i giudizi.\n" << std::flush;
    return 2;
  }
  try {
    TeacherWords words = LoadTeacherWords(options.words, options.picture ? WordsUse::kScreen : WordsUse::kText);
    if (!words.error.empty()) {
      err << words.error << std::flush;
      return 2;
    }
    WordLists lists;
    // Lists from the teacher's words are moved out, as `words` is not needed afterwards; otherwise
    // the built-in lists are loaded.
    if (words.lists) {
      lists = std::move(*words.lists);
    } else {
      ReadPosition position;
      LoadWordLists(lists, position);
    }
    // The picture shows the single pupil of the options, so this branch leaves before a roster is
    // read.
    if (options.picture) return WritePicture(options, lists, out, err, environment);
    Roster roster;
    if (!Pupils(options, environment.in ? *environment.in : std::cin, err, roster)) return 2;
    const BatchOutput output = Output(options, roster);
    // Only the spreadsheet is refused on a terminal; the other formats may be shown there. A
    // descriptor of -1 skips the check.
    if (output.format == BatchFormat::kXlsx && !options.output && environment.out_fd >= 0 &&
        ::isatty(environment.out_fd)) {
      err << "giudizio: un foglio di calcolo non si scrive sul terminale: dai il file con --output, "
             "per esempio --output giudizi.xlsx.\n"
          << std::flush;
      return 2;
    }

    RunningRandom random(Start(options, environment));
    if (options.output) {
      AtomicOutput file(*options.output);
      std::string failed;
      if (file.Ok()) {
        failed = Write(output, roster, lists, random, [&file](std::string_view bytes) { return file.Write(bytes); });
        // The commit comes only when Write gave no message, so a spreadsheet that could not be
        // started is not committed.
        if (failed.empty()) file.Commit();
      }
      // A message from Write has precedence; the file's own error is taken only without one. This
      // also covers a file that could not be opened, where Write was not called at all.
      if (failed.empty() && !file.Ok()) failed = file.Error();
      if (!failed.empty()) {
        err << "giudizio: " << failed << " Nessun giudizio scritto.\n" << std::flush;
        return 1;
      }
      return 0;
    }
    const std::string failed = Write(output, roster, lists, random, [&out](std::string_view bytes) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // The stream's state tells the writer whether this piece was accepted. The reason for a
      // failure is not kept here; the state stays set for the test after the flush.
      return static_cast<bool>(out);
    });
    if (!failed.empty()) {
      err << "giudizio: " << failed << "\n" << std::flush;
      return 1;
    }
  } catch (const FatalError& error) {
    err << error.Report() << std::flush;
    return 1;
  }
  // Buffered text may fail only now, so the success status waits for this flush. Runs with
  // --output have already returned.
  out.flush();
  if (!out) {
    err << "giudizio: non riesco a scrivere i giudizi sull'uscita standard.\n" << std::flush;
    return 1;
  }
  return 0;
}

}  // namespace

// The handler stands outside the function that does the work, so its lists, roster and buffers are
// already destroyed when the message is written. A FatalError from loading or writing is answered
// further in, with status 1.
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err, const PrintEnvironment& environment) {
  try {
    return RunPrintModeWithMemory(argc, argv, out, err, environment);
  } catch (const std::bad_alloc&) {
    // Whatever was being made is given up; a half-written --output is
    // removed as the unwinding closes it.
    err << "giudizio: memoria esaurita: nessun giudizio scritto.\n" << std::flush;
    return kOutOfMemoryStatus;
  }
}

}  // namespace giudizio
