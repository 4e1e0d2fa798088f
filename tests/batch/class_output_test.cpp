// The CSV form's cells: quoting, and the cells a spreadsheet would take for
// formulas written so that it shows them as the text they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/class_output.h"
#include "batch/csv_reader.h"

namespace giudizio {
namespace {

// The one row a roster cell becomes in a CSV that carries only the roster's own columns.
std::string CsvRow(const std::string& cell, char separator = ';') {
  BatchOutput output;
  output.format = BatchFormat::kCsv;
  output.narrative = output.synthetic = false;
  output.separator = separator;
  const std::vector<std::string> columns = {"note"};
  ClassWriter writer(output, columns, 1);
  std::string out;
  writer.Begin(out);
  const std::size_t header = out.size();
  RosterPupil pupil;
  pupil.cells = {cell};
  writer.Add(pupil, 0, {}, out);
  writer.End(out);
  return out.substr(header);
}

TEST(CsvCells, FormulasAreWrittenAsText) {
  struct Case {
    std::string cell, written;
  };
  const std::vector<Case> cases = {
      {"=1+1", "'=1+1\r\n"},
      {"=HYPERLINK(\"http://example.com\";\"clic\")", "\"'=HYPERLINK(\"\"http://example.com\"\";\"\"clic\"\")\"\r\n"},
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0\r\n"},
      {"+39 333 1234567", "'+39 333 1234567\r\n"},
      {"-2+3", "'-2+3\r\n"},
      {"-A1", "'-A1\r\n"},
      {"+1+1", "'+1+1\r\n"},
      // A signed number alone stays the number it is.
      {"-3", "-3\r\n"},
      {"-7,5", "-7,5\r\n"},
      {"+2.25", "+2.25\r\n"},
      {"-", "'-\r\n"},
      {"-,5", "'-,5\r\n"},
      {"@SUM(A1)", "'@SUM(A1)\r\n"},
      {"\t=1+1", "'\t=1+1\r\n"},
      {"\r=1+1", "\"'\r=1+1\"\r\n"},
      // A cell read back from such a CSV starts with its apostrophe and gets no second one.
      {"'=1+1", "'=1+1\r\n"},
      // Signs inside a cell are no formula.
      {"Rossi-Bianchi", "Rossi-Bianchi\r\n"},
      {"a=b", "a=b\r\n"},
      {"", "\r\n"},
      {" spazio", "\" spazio\"\r\n"},
      {"Storia, cittadinanza e costituzione", "Storia, cittadinanza e costituzione\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvRow(c.cell), c.written) << c.cell;
  EXPECT_EQ(CsvRow("Storia, cittadinanza e costituzione", ','), "\"Storia, cittadinanza e costituzione\"\r\n");
  EXPECT_EQ(CsvRow("-3; -4", ';'), "\"'-3; -4\"\r\n");
}

TEST(CsvCells, TheApostropheIsAllThatIsAdded) {
  // Read back by a CSV reader, each cell is its text with one apostrophe before it.
  for (const std::string cell : {"=1+1", "\r=1+1", "=A1;\"x\""}) {
    const std::vector<CsvRecord> records = ReadCsv(CsvRow(cell), ';');
    ASSERT_EQ(records.size(), 1u) << cell;
    ASSERT_EQ(records[0].fields.size(), 1u) << cell;
    EXPECT_EQ(records[0].fields[0], "'" + cell);
  }
}

}  // namespace
}  // namespace giudizio
