// Spreadsheets saved by LibreOffice read as the rows their sheet shows, the
// pupils they give, and the files that are no roster.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch_native/class_roster.h"
#include "batch_native/spreadsheet_reader.h"
#include "support/roster_testing.h"

namespace giudizio {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

// Reads a sample roster whole, in binary mode so that no byte of a zip is translated. Copying
// through rdbuf() leaves the state of `file` alone, so good() stays true after a full read and is
// false when the file could not be opened. That failure is not fatal: the caller goes on with an
// empty string.
std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(GIUDIZIO_ROSTERS_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_TRUE(file.good()) << name;
  return bytes.str();
}

// Each row as "LINE: cell|cell|...".
std::vector<std::string> Rows(const SheetRows& sheet) {
  std::vector<std::string> rows;
  // An error becomes the only row, so one matcher can expect either the rows or the message.
  if (!sheet.error.empty()) return {sheet.error};
  for (const RosterRow& row : sheet.rows) {
    std::string text = std::to_string(row.line) + ":";
    // The first cell follows a blank and each later one a bar, so an empty cell shows as two bars
    // side by side, as in "8: 3|Bianchi|Anna|F||matematica".
    for (std::size_t k = 0; k < row.cells.size(); ++k) text += (k ? "|" : " ") + row.cells[k];
    rows.push_back(text);
  }
  return rows;
}

TEST(Spreadsheet, TheSheetAsCalcShowsIt) {
  // The title merged over six cells, a numbering column, dates as
  // day/month/year, integers without ".0", blank rows left out.
  const std::vector<std::string> first = {
      "1: Classe 3ª A — a.s. 2025/26",
      "2: N.|COGNOME|NOME|Sesso|Data di nascita|Materia",
      "3: 1|Rossi|Mario|m|07/03/2012|storia",
      "4: 2|Dell'Acqua|Zoë|f|25/12/2011",
      "8: 3|Bianchi|Anna|F||matematica",
  };
  const std::vector<std::string> second = {"1: Alunno|Sesso", "2: DE LUCA ANNA MARIA|f"};
  for (const std::string name : {"classe.xlsx", "classe.ods", "classe.fods"}) {
    const std::string bytes = Fixture(name);
    // Only the .fods is passed as flat XML. The .xlsx and the .ods both go in as kZip, so the
    // reader has to tell them apart by what they contain.
    const FileKind kind = name.ends_with(".fods") ? FileKind::kFlatOds : FileKind::kZip;
    EXPECT_THAT(Rows(ReadSpreadsheet(bytes, kind, "")), ElementsAreArray(first)) << name;
    // The second sheet can be asked for by its number or by its name, in capitals or not.
    for (const std::string sheet : {"2", "Altro", "altro"})
      EXPECT_THAT(Rows(ReadSpreadsheet(bytes, kind, sheet)), ElementsAreArray(second)) << name << sheet;
    // "3B" starts with a digit but must not be taken for sheet 3: it matches no name, and the
    // message lists the sheets there are.
    EXPECT_THAT(Rows(ReadSpreadsheet(bytes, kind, "3B")),
                ElementsAre("il foglio «3B» non c'è; i fogli del file sono: 1 «Classe 3A», 2 «Altro»."))
        << name;
  }
}

// Follows the same class from file to pupils, each shown as name|surname|sex|subject@line. Zoë has
// no subject cell and gets the "italiano" passed in, while Mario and Anna keep their own; Anna's
// "F" comes out as "f".
TEST(Spreadsheet, EveryFormOfTheClassGivesTheSamePupils) {
  const std::vector<std::string> pupils = {"Mario|Rossi|m|storia@3", "Zoë|Dell'Acqua|f|italiano@4",
                                           "Anna|Bianchi|f|matematica@8"};
  for (const std::string name : {"classe.xlsx", "classe.ods", "classe.fods", "classe-unicode.txt"})
    EXPECT_THAT(ShownPupils(ReadClassRoster(Fixture(name), name, {true, "italiano"}, "")), ElementsAreArray(pupils))
        << name;
  // This sheet has one column for the whole name and none for the subject: "DE LUCA ANNA MARIA"
  // must be split into surname and first names and lose its capitals, and "storia" comes from the
  // options.
  EXPECT_THAT(ShownPupils(ReadClassRoster(Fixture("classe.ods"), "classe.ods", {true, "storia"}, "Altro")),
              ElementsAre("Anna Maria|De Luca|f|storia@2"));
  // Text is one sheet: its first may be asked for, another is not there.
  const std::string text = Fixture("classe-unicode.txt");
  EXPECT_THAT(ShownPupils(ReadClassRoster(text, "classe.txt", {true, "italiano"}, "1")), ElementsAreArray(pupils));
  // The message begins with the name passed in, "classe.txt", not with that of the sample the
  // bytes came from.
  EXPECT_THAT(ShownPupils(ReadClassRoster(text, "classe.txt", {true, "italiano"}, "Altro")),
              ElementsAre("classe.txt: --sheet Altro: l'elenco è un file di testo (CSV), che ha un foglio solo: togli "
                          "--sheet, oppure dai il foglio di calcolo .xlsx o .ods che ha quel foglio."));
}

TEST(Spreadsheet, FilesThatAreNoRosterSayWhatTheyAre) {
  // The advice that ends every message below; each case holds only the part that differs.
  const std::string how =
      ": apri l'elenco della classe nel programma con cui lo tieni e salvalo come CSV o come .xlsx.";
  struct Case {
    std::string name, bytes, error;
  };
  // The PNG's length is given because its bytes contain zeros: 8 of signature, 4 of length and 4
  // of "IHDR" make 16, and without the count the string would end after the first 8.
  const std::vector<Case> cases = {
      {"classe.xls", Fixture("classe.xls"), "è un foglio di Excel 97-2003 (.xls), un formato che non leggo"},
      {"lettera.docx", Fixture("lettera.docx"), "è un documento di Word (.docx), non un foglio di calcolo"},
      {"foto.zip", Fixture("foto.zip"), "è un archivio zip, non un foglio di calcolo"},
      {"pagina.html", "<!DOCTYPE html><html><body>Rossi</body></html>",
       "è un file XML o una pagina web, non un elenco CSV né un foglio di calcolo"},
      {"classe.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", "è un documento PDF, non un foglio di calcolo"},
      {"foto.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "è un'immagine, non un foglio di calcolo"},
  };
  for (const Case& c : cases) {
    const Roster roster = ReadClassRoster(c.bytes, c.name, {}, "");
    // Exactly one error is allowed, so a file recognised as something else must not also be
    // reported as a bad roster.
    EXPECT_THAT(roster.errors, ElementsAre(c.name + ": " + c.error + how)) << c.name;
  }
}

TEST(Spreadsheet, ADamagedSpreadsheetIsAMessage) {
  const std::string whole = Fixture("classe.xlsx");
  // A zip keeps its directory at the end, so the first half of the file has lost it.
  const Roster cut = ReadClassRoster(whole.substr(0, whole.size() / 2), "classe.xlsx", {}, "");
  EXPECT_THAT(cut.errors, ElementsAre("classe.xlsx: il file non è un archivio zip completo: forse è stato copiato o "
                                      "scaricato a metà; copialo di nuovo; se è l'elenco della classe, aprilo nel "
                                      "programma del foglio di calcolo e salvalo di nuovo."));
  // A byte changed inside a compressed part.
  std::string changed = whole;
  // The first match is the name in the part's own header, since the directory that repeats it
  // comes last. The check has to stop the test on npos: adding 60 to it would wrap round to 59 and
  // change some other byte.
  const std::size_t sheet = changed.find("xl/worksheets/sheet1.xml");
  ASSERT_NE(sheet, std::string::npos);
  // The name is 24 characters long, so this byte lies 36 past its end. XOR with a value other than
  // zero is certain to change it, whatever it was.
  changed[sheet + 60] = static_cast<char>(changed[sheet + 60] ^ 0x55);
  const Roster damaged = ReadClassRoster(changed, "classe.xlsx", {}, "");
  EXPECT_THAT(damaged.errors, ElementsAre(StartsWith("classe.xlsx: la parte «xl/worksheets/sheet1.xml» del file è "
                                                     "rovinata")));
}

}  // namespace
}  // namespace giudizio
