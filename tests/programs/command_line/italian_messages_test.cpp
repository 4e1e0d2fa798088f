// Every message a teacher may read from a class run is Italian: the messages
// of bad options, bad rosters, files that are no roster, and every reason a
// file cannot be read or written, scanned for English words (a library's or
// the C library's text that slipped through).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "batch/file_kind.h"
#include "batch/roster.h"
#include "batch/sheet_reader.h"
#include "batch_native/atomic_output.h"
#include "batch_native/roster_file.h"
#include "batch_native/system_reason.h"
#include "print_run.h"

namespace giudizio {
namespace {

// Words of the English the C library, libzip, expat and the program's own
// code would bring, none of them Italian.
const std::set<std::string> kEnglish = {
    "the",      "and",    "of",      "is",        "not",     "no",      "such",    "directory", "permission",
    "denied",   "error",  "failed",  "invalid",   "cannot",  "unknown", "missing", "stdin",     "stdout",
    "stderr",   "errno",  "null",    "argument",  "operation", "resource", "device", "broken",    "pipe",
    "timed",    "out",    "space",   "left",      "read",    "only",    "system",  "too",       "many",
    "open",     "files",  "exists",  "busy",      "link",    "links",   "symbolic", "level",    "name",
    "long",     "bad",    "descriptor", "interrupted", "call", "supported", "cross", "quota",   "exceeded",
    "input",    "output", "memory",  "allocate",  "archive", "crc",     "generic", "entry",
    "limit",    "amplification", "factor", "breached", "syntax", "token",  "well",  "formed",   "warning",
};

std::vector<std::string> EnglishWords(const std::string& message) {
  std::vector<std::string> found;
  std::string word;
  auto end_word = [&] {
    if (kEnglish.count(word) != 0) found.push_back(word);
    word.clear();
  };
  for (const char c : message) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      end_word();
    }
  }
  end_word();
  return found;
}

// The messages, each without the options' and the files' own names, which
// the cases choose in Italian.
std::vector<std::string> Messages() {
  std::vector<std::string> messages;
  for (int error = 1; error < 134; ++error) messages.push_back(SystemReason(error));
  // The kinds that are read have no message.
  for (int kind = 0; kind <= static_cast<int>(FileKind::kUtf32); ++kind)
    if (std::string message = NotARosterMessage(static_cast<FileKind>(kind)); !message.empty())
      messages.push_back(std::move(message));
  const std::vector<std::vector<std::string>> options = {
      {"--print", "--count", "zero"},        {"--print", "--class", "-", "--subject", "st*ria"},
      {"--print", "--colore"},               {"--print", "--format", "pdf"},
      {"--print", "--class"},                {"--print", "--first-name", "Mario"},
      {"--print", "--class", "-", "--cognome", "Rossi"},
  };
  for (const std::vector<std::string>& arguments : options) messages.push_back(RunPrint(arguments).err);
  const std::vector<std::string> rosters = {
      "",
      "nome;cognome;sesso;materia\nAnna;Bianchi\n",
      "nome;cognome;sesso;materia\n\"Anna;Bianchi;f;storia\n",
      "Alunno;Sesso\nROSSI;m\nBIANCHI ROSSI MARIA GRAZIA;f\n",
      "Alunno;Sesso\nRUSSO VENTURA GIOVANNI;m\n",
      "1\tD'AMICO NICOLÒ\t01/05/2012\n",
      "nome;cognome;sesso;materia\nAnna;Bianchi;f;stor\xE9ia\nLuca;Verdi;m;storia àè\n",
      "%PDF-1.7\n",
      std::string("\xFF\xFE\0\0n\0\0\0", 8),
      "Persona;Classe;Genere2\nMario;Rossi;m;storia\n",
  };
  for (const std::string& roster : rosters)
    messages.push_back(RunPrint({"--print", "--class", "-", "--subject", "storia"}, roster).err);
  // A zip's faults, as libzip's codes and the page's own reading name them.
  for (const char* fault : {"zip", "indice", "crc", "password", "compressione", ""})
    for (const char* part : {"", "xl/worksheets/sheet1.xml"}) messages.push_back(ZipFaultMessage(fault, part));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("giudizio-italiano-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::create_symlink("giro", folder / "giro");
  for (const std::filesystem::path& output :
       {folder / "manca" / "giudizi.csv", folder / "giro", folder, std::filesystem::path("/dev/full")}) {
    AtomicOutput file(output.string());
    file.Write("x");
    file.Commit();
    messages.push_back(file.Error().substr(std::min(file.Error().size(), output.string().size())));
  }
  std::istringstream nothing;
  for (const std::filesystem::path& roster : {folder / "manca.csv", folder})
    messages.push_back(LoadRosterBytes(roster.string(), nothing).error.substr(roster.string().size()));
  std::filesystem::remove_all(folder);
  return messages;
}

TEST(ItalianMessages, NoMessageHasAnEnglishWord) {
  const std::vector<std::string> messages = Messages();
  for (const std::string& message : messages) {
    EXPECT_THAT(EnglishWords(message), ::testing::IsEmpty()) << message;
    EXPECT_NE(message, "");  // each case does reach its message
  }
  // The scan itself finds the words it is for.
  EXPECT_THAT(EnglishWords("stdin: No such file or directory"), ::testing::ElementsAre("stdin", "no", "such", "directory"));
}

}  // namespace
}  // namespace giudizio
