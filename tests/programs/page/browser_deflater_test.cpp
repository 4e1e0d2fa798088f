// The page's .xlsx written twice round a deflate that answers later: the
// parts learnt, deflated elsewhere (here by the command line's deflater),
// then packed; a part that changed in between is refused.
#include "programs/page/browser_deflater.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "batch/xlsx_output.h"
#include "batch_native/fast_deflater.h"
#include "batch_native/spreadsheet_reader.h"

namespace giudizio {
namespace {

// Shares one roster and its judgments between a pass that only collects the parts and a pass that
// packs them, since the second BrowserDeflater is handed the first one's parts along with their
// compressed forms. Both passes go through the same Write, so the only difference between them is
// the deflater given. With a null deflater, Write gives the plain file that the packed one is
// measured against.
constexpr std::string_view kRoster = "nome;cognome;sesso;materia;voto\nMario;Rossi;m;storia;7,5\nAnna;Bianchi;f;arte;8\n";

struct Class {
  Roster roster = ReadRoster(kRoster, "classe.csv", {});
  BatchOutput output;
  std::vector<PupilJudgments> judgments;
  Class() {
    output.format = BatchFormat::kXlsx;
    // One entry for each pupil, in roster order: Write pairs the two lists by index.
    for (const RosterPupil& pupil : roster.pupils)
      judgments.push_back({"Ah, " + pupil.student.surname + "!\n", "Bravo.\n", "Ah, piano!\n", "Bravo, piano.\n"});
  }
  std::string Write(Deflater* deflater, std::string& bytes) const {
    XlsxWriter writer(output, roster, deflater, [&bytes](std::string_view piece) {
      // Pieces are appended and nothing here clears the string, so a file to be read back needs an
      // empty one to start from.
      bytes += piece;
      return true;
    });
    for (std::size_t k = 0; k < roster.pupils.size(); ++k) writer.Add(roster.pupils[k], 0, judgments[k]);
    return writer.End();
  }
};

std::vector<std::string> Deflated(const std::vector<std::string>& parts) {
  std::string missing;
  const std::unique_ptr<Deflater> deflater = MakeFastDeflater(missing);
  EXPECT_NE(deflater, nullptr) << missing;
  std::vector<std::string> deflated;
  for (const std::string& part : parts) {
    // One deflater serves all the parts, so each part begins afresh; the results keep the order of
    // the parts.
    deflater->Begin();
    deflated.emplace_back();
    EXPECT_TRUE(deflater->Deflate(part, true, deflated.back()));
  }
  return deflated;
}

std::vector<std::vector<std::string>> Rows(const std::string& bytes) {
  const SheetRows sheet = ReadSpreadsheet(bytes, FileKind::kXlsx, "");
  EXPECT_EQ(sheet.error, "");
  std::vector<std::vector<std::string>> rows;
  for (const RosterRow& row : sheet.rows) rows.push_back(row.cells);
  return rows;
}

TEST(BrowserDeflater, TheSpreadsheetPackedFromItsDeflatedPartsIsTheStoredOne) {
  const Class page;
  BrowserDeflater learning;
  std::string unused;
  ASSERT_EQ(page.Write(&learning, unused), "");
  ASSERT_EQ(learning.Parts().size(), 6u);  // five fixed parts and the sheet
  BrowserDeflater packing(learning.Parts(), Deflated(learning.Parts()));
  std::string packed, stored;
  ASSERT_EQ(page.Write(&packing, packed), "");
  ASSERT_EQ(page.Write(nullptr, stored), "");
  // Equal rows alone would also pass if the parts had been stored as they are; the smaller size
  // shows that the deflated ones went in.
  EXPECT_LT(packed.size(), stored.size());
  EXPECT_EQ(Rows(packed), Rows(stored));
  // The cells are not in the order of the judgment's fields: the third text, "Ah, piano!", comes
  // before the second, "Bravo.", and the final line ends are gone.
  EXPECT_EQ(Rows(packed)[1], (std::vector<std::string>{"Mario", "Rossi", "m", "storia", "7,5", "Ah, Rossi!",
                                                       "Ah, piano!", "Bravo.", "Bravo, piano."}));
}

TEST(BrowserDeflater, APartThatChangedSinceItWasLearntIsRefused) {
  Class page;
  BrowserDeflater learning;
  std::string unused;
  ASSERT_EQ(page.Write(&learning, unused), "");
  const std::vector<std::string> deflated = Deflated(learning.Parts());
  page.judgments[1].narrative = "Ah, Bianchi, Bianchi!\n";  // drawn again in between
  BrowserDeflater packing(learning.Parts(), deflated);
  std::string packed;
  EXPECT_EQ(page.Write(&packing, packed), "non riesco a comprimere il foglio di calcolo.");
  // Nothing learnt: nothing to pack.
  BrowserDeflater empty({}, {});
  EXPECT_EQ(page.Write(&empty, packed), "non riesco a comprimere il foglio di calcolo.");
}

}  // namespace
}  // namespace giudizio
