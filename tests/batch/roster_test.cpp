// A roster's bytes read into pupils: header or none, separators, quoting,
// byte-order mark, Windows-1252, line ends; the subject given for all.
#include "batch/roster.h"
#include "support/roster_testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace giudizio {
namespace {

using ::testing::ElementsAreArray;

// A roster's pupils (ShownPupils), or its errors.
std::vector<std::string> Pupils(std::string_view bytes, RosterNeeds needs = {}) {
  // The name «classe.csv» appears in the error texts ahead of the line number, as in
  // «classe.csv:1: ...». A roster that is refused gives its errors here in place of pupils, so a
  // case that fails without cause shows the reason in the mismatch.
  return ShownPupils(ReadRoster(bytes, "classe.csv", needs));
}

// Expected pupils are written name|surname|sex|subject@line. The line is counted in the bytes as
// given, with the header, blank lines and skipped rows included, so it is not the pupil's place in
// the list.
TEST(Roster, TheFormsSpreadsheetsAndRegistersWrite) {
  struct Case {
    std::string what;
    std::string bytes;
    std::vector<std::string> pupils;
  };
  const std::vector<std::string> two = {"Mario|Rossi|m|storia@2", "Anna|Bianchi|f|latino@3"};
  const std::vector<std::string> two_plain = {"Mario|Rossi|m|storia@1", "Anna|Bianchi|f|latino@2"};
  const std::vector<Case> cases = {
      {"header, semicolons", "nome;cognome;sesso;materia\nMario;Rossi;m;storia\nAnna;Bianchi;f;latino\n", two},
      {"header, commas", "nome,cognome,sesso,materia\nMario,Rossi,m,storia\nAnna,Bianchi,f,latino\n", two},
      {"header, tabs", "nome\tcognome\tsesso\tmateria\nMario\tRossi\tm\tstoria\nAnna\tBianchi\tf\tlatino\n", two},
      {"no header", "Mario;Rossi;m;storia\nAnna;Bianchi;f;latino\n", two_plain},
      {"no header, commas, no final line end", "Mario,Rossi,m,storia\nAnna,Bianchi,f,latino", two_plain},
      {"English names, any order and case, extra columns",
       "Class;SURNAME;Sex;First Name;Subject;Note\n3B;Rossi;M;Mario;storia;x\n3B;Bianchi;F;Anna;latino;\n", two},
      {"Italian names in capitals with blanks",
       " COGNOME ; Nome ;SESSO;MATERIA\nRossi;Mario;m;storia\nBianchi;Anna;f;latino\n", two},
      {"CRLF", "nome;cognome;sesso;materia\r\nMario;Rossi;m;storia\r\nAnna;Bianchi;f;latino\r\n", two},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBFnome;cognome;sesso;materia\nMario;Rossi;m;storia\nAnna;Bianchi;f;latino\n",
       two},
      {"blank lines and empty rows skipped",
       "\nnome;cognome;sesso;materia\n\nMario;Rossi;m;storia\n;;;\n  \r\nAnna;Bianchi;f;latino\n\n", {"Mario|Rossi|m|storia@4", "Anna|Bianchi|f|latino@7"}},
      {"numbered rows not filled in and a total below the class",
       "N.;nome;cognome;sesso;materia;note\n1;Mario;Rossi;m;storia;\n2;Anna;Bianchi;f;latino;\n3;;;;;\n4;;; ;;x\n"
       "Totale alunni: 2;;;;;\n",
       {"Mario|Rossi|m|storia@2", "Anna|Bianchi|f|latino@3"}},
      {"quoting: separators, doubled quotes and line ends inside quotes",
       "nome;cognome;sesso;materia;note\n\"Mario\";\"Rossi\";\"m\";\"storia\";\"a; b \"\"c\"\"\"\n"
       "\"Anna Maria\";\"De Luca\";f;latino;\"x\r\ny\"\n",
       {"Mario|Rossi|m|storia@2", "Anna Maria|De Luca|f|latino@3"}},
      {"quoting with commas", "nome,cognome,sesso,materia,note\n\"Anna Maria\",\"De Luca\",f,latino,\"1, 2\"\n",
       {"Anna Maria|De Luca|f|latino@2"}},
      {"a quoted line end moves the line count on",
       "nome;cognome;sesso;materia;note\nMario;Rossi;m;storia;\"una\nnota\"\nAnna;Bianchi;f;latino;\n",
       {"Mario|Rossi|m|storia@2", "Anna|Bianchi|f|latino@4"}},
      {"sex spellings",
       "nome;cognome;sesso;materia\nMario;Rossi;maschio;storia\nAnna;Bianchi;Femmina;latino\nLuca;Verdi;male;storia\n"
       "Sara;Neri;FEMALE;storia\n",
       {"Mario|Rossi|m|storia@2", "Anna|Bianchi|f|latino@3", "Luca|Verdi|m|storia@4", "Sara|Neri|f|storia@5"}},
      {"Windows-1252", "nome;cognome;sesso;materia\nNicol\xF2;D\x92" "Amico;m;storia dell'arte\n",
       {"Nicolò|D'Amico|m|storia dell'arte@2"}},
      {"UTF-8 accents", "nome;cognome;sesso;materia\nNicolò;Forlì;m;educazione fisica\n",
       {"Nicolò|Forlì|m|educazione fisica@2"}},
      {"register capitals, apostrophes and hyphens",
       "cognome;nome;sesso;materia\nDELL'ACQUA;ANNA-MARIA;F;LINGUA E LETTERATURA ITALIANA\n",
       {"Anna-Maria|Dell'Acqua|f|lingua e letteratura italiana@2"}},
  };
  for (const Case& c : cases) {
    // The whole list is compared in order, so an extra pupil made from a numbered but unfilled row
    // or from the total line fails the case as well as a missing one.
    EXPECT_THAT(Pupils(c.bytes), ElementsAreArray(c.pupils)) << c.what;
  }
}

TEST(Roster, TheSubjectOptionFillsOnlyTheMissingSubjects) {
  // The first member says whether sex and subject are needed, the second is the subject given for
  // the pupils who have none of their own.
  const RosterNeeds needs{true, "storia"};
  // Here the roster has no materia column at all, and the pupil still gets a subject.
  EXPECT_THAT(Pupils("nome;cognome;sesso\nMario;Rossi;m\n", needs), ElementsAreArray({"Mario|Rossi|m|storia@2"}));
  // The final semicolon gives Mario a fourth cell that is empty, which counts as a missing
  // subject. Anna's own latino is not overwritten.
  EXPECT_THAT(Pupils("Mario;Rossi;m;\nAnna;Bianchi;f;latino\n", needs),
              ElementsAreArray({"Mario|Rossi|m|storia@1", "Anna|Bianchi|f|latino@2"}));
  // The synthetic judgment alone needs neither sex nor subject.
  EXPECT_THAT(Pupils("nome;cognome\nMario;Rossi\n", RosterNeeds{false, ""}), ElementsAreArray({"Mario|Rossi||@2"}));
}

TEST(Roster, TheSubjectOptionIsCheckedOnlyWhereAPupilTakesIt) {
  // The dollar sign is what makes this subject unacceptable. Mario has his own subject below, so
  // the bad one is not taken and raises no error.
  const RosterNeeds bad{true, "st$ria"};
  EXPECT_THAT(Pupils("nome;cognome;sesso;materia\nMario;Rossi;m;storia\n", bad),
              ElementsAreArray({"Mario|Rossi|m|storia@2"}));
  // With sex and subject not needed, the bad subject is not looked at, and both fields stay empty
  // between the bars.
  EXPECT_THAT(Pupils("Mario;Rossi\n", RosterNeeds{false, "st$ria"}), ElementsAreArray({"Mario|Rossi||@1"}));
  // Told once, on the first line that takes it; the other lines are refused too.
  const Roster roster = ReadRoster("Mario;Rossi;m;\nAnna;Bianchi;f;latino\nLuca;Verdi;m;\n", "classe.csv", bad);
  ASSERT_EQ(roster.errors.size(), 1u);
  EXPECT_THAT(roster.errors[0], ::testing::StartsWith("classe.csv:1: manca la materia, e quella di --subject non va: "
                                                      "il carattere «$» non è ammesso"));
  // Anna stays, as her subject is her own; Mario and Luca are dropped. A roster can therefore hold
  // pupils and errors together, and a non-empty list of pupils does not mean that the reading
  // succeeded.
  EXPECT_EQ(roster.pupils.size(), 1u);
}

TEST(Roster, EveryPupilKeepsTheRosterCellsAsTheyAre) {
  // The second pupil's row has five cells under six columns, and is filled up with an empty one so
  // that cells and columns match by position.
  const Roster with_header =
      ReadRoster("N.;COGNOME;Nome;sesso;materia;note\n1;ROSSI;mario;M;storia;\"a; b\"\n2;Bianchi;Anna;f;latino\n",
                 "classe.csv", {});
  ASSERT_TRUE(with_header.errors.empty());
  EXPECT_THAT(with_header.columns, ElementsAreArray({"N.", "COGNOME", "Nome", "sesso", "materia", "note"}));
  ASSERT_EQ(with_header.pupils.size(), 2u);
  // ROSSI, mario and M keep their case, unlike the pupil's own fields, which are recast. Quotes
  // belong to the format and not to the cell, so they are gone.
  EXPECT_THAT(with_header.pupils[0].cells, ElementsAreArray({"1", "ROSSI", "mario", "M", "storia", "a; b"}));
  EXPECT_THAT(with_header.pupils[1].cells, ElementsAreArray({"2", "Bianchi", "Anna", "f", "latino", ""}));
  // Without a header the columns take the standard names. The row has three cells, and the subject
  // given becomes its fourth.
  const Roster without = ReadRoster("Mario;Rossi;m\n", "classe.csv", {true, "storia"});
  EXPECT_THAT(without.columns, ElementsAreArray({"nome", "cognome", "sesso", "materia"}));
  EXPECT_THAT(without.pupils.at(0).cells, ElementsAreArray({"Mario", "Rossi", "m", "storia"}));
}

// What is written back says what the judgments are about: the subject given
// for the pupils without one fills their materia cells, or a column of its own.
TEST(Roster, TheGivenSubjectIsWrittenWhereThePupilTookIt) {
  // The capital is deliberate to the check: the cells below hold «storia», so the subject is
  // written in its recast form and not as it was given.
  const RosterNeeds needs{true, "Storia"};
  struct Case {
    const char* what;
    const char* bytes;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> cells;
  };
  // In the second case the sapientoso column of the earlier run disappears from the names and from
  // the rows alike, «vecchio» with it; dropping it from one alone would shift the later cells
  // under the wrong names. In the third, a row of three cells and one of four end at the same
  // width.
  const Case cases[] = {
      {"a header without materia", "nome;cognome;sesso\nMario;Rossi;m\nAnna;Bianchi;f\n",
       {"nome", "cognome", "sesso", "materia"},
       {{"Mario", "Rossi", "m", "storia"}, {"Anna", "Bianchi", "f", "storia"}}},
      {"an empty materia cell, an earlier run's column before it",
       "nome;cognome;sapientoso;sesso;materia\nMario;Rossi;vecchio;m;\nAnna;Bianchi;;f;latino\n",
       {"nome", "cognome", "sesso", "materia"},
       {{"Mario", "Rossi", "m", "storia"}, {"Anna", "Bianchi", "f", "latino"}}},
      {"no header", "Mario;Rossi;m\nAnna;Bianchi;f;latino\n",
       {"nome", "cognome", "sesso", "materia"},
       {{"Mario", "Rossi", "m", "storia"}, {"Anna", "Bianchi", "f", "latino"}}},
  };
  for (const Case& c : cases) {
    const Roster roster = ReadRoster(c.bytes, "classe.csv", needs);
    // The message is built only when the assertion fails, that is when there is an error, so at(0)
    // has something to read.
    ASSERT_TRUE(roster.errors.empty()) << c.what << ": " << roster.errors.at(0);
    EXPECT_THAT(roster.columns, ElementsAreArray(c.columns)) << c.what;
    // Stops the test before the loop indexes pupils by the expected count.
    ASSERT_EQ(roster.pupils.size(), c.cells.size()) << c.what;
    for (std::size_t k = 0; k < c.cells.size(); ++k)
      EXPECT_THAT(roster.pupils[k].cells, ElementsAreArray(c.cells[k])) << c.what;
  }
  // The synthetic alone takes no subject, and writes none.
  const Roster synthetic = ReadRoster("nome;cognome\nMario;Rossi\n", "classe.csv", {false, "storia"});
  EXPECT_THAT(synthetic.columns, ElementsAreArray({"nome", "cognome"}));
}

}  // namespace
}  // namespace giudizio
