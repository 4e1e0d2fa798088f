// The output forms of a class and --output: the CSV's cells and quoting, the
// JSON read back, the HTML page escaped; the file replaced whole or left as
// it was, also when a signal ends the run in the middle of the writing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "batch/class_output.h"
#include "batch/csv_reader.h"
#include "batch_native/atomic_output.h"
#include "print_run.h"
#include "programs/command_line/print_mode.h"

namespace giudizio {
namespace {

using ::testing::HasSubstr;

const std::string kRoster =
    "cognome;nome;sesso;materia;classe\n"
    "D'Amico;Anna-Maria;f;storia dell'arte;3B\n"
    "ROSSI;mario;M;lingua e letteratura italiana;3B\n"
    "Dell'Acqua;Luca;maschio;;3B\n";

using Printed = PrintRun;

Printed PrintClass(std::vector<std::string> more, const std::string& roster = kRoster) {
  std::vector<std::string> arguments = {"--print", "--class", "-", "--subject", "latino", "--seed", "99"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return RunPrint(std::move(arguments), roster);
}

// The text form's judgments of each pupil, keyed by its heading: what stands
// between the heading and the empty line before the next one.
std::map<std::string, std::string> TextJudgments(const std::string& text) {
  std::map<std::size_t, std::string> headings;
  for (const char* heading : {"Anna-Maria D'Amico, storia dell'arte\n", "Mario Rossi, lingua e letteratura italiana\n",
                              "Luca Dell'Acqua, latino\n"}) {
    const std::size_t at = text.find(heading);
    EXPECT_NE(at, std::string::npos) << heading;
    if (at != std::string::npos) headings[at] = heading;
  }
  std::map<std::string, std::string> judgments;
  for (auto it = headings.begin(); it != headings.end(); ++it) {
    const std::size_t begin = it->first + it->second.size();
    const auto next = std::next(it);
    const std::size_t end = next == headings.end() ? text.size() : next->first - 1;
    judgments[it->second] = text.substr(begin, end - begin);
  }
  return judgments;
}

TEST(ClassOutput, TheTextFormNamesEachPupilBeforeTheJudgments) {
  const Printed run = PrintClass({});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::StartsWith("Anna-Maria D'Amico, storia dell'arte\n      Ah, D'Amico, D'Amico!\n"));
  EXPECT_THAT(run.out, HasSubstr(".\n\nMario Rossi, lingua e letteratura italiana\n      Ah, Rossi, Rossi!\n"));
  EXPECT_THAT(run.out, HasSubstr(".\n\nLuca Dell'Acqua, latino\n      Ah, Dell'Acqua, Dell'Acqua!\n"));
  EXPECT_EQ(TextJudgments(run.out).size(), 3u);
}

// The words of a text, each run of blanks and line ends one gap.
std::string Words(std::string_view text) {
  std::string words;
  for (const char c : text) {
    if (c == ' ' || c == '\n') {
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += c;
    }
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

TEST(ClassOutput, TheCsvKeepsTheRosterAsItIsAndAddsBothFormsOfEachJudgment) {
  const Printed text = PrintClass({});
  const Printed csv = PrintClass({"--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_THAT(csv.out, ::testing::StartsWith("\xEF\xBB\xBF" "cognome;nome;sesso;materia;classe;sapientoso;"
                                             "sapientoso semplice;sintetico;sintetico semplice\r\n"));
  // The roster's cells as it holds them, capitals too, so the file merges
  // back; an empty materia holds the subject the judgments took (--subject).
  EXPECT_THAT(csv.out, HasSubstr("\r\nROSSI;mario;M;lingua e letteratura italiana;3B;\"      Ah, Rossi, Rossi!\n"));
  EXPECT_THAT(csv.out, HasSubstr("\r\nDell'Acqua;Luca;maschio;latino;3B;\""));
  const std::vector<CsvRecord> records = ReadCsv(std::string_view(csv.out).substr(3), ';');
  ASSERT_EQ(records.size(), 4u);
  const auto judgments = TextJudgments(text.out);
  const char* headings[] = {"Anna-Maria D'Amico, storia dell'arte\n", "Mario Rossi, lingua e letteratura italiana\n",
                            "Luca Dell'Acqua, latino\n"};
  for (std::size_t k = 1; k < records.size(); ++k) {
    const std::vector<std::string>& cells = records[k].fields;
    ASSERT_EQ(cells.size(), 9u);
    // The same draws as the text form: the panel cells are its two blocks,
    // the plain cells the same words, a paragraph a line.
    EXPECT_EQ(cells[5] + "\n\n" + cells[7] + "\n", judgments.at(headings[k - 1])) << headings[k - 1];
    EXPECT_EQ(Words(cells[6]), Words(cells[5]));
    EXPECT_EQ(Words(cells[8]), Words(cells[7]));
    EXPECT_THAT(cells[6], ::testing::Not(HasSubstr("  ")));
  }
  const Printed comma = PrintClass({"--format", "CSV", "--separator", ","});
  EXPECT_THAT(comma.out, ::testing::StartsWith("\xEF\xBB\xBF" "cognome,nome,sesso,materia,classe,sapientoso,"));
  EXPECT_EQ(ReadCsv(std::string_view(comma.out).substr(3), ',').size(), 4u);
  const Printed narrative = PrintClass({"--format", "csv", "--narrative"});
  EXPECT_THAT(narrative.out,
              ::testing::StartsWith("\xEF\xBB\xBF" "cognome;nome;sesso;materia;classe;sapientoso;sapientoso semplice\r\n"));
  // --plain changes the text and the HTML forms only: the CSV has both forms, the same draws.
  const Printed plain = PrintClass({"--format", "csv", "--plain"});
  EXPECT_EQ(plain.out, csv.out);
  const Printed synthetic = PrintClass({"--format", "csv", "--synthetic", "--plain"});
  EXPECT_THAT(synthetic.out,
              ::testing::StartsWith("\xEF\xBB\xBF" "cognome;nome;sesso;materia;classe;sintetico;sintetico semplice\r\n"));
}

TEST(ClassOutput, WithACountEachRoundIsColumnsOfThePupilsOneRow) {
  const Printed csv = PrintClass({"--format", "csv", "--synthetic", "--count", "3"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<CsvRecord> records = ReadCsv(std::string_view(csv.out).substr(3), ';');
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].fields,
            (std::vector<std::string>{"cognome", "nome", "sesso", "materia", "classe", "sintetico 1",
                                      "sintetico semplice 1", "sintetico 2", "sintetico semplice 2", "sintetico 3",
                                      "sintetico semplice 3"}));
  for (const CsvRecord& record : records) EXPECT_EQ(record.fields.size(), 11u);
  EXPECT_NE(records[1].fields[5], records[1].fields[7]);  // each round drawn anew
}

TEST(ClassOutput, TheJsonReadsBackAsThePupilsAndTheirLines) {
  const Printed text = PrintClass({});
  const Printed json = PrintClass({"--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json pupils = nlohmann::json::parse(json.out);
  ASSERT_TRUE(pupils.is_array());
  ASSERT_EQ(pupils.size(), 3u);
  EXPECT_EQ(pupils[0]["nome"], "Anna-Maria");
  EXPECT_EQ(pupils[0]["cognome"], "D'Amico");
  EXPECT_EQ(pupils[0]["sesso"], "f");
  EXPECT_EQ(pupils[2]["materia"], "latino");
  const auto judgments = TextJudgments(text.out);
  for (const auto& pupil : pupils) {
    std::string joined;
    for (const auto& line : pupil["sapientoso"]) joined += line.get<std::string>() + "\n";
    joined += "\n";
    for (const auto& line : pupil["sintetico"]) joined += line.get<std::string>() + "\n";
    const std::string heading = pupil["nome"].get<std::string>() + " " + pupil["cognome"].get<std::string>() + ", " +
                                pupil["materia"].get<std::string>() + "\n";
    EXPECT_EQ(joined, judgments.at(heading));
    EXPECT_EQ(Words(pupil["sapientoso_semplice"].get<std::string>()), Words(joined.substr(0, joined.find("\n\n"))));
    EXPECT_EQ(Words(pupil["sintetico_semplice"].get<std::string>()), Words(joined.substr(joined.find("\n\n"))));
  }
  // The roster's own cells as it holds them, in its order.
  EXPECT_EQ(nlohmann::ordered_json::parse(json.out)[1]["elenco"].dump(),
            R"({"cognome":"ROSSI","nome":"mario","sesso":"M","materia":"lingua e letteratura italiana","classe":"3B"})");
  EXPECT_EQ(pupils[2]["elenco"]["materia"], "latino");
  // --plain leaves the JSON as it is: both forms, always.
  EXPECT_EQ(PrintClass({"--format", "json", "--plain"}).out, json.out);
  // The synthetic alone needs no sex.
  const Printed synthetic = PrintClass({"--format", "json", "--synthetic"}, "Mario;Rossi\n");
  const nlohmann::json one = nlohmann::json::parse(synthetic.out);
  EXPECT_TRUE(one[0]["sesso"].is_null());
  EXPECT_FALSE(one[0].contains("sapientoso"));
  EXPECT_TRUE(one[0]["sintetico"].is_array());
  EXPECT_EQ(nlohmann::ordered_json::parse(synthetic.out)[0]["elenco"].dump(), R"({"nome":"Mario","cognome":"Rossi","sesso":"","materia":""})");
}

TEST(ClassOutput, WithACountTheJsonHasOneObjectAPupilAndItsRoundsInAList) {
  const Printed csv = PrintClass({"--format", "csv", "--count", "2"});
  const Printed json = PrintClass({"--format", "json", "--count", "2"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json pupils = nlohmann::json::parse(json.out);
  ASSERT_EQ(pupils.size(), 3u);
  const std::vector<CsvRecord> records = ReadCsv(std::string_view(csv.out).substr(3), ';');
  ASSERT_EQ(records.size(), 4u);
  for (std::size_t k = 0; k < pupils.size(); ++k) {
    const nlohmann::json& pupil = pupils[k];
    EXPECT_FALSE(pupil.contains("sapientoso"));
    ASSERT_EQ(pupil["giri"].size(), 2u);
    EXPECT_EQ(pupil["elenco"]["classe"], "3B");
    // The same draws as the CSV's columns, round by round.
    const std::vector<std::string>& cells = records[k + 1].fields;
    for (std::size_t round = 0; round < 2; ++round) {
      const nlohmann::json& judgments = pupil["giri"][round];
      std::string narrative;
      for (const auto& line : judgments["sapientoso"]) narrative += (narrative.empty() ? "" : "\n") + line.get<std::string>();
      EXPECT_EQ(narrative, cells[5 + 4 * round]);
      EXPECT_EQ(judgments["sapientoso_semplice"], cells[6 + 4 * round]);
      EXPECT_EQ(judgments["sintetico_semplice"], cells[8 + 4 * round]);
    }
  }
  // A header without a name, or with one already used, keeps every cell.
  const Printed unnamed = PrintClass({"--format", "json", "--synthetic"}, "nome;cognome;;note;note\nMario;Rossi;x;y;z\n");
  ASSERT_EQ(unnamed.status, 0) << unnamed.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(unnamed.out)[0]["elenco"].dump(),
            R"({"nome":"Mario","cognome":"Rossi","colonna 3":"x","note":"y","colonna 5":"z"})");
}

TEST(ClassOutput, TheHtmlPageHasACardPerPupilAndEveryTextEscaped) {
  const Printed html = PrintClass({"--format", "html"});
  ASSERT_EQ(html.status, 0) << html.err;
  EXPECT_THAT(html.out, ::testing::StartsWith("<!DOCTYPE html>\n<html lang=\"it\">"));
  std::size_t cards = 0;
  for (std::size_t at = html.out.find("<article class=\"card\">"); at != std::string::npos;
       at = html.out.find("<article class=\"card\">", at + 1))
    ++cards;
  EXPECT_EQ(cards, 3u);
  EXPECT_THAT(html.out, HasSubstr("<h2>Anna-Maria D&#39;Amico <span class=\"materia\">storia dell&#39;arte</span></h2>"));
  EXPECT_THAT(html.out, HasSubstr("<pre>      Ah, D&#39;Amico, D&#39;Amico!\n"));
  EXPECT_THAT(html.out, HasSubstr("break-inside: avoid"));
  // Self-contained: nothing is fetched.
  for (const char* outside : {"<script", "<link", "src=", "url(", "@import"})
    EXPECT_THAT(html.out, ::testing::Not(HasSubstr(outside)));
  EXPECT_EQ(EscapeHtml("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
  // Standard input has no name: the page gets the class's.
  EXPECT_THAT(html.out, HasSubstr("<title>Giudizi della classe</title>"));
  EXPECT_THAT(html.out, HasSubstr("<main>\n"));
}

TEST(ClassOutput, TheHtmlTitleTheCompactCardsAndThePlainParagraphs) {
  const Printed titled = PrintClass({"--format", "html", "--title", "3ª B <Rossi>"});
  EXPECT_THAT(titled.out, HasSubstr("<title>3ª B &lt;Rossi&gt;</title>"));
  EXPECT_THAT(titled.out, HasSubstr("<h1>3ª B &lt;Rossi&gt;</h1>"));
  const Printed compact = PrintClass({"--format", "Html", "--synthetic"});
  EXPECT_THAT(compact.out, HasSubstr("<main class=\"compact\">\n"));
  EXPECT_THAT(compact.out, ::testing::Not(HasSubstr("sapientoso\"><h3>")));
  const Printed plain = PrintClass({"--format", "html", "--semplice"});
  EXPECT_THAT(plain.out, HasSubstr("<h3>Giudizio sapientoso</h3><p>Ah, D&#39;Amico, D&#39;Amico!</p><p>"));
  EXPECT_THAT(plain.out, ::testing::Not(HasSubstr("<pre>")));
}

TEST(ClassOutput, ThePlainTextFormIsTheSameDrawsAParagraphALine) {
  const Printed text = PrintClass({"--format", "text"});
  const Printed plain = PrintClass({"--plain"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_THAT(plain.out, ::testing::StartsWith("Anna-Maria D'Amico, storia dell'arte\nAh, D'Amico, D'Amico!\n"));
  EXPECT_EQ(Words(plain.out), Words(text.out));
  EXPECT_THAT(plain.out, ::testing::Not(HasSubstr("  ")));
}

class OutputFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("giudizio-output-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "giudizi.csv").string();
    std::ofstream(path_) << "old";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Content() const {
    std::stringstream s;
    s << std::ifstream(path_).rdbuf();
    return s.str();
  }
  std::size_t Files() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()));
  }
  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(OutputFolder, TheFileIsReplacedOnlyByACommit) {
  for (const auto kind : {AtomicOutput::Temporary::kUnnamedWherePossible, AtomicOutput::Temporary::kNamed}) {
    std::ofstream(path_) << "old";
    {
      AtomicOutput file(path_, kind);
      ASSERT_TRUE(file.Ok()) << file.Error();
      EXPECT_TRUE(file.Write("new "));
      EXPECT_TRUE(file.Write("text"));
      EXPECT_EQ(Content(), "old");
      if (kind == AtomicOutput::Temporary::kNamed) {
        EXPECT_FALSE(file.Unnamed());
        EXPECT_EQ(Files(), 2u);
        EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), folder_);
      } else {
        // The temporary file has no name where the file system allows it
        // (the temporary folder of these tests does).
        EXPECT_TRUE(file.Unnamed());
        EXPECT_EQ(Files(), 1u);
      }
      ASSERT_TRUE(file.Commit()) << file.Error();
    }
    EXPECT_EQ(Content(), "new text");
    EXPECT_EQ(Files(), 1u);
    {
      AtomicOutput file(path_, kind);
      file.Write("abandoned");
    }  // never committed: the run failed
    EXPECT_EQ(Content(), "new text");
    EXPECT_EQ(Files(), 1u);
  }
}

TEST_F(OutputFolder, ALinkStaysALinkAndTheFileItPointsToIsReplaced) {
  const std::filesystem::path elsewhere = folder_ / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere / "real.csv") << "old";
  std::filesystem::remove(path_);
  std::filesystem::create_symlink("elsewhere/real.csv", path_);  // relative, from the link's folder
  std::filesystem::create_symlink(folder_ / "missing.csv", folder_ / "dangling.csv");
  for (const auto kind : {AtomicOutput::Temporary::kUnnamedWherePossible, AtomicOutput::Temporary::kNamed}) {
    for (const std::filesystem::path& link : {std::filesystem::path(path_), folder_ / "dangling.csv"}) {
      AtomicOutput file(link.string(), kind);
      ASSERT_TRUE(file.Write("new")) << file.Error();
      ASSERT_TRUE(file.Commit()) << file.Error();
      EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    }
  }
  std::stringstream real, missing;
  real << std::ifstream(elsewhere / "real.csv").rdbuf();
  missing << std::ifstream(folder_ / "missing.csv").rdbuf();
  EXPECT_EQ(real.str(), "new");
  EXPECT_EQ(missing.str(), "new");
  EXPECT_EQ(Files(), 4u);  // the two links, the folder and the file the dangling link named
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere), std::filesystem::directory_iterator()), 1);
  std::filesystem::create_symlink("loop", folder_ / "loop");
  AtomicOutput loop((folder_ / "loop").string());
  EXPECT_THAT(loop.Error(), HasSubstr("i collegamenti simbolici formano un giro"));
}

// An existing file its user may not write is refused, not replaced. Run as
// an ordinary user: as root, in a child that takes the identity of nobody.
TEST_F(OutputFolder, AFileTheUserMayNotWriteIsRefused) {
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    AtomicOutput file(path_);
    ::_exit(file.Error() == path_ + ": non ho il permesso di scrivere il file." ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Files(), 1u);
}

// A file the user may write in a folder the user may not: the new file
// cannot be made beside it, and the message names the folder.
TEST_F(OutputFolder, AFolderTheUserMayNotWriteIsNamed) {
  std::filesystem::permissions(path_, std::filesystem::perms::all);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
  const std::string expected = path_ + ": non ho il permesso di scrivere nella cartella «" + folder_.string() +
                               "», dove il file nuovo prende il posto del vecchio: scegli un file in un'altra cartella.";
  const bool root = ::geteuid() == 0;
  if (!root)
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    int failed = 0;
    for (const auto kind : {AtomicOutput::Temporary::kUnnamedWherePossible, AtomicOutput::Temporary::kNamed}) {
      AtomicOutput file(path_, kind);
      if (file.Error() != expected) {
        std::fprintf(stderr, "%s\n", file.Error().c_str());
        failed = 1;
      }
    }
    ::_exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Files(), 1u);
}

TEST_F(OutputFolder, TheRosterOnStandardInputIsNeverTheOutputEither) {
  std::ofstream(path_) << "nome;cognome;sesso;materia\nMario;Rossi;m;storia\n";
  const std::string roster = Content();
  const int input = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  PrintEnvironment environment;
  environment.input_fd = input;  // < giudizi.csv
  const PrintRun run = RunPrint({"--print", "--class", "-", "--output", path_}, roster, environment);
  ::close(input);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("è l'elenco della classe stesso: scegli un altro file per i giudizi."));
  EXPECT_EQ(Content(), roster);
}

TEST_F(OutputFolder, RunningOutOfMemoryWritesNothingAndEndsWithSeventy) {
  PrintEnvironment environment;
  environment.random_start = []() -> std::uint32_t { throw std::bad_alloc(); };  // as any allocation may
  const PrintRun run = RunPrint({"--print", "--class", "-", "--output", path_}, "Mario;Rossi;m;storia\n", environment);
  EXPECT_EQ(run.status, 70);
  EXPECT_EQ(run.err, "giudizio: memoria esaurita: nessun giudizio scritto.\n");
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Files(), 1u);
}

TEST_F(OutputFolder, TheRosterItselfIsNeverTheOutput) {
  std::ofstream(path_) << "nome;cognome;sesso;materia\nMario;Rossi;m;storia\n";
  const std::string roster = Content();
  std::string arguments[] = {"giudizio", "--print", "--class", path_, "--output", (folder_ / "." / "giudizi.csv").string()};
  char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                  arguments[3].data(), arguments[4].data(), arguments[5].data(), nullptr};
  std::ostringstream out, err;
  EXPECT_EQ(RunPrintMode(6, argv, out, err, PrintEnvironment{}), 2);
  EXPECT_THAT(err.str(), HasSubstr("è l'elenco della classe stesso: scegli un altro file per i giudizi."));
  EXPECT_EQ(Content(), roster);
  EXPECT_EQ(Files(), 1u);
}

// The process ended by `signal_number` while `file` of `kind` is half
// written: how it ended.
int EndWhileWriting(const std::string& path, AtomicOutput::Temporary kind, int signal_number) {
  const pid_t child = ::fork();
  if (child == 0) {
    AtomicOutput file(path, kind);
    file.Write("half");
    ::raise(signal_number);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_F(OutputFolder, NoSignalLeavesATemporaryFile) {
  // A named temporary file is removed by every signal that ends the process
  // and can be caught.
  const int kEnding[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,  SIGBUS,   SIGFPE,
                         SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,  SIGSTKFLT, SIGXCPU,
                         SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  for (const int signal_number : kEnding) {
    const int status = EndWhileWriting(path_, AtomicOutput::Temporary::kNamed, signal_number);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << strsignal(signal_number);
    EXPECT_EQ(Content(), "old");
    EXPECT_EQ(Files(), 1u) << "the temporary file is left after " << strsignal(signal_number);
  }
  // An unnamed one leaves nothing even after SIGKILL, which no handler sees.
  for (const int signal_number : {SIGKILL, SIGTERM}) {
    const int status = EndWhileWriting(path_, AtomicOutput::Temporary::kUnnamedWherePossible, signal_number);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << strsignal(signal_number);
    EXPECT_EQ(Content(), "old");
    EXPECT_EQ(Files(), 1u) << "a file is left after " << strsignal(signal_number);
  }
}

TEST_F(OutputFolder, ASignalIgnoredFromTheStartStaysIgnored) {
  // As under nohup: the hangup and the break reach a run that ignores them.
  for (const auto kind : {AtomicOutput::Temporary::kUnnamedWherePossible, AtomicOutput::Temporary::kNamed}) {
    std::ofstream(path_) << "old";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGHUP, SIG_IGN);
      ::signal(SIGINT, SIG_IGN);
      AtomicOutput file(path_, kind);
      file.Write("half");
      ::raise(SIGHUP);
      ::raise(SIGINT);
      file.Write(" and the rest");
      ::_exit(file.Commit() && ::signal(SIGHUP, SIG_DFL) == SIG_IGN ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Content(), "half and the rest");
    EXPECT_EQ(Files(), 1u);
  }
}

// Root replacing another user's file gives the new file that user and the
// old mode; an ordinary user cannot make such a file, so the test needs root.
TEST_F(OutputFolder, RootKeepsTheOwnerAndTheModeOfTheFileItReplaces) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  for (const auto kind : {AtomicOutput::Temporary::kUnnamedWherePossible, AtomicOutput::Temporary::kNamed}) {
    std::ofstream(path_) << "old";
    ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    AtomicOutput file(path_, kind);
    ASSERT_TRUE(file.Write("new")) << file.Error();
    ASSERT_TRUE(file.Commit()) << file.Error();
    struct stat status {};
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Content(), "new");
  }
}

TEST_F(OutputFolder, AFolderThatCannotBeWrittenIsAnErrorAndADeviceIsWrittenInPlace) {
  AtomicOutput missing((folder_ / "no" / "such.csv").string());
  EXPECT_FALSE(missing.Ok());
  EXPECT_THAT(missing.Error(), HasSubstr("la cartella «" + (folder_ / "no").string() + "» non esiste: creala"));
  AtomicOutput device("/dev/null");
  EXPECT_TRUE(device.Write("x"));
  EXPECT_TRUE(device.Commit()) << device.Error();
  AtomicOutput full("/dev/full");
  EXPECT_FALSE(full.Write("x") && full.Commit());
  EXPECT_THAT(full.Error(), HasSubstr("il disco è pieno"));
  EXPECT_EQ(Files(), 1u);
}

}  // namespace
}  // namespace giudizio
