// A class run on a roster: its bad lines, each reported with its line and
// nothing written; and the size limits, found before the roster is read whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>

#include "batch/csv_reader.h"
#include "batch_native/roster_file.h"
#include "console/cp437.h"
#include "print_run.h"
#include "programs/command_line/print_mode.h"

namespace giudizio {
namespace {

using ::testing::HasSubstr;

// --print --class - with `roster` on standard input and --output over a file
// that holds "old": the status, the messages and what the file holds after.
struct ClassRun {
  int status;
  // `file` is read back after the run: still "old" when the run left the output alone.
  std::string out, err, file;
};

ClassRun RunClass(const std::string& roster, std::vector<std::string> more = {}) {
  // The process number keeps test programs running side by side apart. Calls within one process
  // share the name, which works because each call removes the folder before it returns.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("giudizio-roster-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "giudizi.txt").string();
  // The unnamed stream is closed at the end of this statement, so "old" is on disk before the run
  // starts.
  std::ofstream(path) << "old";
  // The seed is fixed so that repeated runs draw alike; what a test passes in `more` follows these
  // arguments.
  std::vector<std::string> arguments = {"--print", "--class", "-", "--output", path, "--seed", "1"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  const PrintRun run = RunPrint(std::move(arguments), roster);
  std::stringstream file;
  file << std::ifstream(path).rdbuf();
  // Counted after the run and before the folder goes: the one entry allowed is giudizi.txt itself.
  // The check waits until after remove_all, so the folder is cleared in any case, and it is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  const auto left = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
  std::filesystem::remove_all(folder);
  EXPECT_EQ(left, 1) << "a temporary file was left beside the output";
  return {run.status, run.out, run.err, file.str()};
}

TEST(Roster, EveryBadLineIsReportedAndNothingIsWritten) {
  struct Case {
    std::string roster;
    std::vector<std::string> errors;
  };
  const std::string header = "nome;cognome;sesso;materia\n";
  const std::string good = "Mario;Rossi;m;storia\n";
  const std::vector<Case> cases = {
      {header + good + "Anna;Bianchi;f\n", {"ingresso standard:3: manca la materia, che serve per il giudizio sapientoso (oppure dalla con --subject)."}},
      {header + ";Bianchi;f;storia\n" + good, {"ingresso standard:2: manca il nome."}},
      {header + "Anna; ;f;storia\n", {"ingresso standard:2: manca il cognome."}},
      {header + "Anna\n", {"ingresso standard:2: manca il cognome.", "ingresso standard:2: manca il sesso (m oppure f), che serve per il giudizio sapientoso.",
                           "ingresso standard:2: manca la materia, che serve per il giudizio sapientoso (oppure dalla con --subject)."}},
      {header + good + "Anna;Bianchi;x;storia\n", {"ingresso standard:3: sesso: il valore dev'essere m oppure f, non «x»."}},
      {header + "Anna2;Bianchi;f;storia\n", {"ingresso standard:2: nome: il carattere «2» non è ammesso (si possono usare "
                                             "lettere di ogni alfabeto, spazi, apostrofi e trattini)."}},
      {header + "Anna;Abcdefghijklmnopqrstuv Wxyzabcdefghijklmn;f;storia\n",
       {"ingresso standard:2: cognome: il valore è troppo lungo (41 caratteri, al massimo 40)."}},
      {header + "Anna;Bianchi;f;storia;latino\n", {"ingresso standard:2: la riga ha 5 campi, troppi: l'intestazione ne ha 4."}},
      {"Anna;Bianchi;f;storia;latino\n", {"ingresso standard:1: la riga ha 5 campi, troppi: al massimo 4 (nome, cognome, sesso, materia)."}},
      {header + good + "\"Anna;Bianchi;f;storia\n" + good,
       {"ingresso standard:3: le virgolette aperte alla riga 3 non sono mai chiuse."}},
      {header + "Anna;Bianchi;f;\"storia; geografia\"\n",
       {"ingresso standard:2: materia: il carattere «;» non è ammesso (si possono usare lettere di ogni alfabeto, cifre, "
        "spazi, apostrofi, trattini, parentesi, barre, punti, virgole, due punti e &)."}},
      {header + "\"Anna\"x;Bianchi;f;storia\n",
       {"ingresso standard:2: dopo le virgolette che chiudono un campo ci dev'essere il separatore."}},
      {"nome;sesso;materia\n" + good, {"ingresso standard:1: manca la colonna del cognome (cognome o surname)."}},
      {"nome;cognome;materia\n" + good,
       {"ingresso standard:1: manca la colonna del sesso (sesso o sex), che serve per il giudizio sapientoso."}},
      {"nome;cognome;sesso;materia;nome\n" + good, {"ingresso standard:1: la colonna «nome» compare due volte nell'intestazione."}},
      {"", {"ingresso standard: l'elenco non ha nessun alunno."}},
      {header + "\n;;;\n", {"ingresso standard: l'elenco non ha nessun alunno."}},
      {header + "Anna;Bianchi;f;storia\nLuca;Verdi;m;st*ria\n;;m;\nSara;Neri;femmina;latino\n",
       {"ingresso standard:3: materia: il carattere «*» non è ammesso (si possono usare lettere di ogni alfabeto, cifre, "
        "spazi, apostrofi, trattini, parentesi, barre, punti, virgole, due punti e &).",
        "ingresso standard:4: manca il nome.", "ingresso standard:4: manca il cognome.",
        "ingresso standard:4: manca la materia, che serve per il giudizio sapientoso (oppure dalla con --subject)."}},
  };
  for (const Case& c : cases) {
    const ClassRun run = RunClass(c.roster);
    EXPECT_EQ(run.status, 2) << c.roster;
    EXPECT_EQ(run.out, "") << c.roster;
    EXPECT_EQ(run.file, "old") << c.roster;
    std::string expected;
    for (const std::string& e : c.errors) expected += e + "\n";
    // The closing line counts errors, not lines: the last case has two bad lines and ends with "4
    // errori", while a single error is written as "un errore".
    expected += "giudizio: nessun giudizio scritto: " +
                (c.errors.size() == 1 ? std::string("un errore") : std::to_string(c.errors.size()) + " errori") +
                " nell'elenco.\n";
    // The whole of standard error is compared, so the order of the messages and the absence of
    // others are checked as well.
    EXPECT_EQ(run.err, expected) << c.roster;
  }
}

TEST(Roster, ABadSubjectIsTheOptionsErrorNotALines) {
  // Mario has no subject of his own and would take the one from --subject. The fault is still
  // reported once, without a line number, and with the pointer to the help in place of the count
  // of errors.
  const ClassRun run = RunClass("nome;cognome;sesso;materia\nMario;Rossi;m;\nAnna;Bianchi;f;storia\n",
                                {"--subject", "st*ria"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.file, "old");
  EXPECT_EQ(run.err,
            "giudizio: --subject: il carattere «*» non è ammesso (si possono usare lettere di ogni alfabeto, cifre, "
            "spazi, apostrofi, trattini, parentesi, barre, punti, virgole, due punti e &).\n"
            "Per l'aiuto: giudizio --print --help\n");
  // Subjects as schools name them go through every form.
  for (const std::string subject : {"Storia, cittadinanza e costituzione", "Lingua straniera: inglese", "Arte & immagine"}) {
    const ClassRun good = RunClass("nome;cognome;sesso\nMario;Rossi;m\n", {"--subject", subject, "--format", "html"});
    ASSERT_EQ(good.status, 0) << good.err;
    std::string small = subject;
    // Adding 32 makes an ASCII capital small ('S' 83 becomes 's' 115), so a subject added to the
    // list above has to begin with a capital from A to Z.
    small[0] = static_cast<char>(small[0] + 32);
    std::string escaped = small;
    // Replaces the first ampersand only, which is enough while no subject in the list has two.
    if (const std::size_t amp = escaped.find('&'); amp != std::string::npos) escaped.replace(amp, 1, "&amp;");
    EXPECT_THAT(good.file, HasSubstr("<span class=\"materia\">" + escaped + "</span>")) << subject;
    EXPECT_THAT(good.file, ::testing::Not(HasSubstr(" & "))) << subject;
    // With a comma as separator, "Storia, cittadinanza e costituzione" comes back as one field
    // only if it was written in quotes.
    const ClassRun csv = RunClass("nome;cognome;sesso\nMario;Rossi;m\n",
                                  {"--subject", subject, "--format", "csv", "--separator", ","});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The file's first three bytes come before the header text; left in, they would become part of
    // the first column's name.
    const std::vector<CsvRecord> records = ReadCsv(std::string_view(csv.file).substr(3), ',');
    ASSERT_EQ(records.size(), 2u) << subject;
    // The roster had no materia: the given subject comes as a column of its own.
    ASSERT_EQ(records[0].fields.size(), 8u) << subject;
    ASSERT_EQ(records[1].fields.size(), 8u) << subject;
    // nome, cognome and sesso keep places 0 to 2, so the added subject is at 3 and the judgment
    // checked below at 5.
    EXPECT_EQ(records[0].fields[3], "materia");
    EXPECT_EQ(records[1].fields[3], small) << subject;
    EXPECT_EQ(records[0].fields[5], "sapientoso semplice");
    EXPECT_THAT(records[1].fields[5], HasSubstr(small)) << subject;
    const ClassRun json = RunClass("nome;cognome;sesso\nMario;Rossi;m\n", {"--subject", subject, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.file, HasSubstr("\"materia\": \"" + small + "\"")) << subject;
  }
}

TEST(Roster, ARunOnItsOwnCsvReplacesTheJudgmentColumns) {
  // A teacher merges the judgments back into the roster and runs the class again.
  const std::string roster = "N.;cognome;nome;sesso;materia;note\n1;Rossi;Mario;m;storia;=1+1\n2;Bianchi;Anna;f;storia;\n";
  // Run once with one judgment for each pupil and once with two, since --count changes what the
  // second run has to replace.
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{"--format", "csv"}, std::vector<std::string>{"--format", "csv", "--count", "2"}}) {
    const ClassRun first = RunClass(roster, more);
    ASSERT_EQ(first.status, 0) << first.err;
    // The first run's file goes in as it was written, its leading three bytes included.
    const ClassRun again = RunClass(first.file, more);
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<CsvRecord> before = ReadCsv(std::string_view(first.file).substr(3), ';');
    const std::vector<CsvRecord> after = ReadCsv(std::string_view(again.file).substr(3), ';');
    ASSERT_EQ(after.size(), 3u);
    // Equal headers show that the second run did not add its judgment columns beside the old ones.
    EXPECT_EQ(after[0].fields, before[0].fields);
    // The roster's own cells come back as they were, the formula's apostrophe kept once.
    for (std::size_t row = 1; row < 3; ++row)
      EXPECT_EQ(std::vector<std::string>(after[row].fields.begin(), after[row].fields.begin() + 6),
                std::vector<std::string>(before[row].fields.begin(), before[row].fields.begin() + 6));
    // Cell 5 is the note. The first run puts an apostrophe before =1+1, and the second must not
    // put another before that.
    EXPECT_EQ(after[1].fields[5], "'=1+1");
  }
}

TEST(Roster, AGoodRosterReplacesTheFileWhole) {
  const ClassRun run = RunClass("nome;cognome;sesso;materia\nMario;Rossi;m;storia\nAnna;D'Amico;f;storia dell'arte\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The match starts at the first byte, so nothing of "old" is left in front.
  EXPECT_THAT(run.file, ::testing::StartsWith("Mario Rossi, storia\n      Ah, Rossi, Rossi!\n"));
  EXPECT_THAT(run.file, HasSubstr("\n\nAnna D'Amico, storia dell'arte\n      Ah, D'Amico, D'Amico!\n"));
}

// A stream of `size` bytes of roster lines that are made as they are read.
class EndlessRoster : public std::streambuf {
 public:
  // Three equal pointers make an empty read area, so the very first read already goes through
  // underflow.
  explicit EndlessRoster(std::size_t size) : left_(size) { setg(line_, line_, line_); }
  // Bytes given out so far, which tells the test how far the reader went.
  std::size_t handed = 0;

 protected:
  // Called by the stream when the read area is used up. It opens the area again over the same
  // buffer and returns the first character without consuming it, as streambuf requires.
  int_type underflow() override {
    if (left_ == 0) return traits_type::eof();
    // The -1 leaves out the literal's closing zero: 23 bytes of array, 22 of text. The last piece
    // may be shorter, when fewer bytes are left.
    const std::size_t n = std::min(left_, sizeof line_ - 1);
    left_ -= n;
    handed += n;
    setg(line_, line_, line_ + n);
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::size_t left_;
  // The text and its closing zero fill the array exactly, so a longer line needs a larger size
  // here.
  char line_[23] = "Mario;Rossi;m;storia\n\n";
};

TEST(Roster, ARosterLargerThanAnyClassIsRefusedWithoutReadingItAll) {
  {
    EndlessRoster bytes(std::size_t{1} << 34);  // 16 GiB that are never all made
    std::istream in(&bytes);
    const RosterBytes read = LoadRosterBytes("-", in);
    EXPECT_EQ(read.error, "ingresso standard: il file è più grande di 64 MiB: non è un elenco di classe.");
    // The reader may pass the limit by at most 128 KiB: 67108864 + 131072 bytes, against the 2^34
    // on offer.
    EXPECT_LE(bytes.handed, (std::size_t{64} << 20) + (std::size_t{1} << 17));
  }
  {
    // Whatever its lines, a stream stops at the size limit.
    std::string line(1 << 20, 'a');
    line.back() = '\n';
    std::stringstream in;
    // Each line is 1 MiB with its newline, so 65 of them are one more than the limit allows.
    for (int k = 0; k < 65; ++k) in << line;
    const RosterBytes read = LoadRosterBytes("-", in);
    EXPECT_EQ(read.error, "ingresso standard: il file è più grande di 64 MiB: non è un elenco di classe.");
    // What was read before the limit is not handed back along with the error.
    EXPECT_TRUE(read.bytes.empty());
  }
  {
    // A file's size is known before it is read at all.
    const std::string path = (std::filesystem::temp_directory_path() / ("giudizio-big-" + std::to_string(::getpid()))).string();
    { std::ofstream(path) << "x"; }
    // One byte over the limit. The file grows without its content being written, but it has to
    // exist first, hence the "x".
    std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
    std::istringstream unused;
    EXPECT_EQ(LoadRosterBytes(path, unused).error, path + ": il file è più grande di 64 MiB: non è un elenco di classe.");
    std::filesystem::resize_file(path, 0);
    std::filesystem::remove(path);
  }
  std::istringstream unused;
  EXPECT_EQ(LoadRosterBytes("/nonexistent/classe.csv", unused).error, "/nonexistent/classe.csv: il file non esiste.");
  EXPECT_EQ(LoadRosterBytes("/tmp", unused).error, "/tmp: è una cartella, non un file.");
}

}  // namespace
}  // namespace giudizio

namespace giudizio {
namespace {

TEST(Roster, AFileThatIsNoRosterIsOneMessage) {
  // The opening %PDF is recognised before any line is checked as a pupil, so the two lines give
  // one error without a line number.
  const ClassRun run = RunClass("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "ingresso standard: è un documento PDF, non un foglio di calcolo: apri l'elenco della classe nel programma con cui lo "
            "tieni e salvalo come CSV o come .xlsx.\ngiudizio: nessun giudizio scritto: un errore nell'elenco.\n");
  EXPECT_EQ(run.file, "old");
}

TEST(Roster, AWarningGoesToStandardErrorAndTheRunGoesOn) {
  // Without a header the columns are taken as nome, cognome, sesso, materia, so ROSSI becomes the
  // first name.
  const ClassRun run = RunClass("ROSSI;Mario;m;storia\n", {"--synthetic"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, ::testing::StartsWith("ingresso standard:1: attenzione: l'elenco non ha intestazione"));
  EXPECT_THAT(run.file, ::testing::StartsWith("Rossi Mario"));  // read as written
}

TEST(Roster, ClosedStandardInputIsAReadError) {
  // Later tests share this descriptor, so a copy is kept to put it back. If no copy can be made
  // the test stops before closing anything.
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ::close(STDIN_FILENO);
  // Only the descriptor is closed, not std::cin. The result is checked after the descriptor is
  // restored, so a failed check cannot leave it closed.
  const RosterBytes read = LoadRosterBytes("-", std::cin);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  EXPECT_EQ(read.error, "ingresso standard: l'ingresso standard è chiuso: non c'è nessun elenco da leggere.");
}

}  // namespace
}  // namespace giudizio
