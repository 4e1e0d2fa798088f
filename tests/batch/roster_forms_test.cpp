// The rosters teachers really hold, as rows or CSV text: title rows, headers
// in capitals with a numbering column, register exports with surname and
// first name in one column, UTF-16, a stray byte in UTF-8; the bad lines and
// their exact messages; the warning for a headerless roster that starts
// with surnames; the limits of the listing and of the roster's length.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/roster.h"
#include "support/huge_cases.h"
#include "support/roster_testing.h"

namespace giudizio {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Gives one string for each pupil, "first name|surname|sex|subject@line", or the error messages
// when the roster has any, so a single list can stand for either outcome. The bytes come as a
// string_view with its length, so the zero bytes of UTF-16 do not end them early.
std::vector<std::string> Pupils(std::string_view bytes, RosterNeeds needs = {}) {
  return ShownPupils(ReadRoster(bytes, "classe.csv", needs));
}

// UTF-16 with its byte-order mark, or without.
std::string Utf16(std::u16string_view text, bool big_endian = false, bool mark = true) {
  // The mark is U+FEFF written in the order chosen, which is how a reader tells the two orders
  // apart. Without it the reader has just the text's own bytes to go by.
  std::string bytes = !mark ? "" : big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    // Works on UTF-16 units, so a character outside the basic plane would go out as its two
    // surrogates, each in the chosen byte order.
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

// With several title rows the last one before the header wins: "Istituto Comprensivo" gives way to
// the class below it, even with an empty line in between. The blanks around the title are dropped.
TEST(RosterForms, TheTitleRowNearestTheHeaderNamesTheClass) {
  // Pairs of a roster's bytes and the title expected. Some rosters have no sex or no subject, so
  // the loop reads them with needs that ask for neither.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  Classe 3\u00aa B ;;;\nnome;cognome;sesso;materia\nMario;Rossi;m;storia\n", "Classe 3\u00aa B"},
      {"Istituto Comprensivo\n;Classe 3B - a.s. 2025/26;\n\nN.;COGNOME;NOME;SESSO\n1;ROSSI;MARIO;M\n",
       "Classe 3B - a.s. 2025/26"},
      {"nome;cognome;sesso;materia\nMario;Rossi;m;storia\n", ""},
      // Without a header a lone first cell is a pupil's row, not a title.
      {"ROSSI MARIO\nBIANCHI ANNA\n", ""},
  };
  for (const auto& [bytes, title] : cases)
    EXPECT_EQ(ReadRoster(bytes, "classe.csv", {false, std::nullopt}).title, title) << bytes;
}

// Each roster must give its pupils with the line where each one starts in the file, since messages
// point there. Title rows, empty lines and the header are counted too.
TEST(RosterForms, TheFilesTeachersKeep) {
  // The description is printed on failure, because raw bytes, above all those in UTF-16, would not
  // say which case broke.
  struct Case {
    std::string what;
    std::string bytes;
    std::vector<std::string> pupils;
  };
  const std::vector<Case> cases = {
      {"a title row above the header", "Classe 3B;;;\nnome;cognome;sesso;materia\nMario;Rossi;m;storia\n",
       {"Mario|Rossi|m|storia@3"}},
      {"two title rows, the second one merged into blanks",
       "Istituto Comprensivo\n;Classe 3B - a.s. 2025/26;\n\nN.;COGNOME;NOME;SESSO;MATERIA\n1;ROSSI;MARIO;M;STORIA\n",
       {"Mario|Rossi|m|storia@5"}},
      {"headers in capitals with blanks and a numbering column",
       "  N° ; COGNOME ;  NOME ;M/F;DISCIPLINA;Data di nascita\n1;Rossi;Mario;m;storia;07/03/2012\n"
       "2;Bianchi;Anna;f;latino;\n",
       {"Mario|Rossi|m|storia@2", "Anna|Bianchi|f|latino@3"}},
      {"Genere and Insegnamento", "#;Nome;Cognome;Genere;Insegnamento\n1;Mario;Rossi;M;storia\n",
       {"Mario|Rossi|m|storia@2"}},
      {"register export: surname in capitals, then the first name",
       "Alunno;Sesso;Materia\nROSSI MARIO;m;storia\nDE LUCA ANNA MARIA;f;storia\nDell'Acqua Luca;m;storia\n"
       "BIANCHI ROSSI Maria Grazia;f;storia\n",
       {"Mario|Rossi|m|storia@2", "Anna Maria|De Luca|f|storia@3", "Luca|Dell'Acqua|m|storia@4",
        "Maria Grazia|Bianchi Rossi|f|storia@5"}},
      {"register export with a comma in the one column",
       "Nr;Cognome e nome;Sesso\n1;\"Bianchi Rossi, Maria Grazia\";f\n2;\"Rossi,Mario\";m\n",
       {"Maria Grazia|Bianchi Rossi|f|storia@2", "Mario|Rossi|m|storia@3"}},
      {"register headers in any case", "NOMINATIVO;sesso\nVerdi Sara;f\n", {"Sara|Verdi|f|storia@2"}},
      {"Studentessa, Cognome Nome", "studentessa;Sesso\nLa Rosa Anna;f\n", {"Anna|La Rosa|f|storia@2"}},
      {"separate columns beside the one column win", "Alunno;Cognome;Nome;Sesso\nx y z w;Rossi;Mario;m\n",
       {"Mario|Rossi|m|storia@2"}},
      {"UTF-16 little-endian, tab-separated (Excel's Unicode text)",
       Utf16(u"nome\tcognome\tsesso\tmateria\r\nNicolò\tForlì\tm\tstoria\r\n"), {"Nicolò|Forlì|m|storia@2"}},
      {"UTF-16 big-endian", Utf16(u"Mario;Rossi;m;storia", true),
       {"Mario|Rossi|m|storia@1"}},
      {"UTF-16 without a byte-order mark", Utf16(u"nome;cognome;sesso\r\nNicolò;Forlì;m\r\n", false, false),
       {"Nicolò|Forlì|m|storia@2"}},
      {"UTF-16 big-endian without a byte-order mark", Utf16(u"Zoë;Rossi;f", true, false), {"Zoë|Rossi|f|storia@1"}},
      {"Windows-1252 with one accent that would be UTF-8 by chance",
       "nome;cognome;sesso;materia\nNicol\xF2;Forl\xEC;m;storia\nZo\xEB;Rossi;f;storia\n",
       {"Nicolò|Forlì|m|storia@2", "Zoë|Rossi|f|storia@3"}},
      {"a two-line note in quotes is one row",
       "nome;cognome;sesso;materia;note\nMario;Rossi;m;storia;\"prima riga\nseconda riga\"\nAnna;Bianchi;f;storia;\n",
       {"Mario|Rossi|m|storia@2", "Anna|Bianchi|f|storia@4"}},
  };
  // Rows without a subject take the one given for all.
  for (const Case& c : cases) EXPECT_THAT(Pupils(c.bytes, {true, "storia"}), ElementsAreArray(c.pupils)) << c.what;
}

// Without a header the cells themselves must say what they are. A running number and a date are
// set aside, a cell with surname and first name is split, and two separate name cells are read as
// first name, then surname.
TEST(RosterForms, RegisterRowsWithoutAHeader) {
  struct Case {
    std::string what;
    std::string bytes;
    // Goes into the needs as their first field: when true, a pupil without a sex is an error, as
    // the second case shows with the same row that passes in the first.
    bool narrative;
    std::vector<std::string> pupils;  // or the messages
  };
  // Line numbers start at 1 here, because no header takes the first line. The subject given for
  // all fills the missing column in the row with the sex alone, but rows that need no judgment of
  // that kind may stay without a sex.
  const std::vector<Case> cases = {
      {"a register's page pasted: number, COGNOME NOME, date of birth",
       "1\tD'AMICO NICOLÒ\t01/05/2012\n2\tEL AMRANI YOUSSEF\t12/11/2011\n3\tDE LA CRUZ ANA\t3.2.2012\n", false,
       {"Nicolò|D'Amico||@1", "Youssef|El Amrani||@2", "Ana|De La Cruz||@3"}},
      {"the same with the judgments that need the sex",
       "1\tD'AMICO NICOLÒ\t01/05/2012\n", true,
       {"classe.csv:1: manca il sesso (m oppure f), che serve per il giudizio sapientoso: scrivilo dopo il nome "
        "(ROSSI MARIO;m), oppure scegli solo il sintetico (--synthetic), che non ne ha bisogno."}},
      {"the paste box's own example", "Mario;Rossi;m;storia\nBIANCHI ANNA;f;storia\n", true,
       {"Mario|Rossi|m|storia@1", "Anna|Bianchi|f|storia@2"}},
      {"one column of names alone", "ROSSI MARIO\nVAN DER BERG JAN\nBen Ali Mohamed\n", false,
       {"Mario|Rossi||@1", "Jan|Van Der Berg||@2", "Mohamed|Ben Ali||@3"}},
      {"one column, the sex after it, the subject from --subject", "ROSSI MARIO;m\nBIANCHI ANNA;femmina\n", true,
       {"Mario|Rossi|m|storia@1", "Anna|Bianchi|f|storia@2"}},
      {"a first name of two words in the first column is still nome, cognome",
       "Anna Maria;Rossi;f;storia\n", true, {"Anna Maria|Rossi|f|storia@1"}},
  };
  for (const Case& c : cases)
    EXPECT_THAT(Pupils(c.bytes, {c.narrative, "storia"}), ElementsAreArray(c.pupils)) << c.what;
  // The register's name goes back into the columns a roster without a header has.
  const Roster pasted = ReadRoster("1\tD'AMICO NICOLÒ\t01/05/2012\n", "classe.csv", {false, {}});
  // The count is checked first because the next line reads pupils[0].
  ASSERT_EQ(pasted.pupils.size(), 1u);
  // The cells are in the order nome, cognome, sesso, materia, already split and with their usual
  // capitals. What was not given stays as an empty cell, so the row can be written back without
  // moving a column.
  EXPECT_THAT(pasted.pupils[0].cells, ElementsAre("Nicolò", "D'Amico", "", ""));
}

// The same note appears twice: as a warning with file and line for whoever reads the run's output,
// and alone on the pupil for a caller that shows the pupils one by one.
TEST(RosterForms, AGuessedSplitIsNotedForThatPupil) {
  const Roster roster = ReadRoster("Alunno;Sesso\nRUSSO VENTURA GIOVANNI;m\nROSSI MARIO;m\n", "classe.csv", {false, {}});
  // A guess must not stop the roster, so it is a warning and the pupil is still read.
  ASSERT_TRUE(roster.errors.empty());
  const std::string note =
      "«RUSSO VENTURA GIOVANNI» è diviso in cognome «Russo» e nome «Ventura Giovanni»; se il cognome è «Russo "
      "Ventura», scrivi «Russo Ventura, Giovanni», con la virgola, o cognome e nome in due colonne.";
  EXPECT_THAT(roster.warnings, ElementsAre("classe.csv:2: attenzione: " + note));
  ASSERT_EQ(roster.pupils.size(), 2u);
  EXPECT_EQ(roster.pupils[0].note, note);
  // ROSSI MARIO has two words and just one way to be split, so nothing is noted and no warning is
  // added.
  EXPECT_EQ(roster.pupils[1].note, "");
}

TEST(RosterForms, RowsFromASheetFollowTheSameRules) {
  // As the native reader and the browser page hand them: blank rows left out,
  // a merged title's covered cells empty, dates as the sheet shows them.
  const std::vector<RosterRow> rows = {
      {1, {"Classe 3ª A — a.s. 2025/26"}, {}},
      {2, {"N.", "COGNOME", "NOME", "Sesso", "Data di nascita", "Materia"}, {}},
      {3, {"1", "Rossi", "Mario", "m", "07/03/2012", "storia"}, {}},
      {4, {"2", "Dell'Acqua", "Zoë", "f", "25/12/2011"}, {}},
      {8, {"3", "Bianchi", "Anna", "F", "", "matematica"}, {}},
  };
  // The line after @ is the number each row came with, so the rows left out between 4 and 8 do not
  // shift it. Row 4 ends before the subject's column and takes the common "storia"; row 8 has its
  // own subject, which wins.
  EXPECT_THAT(ShownPupils(ReadRosterRows(rows, "classe.xlsx", {true, "storia"})),
              ElementsAre("Mario|Rossi|m|storia@3", "Zoë|Dell'Acqua|f|storia@4", "Anna|Bianchi|f|matematica@8"));
}

// One bad line is enough for the roster to give messages instead of pupils: in the case of the
// stray byte three good rows surround it, and still the error is all that comes back.
TEST(RosterForms, BadLinesAndTheirMessages) {
  struct Case {
    std::string roster;
    std::vector<std::string> errors;
  };
  // In the row with the stray byte, "Anna;Bianchi;f;stor" is 19 characters, so the byte is at
  // column 20. The accented Zoë further down is valid UTF-8, which is what makes the file UTF-8
  // with one bad byte and not Windows-1252. In the last case the added byte is half a UTF-16 unit;
  // it is shown as U+FFFD and spoils the sex in front of it.
  const std::vector<Case> cases = {
      {"Alunno;Sesso;Materia\nBIANCHI ROSSI MARIA GRAZIA;f;storia\n",
       {"classe.csv:2: in «BIANCHI ROSSI MARIA GRAZIA» non si capisce dove finisce il cognome: scrivi cognome e "
        "nome in due colonne (cognome; nome) o separali con una virgola, come «Bianchi Rossi, Maria Grazia»."}},
      {"Alunno;Sesso;Materia\nRossi;m;storia\n", {"classe.csv:2: «Rossi» è una parola sola: servono cognome e nome."}},
      {"Alunno;Sesso;Materia\n\"Rossi,\";m;storia\n", {"classe.csv:2: manca il nome dopo la virgola."}},
      {"Alunno;Sesso;Materia\n;m;storia\n", {"classe.csv:2: manca il cognome e nome."}},
      {"nome;cognome;sesso;materia\nMario;Rossi;m;storia\nAnna;Bianchi;f;stor\xE9ia\nLuca;Verdi;m;storia\n"
       "Zoë;Neri;f;storia\n",
       {"classe.csv:3: il byte 0xE9 (in Windows-1252 sarebbe «é») alla colonna 20 non è UTF-8 come il resto del "
        "file: correggi quel carattere, o salva di nuovo il file come CSV UTF-8."}},
      {"Persona;Classe;Genere2\nMario;Rossi;m;storia\n",
       {"classe.csv:1: la prima riga non è un'intestazione che conosco né un alunno (sesso: il valore dev'essere m "
        "oppure f, non «Genere2»). Le colonne che conosco sono nome, cognome (o alunno, nominativo, «cognome e "
        "nome» per i due in una colonna), sesso e materia; senza intestazione le colonne sono, in quest'ordine, "
        "nome, cognome, sesso, materia."}},
      {"Alunno;Nome\nRossi Mario;Mario\n", {"classe.csv:1: manca la colonna del cognome (cognome o surname)."}},
      // One column with the first name first: one message that says how to write it.
      {"N.;Nome e Cognome;Sesso\n1;Maria Grazia De Luca;f\n",
       {"classe.csv:1: la colonna «Nome e Cognome» ha il nome prima del cognome, e non si può sapere dove finisce il "
        "nome: scrivi nome e cognome in due colonne (nome; cognome), oppure prima il cognome, sotto l'intestazione "
        "«Cognome e nome»."}},
      {Utf16(u"nome\tcognome\tsesso\tmateria\r\nMario\tRossi\tm") + "\xD8",
       {"classe.csv:2: sesso: il valore dev'essere m oppure f, non «m\uFFFD»."}},
  };
  // Sex and subject are looked at only where given.
  for (const Case& c : cases) EXPECT_THAT(Pupils(c.roster, {false, ""}), ElementsAreArray(c.errors)) << c.roster;
}

// The listing stops after twenty bad lines and one closing message tells how many more there are,
// while the counters go on to the end of the roster.
TEST(RosterForms, AtMostTwentyBadLinesAreListed) {
  std::string roster = "nome;cognome;sesso;materia\n";
  for (int k = 0; k < 25; ++k) roster += "Mario;Rossi;x;storia\n";
  const Roster read = ReadRoster(roster, "classe.csv", {});
  // Twenty lines with one fault each, plus the closing message: 25 - 20 leaves the 5 it names.
  ASSERT_EQ(read.errors.size(), 21u);
  EXPECT_EQ(read.errors[19], "classe.csv:21: sesso: il valore dev'essere m oppure f, non «x».");
  EXPECT_EQ(read.errors[20], "classe.csv: … e altre 5 righe con errori.");
  EXPECT_EQ(read.bad_lines, 25u);
  // A line with several faults counts once.
  std::string faults = "nome;cognome;sesso;materia\n";
  // Each line lacks both names and has a wrong sex, three faults. The limit is on lines, so the
  // first 20 are listed in full: 20 × 3 + 1 closing message is 61, while problems counts all 21 ×
  // 3 = 63.
  for (int k = 0; k < 21; ++k) faults += ";;x;storia\n";
  const Roster several = ReadRoster(faults, "classe.csv", {});
  EXPECT_EQ(several.errors.size(), 61u);
  EXPECT_EQ(several.errors.back(), "classe.csv: … e altre 1 righe con errori.");
  EXPECT_EQ(several.problems, 63u);
}

// Checks both sides of the limit: exactly 100,000 pupils are read without errors, and one more
// makes the whole roster refused with a single message that has no line number.
TEST(RosterForms, TheLimitCountsPupilsNotLines) {
  GIUDIZIO_HUGE_CASE();
  // 100,000 pupils with a header and two-line notes are a roster still.
  std::string roster = "nome;cognome;note\n";
  // Every second pupil has a note on two lines, so the file has 1 + 50,000 + 100,000 = 150,001
  // lines. A limit that counted lines would refuse it.
  for (int k = 0; k < 100000; ++k) roster += k % 2 ? "Mario;Rossi;\"a\nb\"\n" : "Mario;Rossi;\n";
  const Roster read = ReadRoster(roster, "classe.csv", {false, ""});
  EXPECT_THAT(read.errors, ElementsAre());
  EXPECT_EQ(read.pupils.size(), 100000u);
  roster += "Anna;Bianchi;\n";
  EXPECT_THAT(ReadRoster(roster, "classe.csv", {false, ""}).errors,
              ElementsAre("classe.csv: l'elenco ha più di 100.000 alunni: non è un elenco di classe."));
}

// The columns cannot be swapped on a suspicion, so the rows are read as first name, surname and
// the warning says which header to add if that is wrong. One warning is given for a roster, at the
// first row with a sign: a first cell in capitals beside one that is not, or one that starts with
// a particle.
TEST(RosterForms, AHeaderlessRosterThatStartsWithSurnamesIsWarnedOf) {
  struct Case {
    std::string roster;
    std::vector<std::string> warnings;
  };
  // The message is put together from this piece, the suspected surname and the next piece, since
  // the name and the header row change from case to case.
  const std::string hint =
      ": attenzione: l'elenco non ha intestazione, così la prima colonna è il nome, ma «";
  const std::string add = "» sembra un cognome; se la prima colonna è il cognome, aggiungi in cima la riga ";
  // The suggested header uses the roster's own separator, commas in the second case. "MARIO;ROSSI"
  // is not warned of because capitals in both cells tell nothing, and a particle in the second
  // column is where a surname belongs.
  const std::vector<Case> cases = {
      {"ROSSI;Mario;m;storia\nBIANCHI;Anna;f;storia\n",
       {"classe.csv:1" + hint + "ROSSI" + add + "«cognome;nome;sesso;materia»."}},
      {"Rossi,Mario,m,storia\nDe Luca,Anna,f,storia\n",
       {"classe.csv:2" + hint + "De Luca" + add + "«cognome,nome,sesso,materia»."}},
      {"Rossi;Mario;m;storia\nDell'Acqua;Luca;m;storia\n",
       {"classe.csv:2" + hint + "Dell'Acqua" + add + "«cognome;nome;sesso;materia»."}},
      {"Mario;Rossi;m;storia\nAnna;De Luca;f;storia\n", {}},
      {"MARIO;ROSSI;m;storia\n", {}},
      {"nome;cognome;sesso;materia\nROSSI;Mario;m;storia\n", {}},
  };
  for (const Case& c : cases) {
    const Roster read = ReadRoster(c.roster, "classe.csv", {});
    EXPECT_THAT(read.warnings, ElementsAreArray(c.warnings)) << c.roster;
    // Each roster ends its lines with a line end, so counting them counts the rows; the one with a
    // header starts with a small n and has one row less to give. A warning must not cost a pupil.
    EXPECT_EQ(read.pupils.size(), std::count(c.roster.begin(), c.roster.end(), '\n') - (c.roster[0] == 'n'))
        << "the run goes on: " << c.roster;
  }
}

}  // namespace
}  // namespace giudizio
