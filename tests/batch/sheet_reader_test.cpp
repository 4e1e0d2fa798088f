// The shared sheet reader over parts given by name, each handed over in
// small pieces as a zip would inflate it: the rows and hidden rows it
// reads, the damaged cells and hostile parts it refuses.
#include "batch/sheet_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "batch/xml_reader.h"
#include "support/roster_testing.h"

namespace giudizio {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// True only if the whole text is a number: «7.5» is read to its end, while «7,5» stops at the
// comma and is refused. The result does not depend on the locale. On a partial match from_chars
// has already stored the part it read, so the number means something only when this returns true.
bool Number(std::string_view text, double& number) {
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
  return problem == std::errc() && end == text.data() + text.size();
}

using Parts = std::map<std::string, std::string>;

// Plays the part of the caller that opens the file. The reader is told the names, then asks for
// the parts it wants one by one; each is fed, then ended, and the rows or the error are taken at
// the end. The order of the parts is the reader's choice and not the map's.
SheetRows Read(SheetFormat format, const Parts& parts, std::string_view sheet = "") {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : parts) names.push_back(name);
  SheetReader reader(format, names, sheet, Number);
  for (std::string name; reader.NextPart(name);) {
    const std::string& bytes = parts.at(name);
    // Seven bytes cut through tags, references and characters of several bytes, so a reader that
    // lost its state between pieces would fail here. Parts of 4096 bytes or more go in pieces of
    // 64 KiB: a token of 1 MiB then takes some 17 calls instead of about 150,000.
    const std::size_t piece = bytes.size() < 4096 ? 7 : 1 << 16;
    // A false from Feed ends the loop and the rest of the part is not handed over. An empty part
    // gets no Feed at all, and substr shortens the last piece to what is left.
    for (std::size_t at = 0; at < bytes.size() && reader.Feed(std::string_view(bytes).substr(at, piece)); at += piece) {
    }
    // Called after a refusal too, so the reader must keep its first answer through it.
    reader.EndPart();
  }
  return reader.Take();
}

// Each row as "LINE: cell|cell", or the error.
std::vector<std::string> Shown(const SheetRows& sheet) {
  // An error replaces the rows, so the tests on refused sheets compare a list of one text.
  if (!sheet.error.empty()) return {sheet.error};
  std::vector<std::string> rows;
  for (const RosterRow& row : sheet.rows) {
    std::string text = std::to_string(row.line) + ":";
    // The parentheses are needed, as + binds tighter than ?:. An empty first cell shows as «3:
    // |Zoë», which keeps the missing column visible.
    for (std::size_t k = 0; k < row.cells.size(); ++k) text += (k ? "|" : " ") + row.cells[k];
    rows.push_back(text);
  }
  return rows;
}

// The smallest workbook the tests need: the sheet «3B» leads by rId1 to its part. Shared string 0
// is Rossi and 1 is Mario; style 0 is a plain number and style 1, number format 14, a date. Only
// the rows, and the strings if wanted, change from test to test.
Parts Xlsx(const std::string& rows, const std::string& strings = "<si><t>Rossi</t></si><si><t>Mario</t></si>") {
  return {
      {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"3B\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
      {"xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
  };
}

// One table, also called «3B», so both formats can be asked for the same sheet.
std::string Ods(const std::string& rows) {
  return "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\"><office:body>"
         "<office:spreadsheet><table:table table:name=\"3B\">" +
         rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

TEST(SheetReader, CellsAsTheSheetShowsThem) {
  // B2 is not written, and its place is kept as an empty cell between Rossi and Mario. The value
  // 40975 becomes a date because of style 1: 40909 is 1 January 2012, and 66 days later is 7
  // March. The phonetic text in rPh is left out of Zoë's cell, and a formula with a stored value
  // gives that value.
  const SheetRows sheet =
      Read(SheetFormat::kXlsx,
           Xlsx("<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c>"
                "<c r=\"D2\" s=\"1\"><v>40975</v></c><c r=\"E2\"><v>7.5</v></c><c r=\"F2\" t=\"b\"><v>1</v></c></row>"
                "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>Zoë</t><rPh><t>ゾエ</t></rPh></is></c>"
                "<c r=\"C3\" t=\"str\"><f>A1</f><v>x</v></c></row>"));
  EXPECT_THAT(Shown(sheet), ElementsAre("2: Rossi||Mario|07/03/2012|7,5|VERO", "3: |Zoë|x"));
}

TEST(SheetReader, ASharedStringTheFileLacksIsDamage) {
  // The table has two strings, so 0 and 1 are the valid places and «2» is the first beyond them.
  // The others are a negative number, a word, nothing, and a number too large for 32 bits. One
  // such cell refuses the whole sheet.
  for (const std::string index : {"2", "-1", "uno", "", "99999999999"}) {
    const SheetRows sheet = Read(SheetFormat::kXlsx, Xlsx("<row r=\"4\"><c r=\"B4\" t=\"s\"><v>" + index + "</v></c></row>"));
    EXPECT_THAT(Shown(sheet), ElementsAre("la cella B4 rimanda al testo condiviso «" + index +
                                          "», che il file non ha: il file è rovinato; " + std::string(kResaveAdvice)))
        << index;
  }
}

TEST(SheetReader, AFormulaWithoutItsValueSaysHowToMendIt) {
  // A stored value is missing here, unlike in C3 of the first test. The cell is refused by its
  // place rather than read as blank, which would lose data without a word.
  const SheetRows sheet = Read(SheetFormat::kXlsx, Xlsx("<row r=\"3\"><c r=\"AB3\"><f>1+1</f></c></row>"));
  EXPECT_THAT(Shown(sheet), ElementsAre("la cella AB3 ha una formula senza il suo valore: il programma che ha scritto "
                                        "il file non calcola le formule; " +
                                        std::string(kResaveAdvice)));
}

TEST(SheetReader, HiddenRowsAreReadAndNoted) {
  // These cells have no reference, so they are placed by their order. Row 3 is hidden but has no
  // cells, and leaves neither a row nor a hidden line; hidden="0" on row 4 counts as visible.
  const SheetRows xlsx = Read(
      SheetFormat::kXlsx,
      Xlsx("<row r=\"1\"><c t=\"s\"><v>0</v></c></row><row r=\"2\" hidden=\"1\"><c t=\"s\"><v>1</v></c></row>"
           "<row r=\"3\" hidden=\"true\"/><row r=\"4\" hidden=\"0\"><c t=\"s\"><v>1</v></c></row>"));
  EXPECT_THAT(Shown(xlsx), ElementsAre("1: Rossi", "2: Mario", "4: Mario"));
  EXPECT_THAT(xlsx.hidden_lines, ElementsAre(2));
  const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>Anna</text:p></table:table-cell>";
  const SheetRows ods = Read(
      SheetFormat::kFlatOds,
      {{"", Ods("<table:table-row>" + cell + "</table:table-row>" +
                "<table:table-row table:visibility=\"collapse\" table:number-rows-repeated=\"2\">" + cell +
                "</table:table-row><table:table-row table:visibility=\"filter\"/>"
                "<table:table-row table:visibility=\"visible\">" + cell + "</table:table-row>")}});
  EXPECT_THAT(Shown(ods), ElementsAre("1: Anna", "2: Anna", "3: Anna", "5: Anna"));
  EXPECT_THAT(ods.hidden_lines, ElementsAre(2, 3));
  // The roster says which lines were hidden, and reads them.
  SheetRows rows;
  rows.rows = {{1, {"Nome", "Cognome", "Sesso"}, {}}, {2, {"Mario", "Rossi", "m"}, {}}, {5, {"Anna", "Neri", "f"}, {}}};
  rows.hidden_lines = {5};
  const Roster roster = ReadSheetRoster(rows, "3B.xlsx", {true, "storia"});
  EXPECT_THAT(ShownPupils(roster), ElementsAre("Mario|Rossi|m|storia@2", "Anna|Neri|f|storia@5"));
  EXPECT_THAT(roster.warnings, ElementsAre("3B.xlsx: la riga 5 è nascosta nel foglio, e l'ho letta come le altre: se "
                                           "è un alunno che ha lasciato la classe, togli la riga dal foglio."));
  // Two hidden lines change the warning to the plural, with the lines joined by «e».
  rows.hidden_lines = {2, 5};
  EXPECT_THAT(ReadSheetRoster(rows, "3B.xlsx", {true, "storia"}).warnings,
              ElementsAre("3B.xlsx: le righe 2 e 5 sono nascoste nel foglio, e le ho lette come le altre: se sono "
                          "alunni che hanno lasciato la classe, togli quelle righe dal foglio."));
}

TEST(SheetReader, HostilePartsAreRefusedWithOneMessage) {
  // One byte over the limit before any brackets are added, so each of the tokens below is too long
  // by itself.
  const std::string big(kXmlMaxTokenBytes + 1, 'x');
  const std::string refused = "la parte «xl/worksheets/sheet1.xml» del file non è un foglio di calcolo (riga 1: c'è "
                              "un tag, un commento o un'istruzione più lungo di 1 MiB";
  for (const std::string& rows : {"<!--" + big + "-->", "<?pi " + big + "?>", "<row" + big + "/>",
                                  "<row r=\"" + big + "\"/>"})
    EXPECT_THAT(Shown(Read(SheetFormat::kXlsx, Xlsx(rows))), ElementsAre(StartsWith(refused)));
  // Blanks between tags are not one token, so here it is the limit on the whole part that is
  // passed: the blanks alone reach it, and the tags around them go over.
  EXPECT_THAT(Shown(Read(SheetFormat::kXlsx, Xlsx("<row>" + std::string(kSheetMaxPartBytes, ' ') + "</row>"))),
              ElementsAre("la parte «xl/worksheets/sheet1.xml» è troppo grande per un elenco di classe."));
  // The document is refused at the declaration, before the entity it defines can be put to use.
  EXPECT_THAT(Shown(Read(SheetFormat::kFlatOds, {{"", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><x>&a;</x>"}})),
              ElementsAre(StartsWith("il file non è XML valido (riga 1: c'è una dichiarazione")));
}

TEST(SheetReader, MissingPartsAndSheets) {
  Parts parts = Xlsx("");
  parts.erase("xl/worksheets/sheet1.xml");
  // The workbook still lists the sheet, so the message can name «3B» and not the path of its part.
  // Once the workbook is gone too, below, the path is all there is to name.
  EXPECT_THAT(Shown(Read(SheetFormat::kXlsx, parts)), ElementsAre("il foglio «3B» manca nel file."));
  parts.erase("xl/workbook.xml");
  EXPECT_THAT(Shown(Read(SheetFormat::kXlsx, parts)),
              ElementsAre(HasSubstr("nel file manca la parte «xl/workbook.xml»")));
  EXPECT_THAT(Shown(Read(SheetFormat::kOds, {{"mimetype", ""}})),
              ElementsAre(HasSubstr("nel file manca la parte «content.xml»")));
  // A sheet that is not there is answered with the sheets that are, each with its place and name.
  EXPECT_THAT(Shown(Read(SheetFormat::kFlatOds, {{"", Ods("")}}, "4A")),
              ElementsAre("il foglio «4A» non c'è; i fogli del file sono: 1 «3B»."));
}

}  // namespace
}  // namespace giudizio
