// The spreadsheet's XML: each cell in its form, rows as tall as their
// tallest cell, the print setup.
#include "batch/xlsx_parts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace giudizio {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The XML of one pupil's row under a header, in columns of `columns`.
std::string Row(const std::vector<XlsxColumn>& columns, const std::vector<std::string>& cells) {
  // The sheet is announced with two rows, the header and the pupil's. The header must be ended
  // first, which makes the pupil's row number 2 and its cells A2, B2 and so on. It goes into a
  // string of its own, so the caller gets the second row alone.
  XlsxSheetXml sheet(columns, 2);
  std::string header, row;
  sheet.Begin(header);
  for (std::size_t k = 0; k < columns.size(); ++k) sheet.Cell("colonna");
  sheet.EndRow(header);
  for (const std::string& cell : cells) sheet.Cell(cell);
  sheet.EndRow(row);
  return row;
}

TEST(XlsxParts, EachCellInItsColumnsForm) {
  // Only the roster column turns text into numbers and dates; «12» in the plain column stays text.
  // The panel differs in its style, 3 in place of 2.
  const XlsxColumn roster{XlsxColumnKind::kRoster, 20}, plain{XlsxColumnKind::kPlain, 70},
      panel{XlsxColumnKind::kPanel, 50};
  struct Case {
    XlsxColumn column;
    std::string cell, xml;
  };
  // «7,5» is stored with a point, and 07/03/2012 as the serial 40975 in style 4, the reverse of
  // what the sheet reader does. «007» stays text, since a number would lose its zeros. A leading
  // blank or a line end asks for xml:space, without which a reader may trim it. U+FFFE is dropped
  // and U+FEFF kept, as XML allows the second and not the first. An empty cell writes nothing.
  const Case cases[] = {
      {roster, "Rossi", R"(<c r="A2" s="2" t="inlineStr"><is><t>Rossi</t></is></c>)"},
      {roster, "12", R"(<c r="A2" s="2"><v>12</v></c>)"},
      {roster, "7,5", R"(<c r="A2" s="2"><v>7.5</v></c>)"},
      {roster, "07/03/2012", R"(<c r="A2" s="4"><v>40975</v></c>)"},
      {roster, "007", R"(<c r="A2" s="2" t="inlineStr"><is><t>007</t></is></c>)"},
      // Text that a spreadsheet would take for a formula stays text.
      {roster, "=HYPERLINK(\"x\")", R"(<c r="A2" s="2" t="inlineStr"><is><t>=HYPERLINK("x")</t></is></c>)"},
      {roster, "+39 333", R"(<c r="A2" s="2" t="inlineStr"><is><t>+39 333</t></is></c>)"},
      {roster, "@mario", R"(<c r="A2" s="2" t="inlineStr"><is><t>@mario</t></is></c>)"},
      {roster, "-", R"(<c r="A2" s="2" t="inlineStr"><is><t>-</t></is></c>)"},
      {roster, "Żółć Ελένη 王", R"(<c r="A2" s="2" t="inlineStr"><is><t>Żółć Ελένη 王</t></is></c>)"},
      {roster, "a<b & c>d", R"(<c r="A2" s="2" t="inlineStr"><is><t>a&lt;b &amp; c&gt;d</t></is></c>)"},
      // Control characters XML cannot hold are left out, a carriage return kept as a reference.
      {roster, "a\x01" "b\rc\x1f", R"(<c r="A2" s="2" t="inlineStr"><is><t>ab&#13;c</t></is></c>)"},
      {roster, "a\xEF\xBF\xBE" "b\xEF\xBB\xBF", "<c r=\"A2\" s=\"2\" t=\"inlineStr\"><is><t>ab\xEF\xBB\xBF</t></is></c>"},
      {roster, " Rossi", R"(<c r="A2" s="2" t="inlineStr"><is><t xml:space="preserve"> Rossi</t></is></c>)"},
      {plain, "12", R"(<c r="A2" s="2" t="inlineStr"><is><t>12</t></is></c>)"},
      {panel, "  Ah, Rossi!\nBravo.",
       "<c r=\"A2\" s=\"3\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  Ah, Rossi!\nBravo.</t></is></c>"},
      {roster, "", ""},
  };
  for (const Case& c : cases) {
    const std::string row = Row({c.column}, {c.cell});
    // The panel's text has two lines at 15 points each, hence 30. The other cells fit on one line,
    // and their row states no height.
    EXPECT_EQ(row.substr(0, row.find('>') + 1), c.column.kind == XlsxColumnKind::kPanel
                                                    ? R"(<row r="2" ht="30" customHeight="1">)"
                                                    : R"(<row r="2">)")
        << c.cell;
    // What lies between the row's opening tag and its closing one: the 6 taken off the end are the
    // characters of «</row>».
    EXPECT_EQ(row.substr(row.find('>') + 1, row.size() - row.find('>') - 1 - 6), c.xml) << c.cell;
  }
}

TEST(XlsxParts, EachSpecialCharacterIsFoundWhereverItStands) {
  // Each at every place of a long cell, among characters of one and two bytes.
  struct Special {
    std::string text, xml;
  };
  // U+FFFF is dropped, while the last entry, U+FF01, begins with the same byte and must come
  // through whole. The first byte alone cannot decide.
  const Special specials[] = {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\r", "&#13;"}, {"\x02", ""},
                              {"\xEF\xBF\xBF", ""}, {"\t", "\t"}, {"\xEF\xBC\x81", "\xEF\xBC\x81"}};
  const XlsxColumn roster{XlsxColumnKind::kRoster, 30};
  for (const Special& special : specials) {
    // The text on the left alternates two bytes and one, so the special starts at byte 0, 2, 3, 5,
    // 6 and so on up to 30. Code that copies plain stretches in blocks thus meets it at many
    // different offsets.
    for (std::size_t at = 0; at <= 20; ++at) {
      std::string left;
      for (std::size_t k = 0; k < at; ++k) left += k % 2 ? "a" : "\xC3\xA8";  // è, a
      // Split in two, as the b after \xA8 would be read as one more hex digit.
      const std::string right = "b\xC3\xA8" "bbbbbbbbbb";
      const std::string row = Row({roster}, {left + special.text + right});
      // The search for the closing bracket starts from the t of the tag, past the one that ends
      // «<is>», so it finds the right place whether or not the tag carries xml:space.
      const std::size_t start = row.find('>', row.find("<is><t") + 5) + 1;
      const std::string cell = row.substr(start, row.find("</t>") - start);
      EXPECT_EQ(cell, left + special.xml + right) << special.xml << " at " << at;
    }
  }
}

TEST(XlsxParts, EachRowAsTallAsItsTallestCell) {
  const XlsxColumn narrow{XlsxColumnKind::kPlain, 12};  // ten characters a line
  struct Case {
    std::vector<std::string> cells;
    std::string row;
  };
  // Heights are 15 points a line. «dieci car.» has ten characters and fits; «undici car.» has
  // eleven and takes two lines, 30 points. A written line end starts a new count: «uno due tre»
  // takes two lines and «quattro» a third, 45 points. An empty line counts as well. Four hundred
  // characters would need 40 lines, 600 points, and are held at 409.
  const Case cases[] = {
      {{"dieci car.", "corto"}, R"(<row r="2">)"},
      {{"undici car.", "corto"}, R"(<row r="2" ht="30" customHeight="1">)"},
      {{"uno\ndue\ntre", "ventuno caratteri qui"}, R"(<row r="2" ht="45" customHeight="1">)"},
      {{"ùùùùùùùùùù", "àèìòù"}, R"(<row r="2">)"},  // characters, not bytes
      {{"ùùùùùùùùùùù", "àèìòù"}, R"(<row r="2" ht="30" customHeight="1">)"},
      {{"uno due tre\nquattro", "x"}, R"(<row r="2" ht="45" customHeight="1">)"},
      {{"a\n\nb", ""}, R"(<row r="2" ht="45" customHeight="1">)"},
      {{std::string(400, 'x'), ""}, R"(<row r="2" ht="409" customHeight="1">)"},  // the most a row may be
  };
  for (const Case& c : cases) {
    const std::string row = Row({narrow, narrow}, c.cells);
    EXPECT_EQ(row.substr(0, row.find('>') + 1), c.row) << c.cells[0];
  }
}

TEST(XlsxParts, TheHeaderIsBoldAndItsColumnsKeepTheirWidthsAndFonts) {
  // The 31 is the number of rows announced, header included. It goes into the dimension as C31
  // although this test writes the header alone, so the caller has to know the count before the
  // first row.
  XlsxSheetXml sheet({{XlsxColumnKind::kRoster, 9}, {XlsxColumnKind::kPanel, 50}, {XlsxColumnKind::kPlain, 70}}, 31);
  std::string xml;
  // Begin, the rows and End all append to the same string, in this order, to make one document.
  sheet.Begin(xml);
  for (const char* name : {"nome", "sapientoso", "sapientoso semplice"}) sheet.Cell(name);
  sheet.EndRow(xml);
  sheet.End(xml);
  EXPECT_THAT(xml, HasSubstr(R"(<dimension ref="A1:C31"/>)"));
  EXPECT_THAT(xml, HasSubstr(R"(<col min="1" max="1" width="9" style="2" customWidth="1"/>)"
                             R"(<col min="2" max="2" width="50" style="3" customWidth="1"/>)"
                             R"(<col min="3" max="3" width="70" style="2" customWidth="1"/>)"));
  // The header cells have style 1, whatever the style of the column they stand in.
  EXPECT_THAT(xml, HasSubstr(R"(<row r="1"><c r="A1" s="1" t="inlineStr"><is><t>nome</t></is></c>)"
                             R"(<c r="B1" s="1" t="inlineStr"><is><t>sapientoso</t></is></c>)"));
  // Frozen under the header; printed one page wide, as many pages down as needed.
  EXPECT_THAT(xml, HasSubstr(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"));
  // This setting puts the page fitting in force. Without it a spreadsheet ignores fitToWidth and
  // fitToHeight and prints at its scale.
  EXPECT_THAT(xml, HasSubstr(R"(<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>)"));
  EXPECT_THAT(xml, HasSubstr(R"(fitToWidth="1" fitToHeight="0")"));
  EXPECT_THAT(xml, Not(HasSubstr("<f>")));
}

TEST(XlsxParts, TheWorkbookRepeatsTheHeaderOnEveryPrintedPage) {
  const std::vector<XlsxPart>& parts = XlsxFixedParts();
  // An ASSERT, since the next line reads the first part.
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].path, "[Content_Types].xml");
  // Stays empty if no part has that path, and the check below then fails instead of passing
  // unnoticed.
  std::string workbook;
  for (const XlsxPart& part : parts)
    if (part.path == "xl/workbook.xml") workbook = part.xml;
  // localSheetId counts sheets from 0, and $1:$1 is the whole first row.
  EXPECT_THAT(workbook, HasSubstr(R"(<definedName name="_xlnm.Print_Titles" localSheetId="0">Giudizi!$1:$1)"));
}

TEST(XlsxParts, ColumnLettersGoOnPastZ) {
  // 26 columns of one letter and 676 of two make 702, so the 703rd is the first with three
  // letters.
  std::vector<XlsxColumn> columns(703, {XlsxColumnKind::kPlain, 10});
  XlsxSheetXml sheet(columns, 1);
  std::string xml;
  // Counting from 0, column 25 is Z, 26 AA, 701 ZZ and 702 AAA. The empty cells between write
  // nothing but still move the column on; if they did not, the letters below would be wrong.
  for (std::size_t k = 0; k < columns.size(); ++k) sheet.Cell(k == 25 || k == 26 || k == 701 || k == 702 ? "x" : "");
  sheet.EndRow(xml);
  EXPECT_THAT(xml, HasSubstr(R"(<c r="Z1" )"));
  EXPECT_THAT(xml, HasSubstr(R"(<c r="AA1" )"));
  EXPECT_THAT(xml, HasSubstr(R"(<c r="ZZ1" )"));
  EXPECT_THAT(xml, HasSubstr(R"(<c r="AAA1" )"));
}

}  // namespace
}  // namespace giudizio
