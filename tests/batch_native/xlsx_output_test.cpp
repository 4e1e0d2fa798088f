// The class's .xlsx read back by the program's own spreadsheet reader: the
// roster's cells as the sheet shows them, then each judgment; the sheet the
// same whether its parts are deflated (the command line) or stored (the page).
#include "batch/xlsx_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch/class_table.h"
#include "batch/write_judgments.h"
#include "batch_native/fast_deflater.h"
#include "batch_native/spreadsheet_reader.h"
#include "batch_native/zip_archive.h"

namespace giudizio {
namespace {

using ::testing::ElementsAreArray;

// Cells that a spreadsheet could misread: a decimal comma, a text that looks like a formula, a
// phone number with a plus, a day that does not exist, leading zeros, an at sign.
constexpr std::string_view kRoster =
    "nome;cognome;sesso;materia;nato il;voto;note\n"
    "Mario;Rossi;m;storia;07/03/2012;7,5;=1+1\n"
    "Zoë;Dell'Acqua;f;latino;25/12/2011;-3;+39 333 1234567\n"
    "Ελένη;王;f;arte;31/02/2012;007;@tutti\n";

// Loaded afresh for both the writer and the expected rows, so the two draw from equal lists.
WordLists Lists() {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  return lists;
}

struct Written {
  std::string bytes, error;
};

// Writes the workbook into memory. The seed must be the one in Expected, or the judgments drawn
// would differ; a new generator at each call also lets two calls be compared with each other. The
// sink returns true so that the writing goes on to the end.
Written Xlsx(const BatchOutput& output, const Roster& roster, Deflater* deflater) {
  const WordLists lists = Lists();
  RunningRandom random(41);
  Written written;
  written.error = WriteXlsx(output, roster, lists, random, deflater, [&](std::string_view piece) {
    written.bytes += piece;
    return true;
  });
  return written;
}

// What the sheet should show: the header, then for each pupil its cells and
// the judgment cells of each round, drawn as the writer draws them.
std::vector<std::vector<std::string>> Expected(const BatchOutput& output, const Roster& roster) {
  std::vector<std::vector<std::string>> rows = {roster.columns};
  for (const JudgmentColumn& column : JudgmentColumns(output)) rows[0].push_back(column.name);
  const WordLists lists = Lists();
  // Same seed as in Xlsx, and the same composing function, so the draws come in the same order.
  RunningRandom random(41);
  std::vector<std::string_view> cells;
  ComposeJudgments(output, roster.pupils, lists, random,
                   [&](const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments) {
                     // The first round opens the pupil's row with the roster's cells; later rounds
                     // add theirs to the right, in that same row.
                     if (round == 0) rows.push_back(pupil.cells);
                     JudgmentCells(output, judgments, cells);
                     // The views are copied into strings here, so `cells` can be filled again at
                     // the next round.
                     rows.back().insert(rows.back().end(), cells.begin(), cells.end());
                     return true;
                   });
  return rows;
}

// Keeps the cells and drops the line numbers. A read error is reported without stopping, and the
// comparison that follows then fails too.
std::vector<std::vector<std::string>> Shown(const std::string& bytes) {
  const SheetRows sheet = ReadSpreadsheet(bytes, FileKind::kXlsx, "");
  EXPECT_EQ(sheet.error, "");
  std::vector<std::vector<std::string>> rows;
  for (const RosterRow& row : sheet.rows) rows.push_back(row.cells);
  return rows;
}

// The sheet's XML, unpacked. It shows what the reader turns into plain text: whether a cell was
// written as a number, a date or a string.
std::string SheetXml(const std::string& bytes) {
  std::string error;
  const ZipArchive zip(bytes, error);
  EXPECT_EQ(error, "");
  const std::string xml = zip.ReadSmall("xl/worksheets/sheet1.xml", 1 << 26, error);
  EXPECT_EQ(error, "");
  return xml;
}

TEST(XlsxOutput, TheSheetShowsTheRostersCellsAndTheJudgmentsDeflatedOrStored) {
  const Roster roster = ReadRoster(kRoster, "classe.csv", {});
  ASSERT_EQ(roster.errors, std::vector<std::string>{});
  BatchOutput output;
  output.format = BatchFormat::kXlsx;
  output.count = 2;
  std::string missing;
  const std::unique_ptr<Deflater> deflater = MakeFastDeflater(missing);
  ASSERT_NE(deflater, nullptr) << missing;
  const Written deflated = Xlsx(output, roster, deflater.get());
  const Written stored = Xlsx(output, roster, nullptr);
  ASSERT_EQ(deflated.error, "");
  ASSERT_EQ(stored.error, "");
  // A deflater that only passed the bytes through would still read back correctly; the size shows
  // that it really compresses.
  EXPECT_LT(deflated.bytes.size(), stored.bytes.size() / 2);
  EXPECT_THAT(Shown(deflated.bytes), ElementsAreArray(Expected(output, roster)));
  // Both files were drawn from the same seed, so their XML must agree to the byte, not just in the
  // cells shown.
  EXPECT_EQ(SheetXml(deflated.bytes), SheetXml(stored.bytes));
  // The dates and numbers went in as such, the rest as text.
  const std::string xml = SheetXml(stored.bytes);
  // Row 1 is the header, so E2 and F2 are Mario's. 07/03/2012 is read as 7 March, day 40975 of the
  // spreadsheet's count, and 7,5 is written with a point.
  EXPECT_NE(xml.find(R"(<c r="E2" s="4"><v>40975</v></c><c r="F2" s="2"><v>7.5</v></c>)"), std::string::npos);
  // 31 February has no day number, so the cell keeps its text.
  EXPECT_NE(xml.find(R"(<c r="E4" s="2" t="inlineStr"><is><t>31/02/2012</t>)"), std::string::npos);
  // As an inline string the cell shows =1+1 instead of working it out.
  EXPECT_NE(xml.find(R"(<c r="G2" s="2" t="inlineStr"><is><t>=1+1</t>)"), std::string::npos);
}

TEST(XlsxOutput, ALargeClassStreamsThroughTheDeflater) {
  // Enough rows for many pieces of XML and of deflated output.
  std::string text = "nome;cognome;sesso;materia\n";
  // Each surname carries its number, so a row lost, repeated or moved between pieces makes the
  // comparison fail.
  for (int k = 0; k < 3000; ++k) text += "Mario;Rossi" + std::to_string(k) + ";m;storia\n";
  const Roster roster = ReadRoster(text, "classe.csv", {});
  BatchOutput output;
  output.format = BatchFormat::kXlsx;
  output.narrative = false;
  std::string missing;
  const std::unique_ptr<Deflater> deflater = MakeFastDeflater(missing);
  ASSERT_NE(deflater, nullptr) << missing;
  const Written deflated = Xlsx(output, roster, deflater.get());
  ASSERT_EQ(deflated.error, "");
  EXPECT_THAT(Shown(deflated.bytes), ElementsAreArray(Expected(output, roster)));
}

TEST(XlsxOutput, TheNativeCrcIsTheZipsOwn) {
  std::string missing;
  const std::unique_ptr<Deflater> deflater = MakeFastDeflater(missing);
  ASSERT_NE(deflater, nullptr) << missing;
  // The fixed seed gives the same bytes at every run, so a failure can be repeated.
  std::mt19937 bytes(7);
  std::string data;
  for (int k = 0; k < 5000; ++k) data += static_cast<char>(bytes());
  // Sizes with nothing, with one byte, just around 8, and long ones that are not multiples of 8.
  for (const std::size_t size : {0, 1, 7, 8, 9, 63, 4999}) {
    const std::string_view part(data.data(), size);
    EXPECT_EQ(deflater->Crc(part, 0), Crc32(part)) << size;
    // The running value passes from one implementation to the other: for 9 bytes, Crc32 does the
    // first 4 and the deflater goes on with the other 5. Sizes 0 and 1 start from an empty first
    // half.
    EXPECT_EQ(deflater->Crc(part.substr(size / 2), Crc32(part.substr(0, size / 2))), Crc32(part)) << size;
  }
}

}  // namespace
}  // namespace giudizio
