// Cells as Calc shows them to an Italian teacher.
#include "batch/cell_text.h"

#include <gtest/gtest.h>

namespace giudizio {
namespace {

// The two date functions fail differently: an out-of-range serial gives an empty string, while ISO
// text that is no date, such as month 13, comes back unchanged.
TEST(CellText, DatesAndNumbers) {
  EXPECT_EQ(SerialDateText(40975, false), "07/03/2012");
  EXPECT_EQ(SerialDateText(40975.75, false), "07/03/2012");  // the time of day is not shown
  EXPECT_EQ(SerialDateText(61, false), "01/03/1900");
  EXPECT_EQ(SerialDateText(2958465, false), "31/12/9999");
  // With true, days are counted from a start 1462 days later, so 39513 + 1462 = 40975 gives the
  // same day.
  EXPECT_EQ(SerialDateText(39513, true), "07/03/2012");
  EXPECT_EQ(SerialDateText(-1, false), "");
  EXPECT_EQ(SerialDateText(1e300, false), "");
  EXPECT_EQ(IsoDateText("2012-03-07"), "07/03/2012");
  EXPECT_EQ(IsoDateText("2011-12-25T00:00:00"), "25/12/2011");
  EXPECT_EQ(IsoDateText("domani"), "domani");
  EXPECT_EQ(IsoDateText("2012-13-07"), "2012-13-07");
  EXPECT_EQ(NumberText(12), "12");
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(NumberText(-0.0), "0");
  EXPECT_EQ(NumberText(7.5), "7,5");
  EXPECT_EQ(NumberText(1.0 / 3), "0,333333333333333");
}

TEST(CellText, WhichFormatsAreDates) {
  struct Case {
    int id;
    const char* code;
    bool date;
  };
  // The id alone decides for 14 and 47, whose code is empty. Otherwise the code's letters decide,
  // except a d that is quoted, escaped or inside a bracketed colour.
  const Case cases[] = {
      {14, "", true},           {0, "", false},           {1, "0", false},
      {164, "dd/mm/yyyy", true}, {165, "[$-410]d mmmm yyyy", true}, {166, "hh:mm", false},
      {167, "\"d\"0", false},   {168, "[Red]0.00", false}, {169, "MM/DD/YY", true},
      {170, "0\\d", false},     {47, "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDateFormat(c.id, c.code), c.date) << c.id << " " << c.code;
}

}  // namespace
}  // namespace giudizio
