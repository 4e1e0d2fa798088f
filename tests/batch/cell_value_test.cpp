// Roster cells back to the numbers and dates they show.
#include "batch/cell_value.h"

#include <gtest/gtest.h>

#include <string>

namespace giudizio {
namespace {

// A cell turns into a number only if that number would be shown again as exactly the same text.
// "7,50" would come back as "7,5" and "007" as "7", so both stay text and lose nothing.
TEST(CellValue, OnlyWhatReadsExactlyAsANumberOrADateIsOne) {
  struct Case {
    std::string shown;
    CellKind kind;
    // Written with a decimal point whatever the cell shows, or as the day serial for a date; empty
    // for text.
    std::string number;
  };
  // The limits come in pairs: fifteen nines are still a number, while the sixteen digits of
  // 1000000000000000 are not. A date needs two-digit day and month and a day that exists, so
  // 31/02/2012 stays text.
  const Case cases[] = {
      {"12", CellKind::kNumber, "12"},
      {"-3", CellKind::kNumber, "-3"},
      {"7,5", CellKind::kNumber, "7.5"},
      {"0,333333333333333", CellKind::kNumber, "0.333333333333333"},
      {"-0,5", CellKind::kNumber, "-0.5"},
      {"0,0001", CellKind::kNumber, "0.0001"},
      {"999999999999999", CellKind::kNumber, "999999999999999"},
      {"07/03/2012", CellKind::kDate, "40975"},
      {"01/03/1900", CellKind::kDate, "61"},
      {"31/12/9999", CellKind::kDate, "2958465"},
      // Text that a number would show otherwise, or that is no number at all.
      {"007", CellKind::kText, ""},
      {"3331234567", CellKind::kNumber, "3331234567"},
      {"0331234567", CellKind::kText, ""},
      {"1.000", CellKind::kText, ""},
      {"7.5", CellKind::kText, ""},
      {"1e5", CellKind::kText, ""},
      {"7,50", CellKind::kText, ""},
      {"7,", CellKind::kText, ""},
      {",5", CellKind::kText, ""},
      {"0,00001", CellKind::kText, ""},  // shown as 1e-05
      {"1000000000000000", CellKind::kText, ""},
      {"0,1234567890123456", CellKind::kText, ""},
      {"1,2,3", CellKind::kText, ""},
      {"+5", CellKind::kText, ""},
      {"-0", CellKind::kText, ""},
      {"inf", CellKind::kText, ""},
      {" 12", CellKind::kText, ""},
      {"12345678901234567890", CellKind::kText, ""},
      {"31/02/2012", CellKind::kText, ""},
      {"7/3/2012", CellKind::kText, ""},
      {"2012-03-07", CellKind::kText, ""},
      {"=1+1", CellKind::kText, ""},
      {"-3+2", CellKind::kText, ""},
      {"", CellKind::kText, ""},
      {"Rossi", CellKind::kText, ""},
  };
  for (const Case& c : cases) {
    const CellValue value = CellValueOf(c.shown);
    EXPECT_EQ(value.kind, c.kind) << c.shown;
    // Compared as strings, so a wrong separator or a lost digit fails the test, as does a number
    // left in a text cell.
    EXPECT_EQ(value.number, c.number) << c.shown;
  }
}

}  // namespace
}  // namespace giudizio
