// Serial days, ISO dates and numbers as text.
#include "batch/cell_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace giudizio {

namespace {

// The civil date of a day counted from 1970-01-01 (Howard Hinnant's
// days_from_civil, inverted).
struct CivilDate {
  long long year;
  unsigned month, day;
};

// Shifts the count to start at 0000-03-01, so a leap day falls at the end of its year, then splits
// off 400-year eras of 146097 days. Day 15406 becomes 734874: era 5, day 4389 of it, year 12, day
// 6 of that year, hence 7 March 2012.
CivilDate DateOfDay(long long z) {
  z += 719468;
  // Division truncates toward zero, so a negative z is lowered first to get the floor; doe then
  // stays within 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the year that began in March, so they belong to the next civil
  // year.
  return {static_cast<long long>(yoe) + era * 400 + (month <= 2), month, day};
}

std::string DateText(const CivilDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04lld", date.day, date.month, date.year);
  return text;
}

}  // namespace

std::string SerialDateText(double serial, bool date1904) {
  // Up to the year 9999, as the spreadsheets themselves.
  if (!(serial >= 0 && serial < 2958466)) return {};
  auto day = static_cast<long long>(std::floor(serial));
  // 1899-12-30 is day -25569 from 1970; 1904-01-01 is day -24107.
  day += date1904 ? -24107 : -25569;
  return DateText(DateOfDay(day));
}

std::string IsoDateText(std::string_view iso) {
  // Succeeds only if all `length` characters are digits, so "3-" is refused; the size is checked
  // before anything is read.
  auto number = [&](std::size_t at, std::size_t length, unsigned& into) {
    if (iso.size() < at + length) return false;
    const char* first = iso.data() + at;
    const auto [end, error] = std::from_chars(first, first + length, into);
    return error == std::errc() && end == first + length;
  };
  unsigned year = 0, month = 0, day = 0;
  // The length test stands before iso[4] and iso[7], which a shorter text would not have.
  if (number(0, 4, year) && iso.size() >= 10 && iso[4] == '-' && number(5, 2, month) && iso[7] == '-' &&
      number(8, 2, day) && (iso.size() == 10 || iso[10] == 'T') && month >= 1 && month <= 12 && day >= 1 &&
      day <= 31)
    return DateText({year, month, day});
  return std::string(iso);
}

std::string NumberText(double number) {
  if (!std::isfinite(number)) return "#NUM!";
  // From 1e15 up an integer takes the %.15g path, where 1e15 comes out as "1e+15".
  if (number == std::floor(number) && std::fabs(number) < 1e15) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", number);
    // Negative zero equals its floor and prints as "-0".
    return std::string(text) == "-0" ? "0" : text;
  }
  char text[64];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0,3".
  std::snprintf(text, sizeof text, "%.15g", number);
  std::string shown = text;
  for (char& c : shown)
    if (c == '.') c = ',';
  return shown;
}

bool IsDateFormat(int format_id, std::string_view format_code) {
  if ((format_id >= 14 && format_id <= 22) || (format_id >= 45 && format_id <= 47)) return true;
  bool quoted = false, month_or_minute = false, time = false;
  for (std::size_t k = 0; k < format_code.size(); ++k) {
    const char c = format_code[k];
    if (quoted) {
      quoted = c != '"';
      continue;
    }
    switch (c) {
      case '"':
        quoted = true;
        break;
      case '\\':
      case '_':
      case '*':
        ++k;  // the next character is shown as it is
        break;
      case '[': {
        // [Red], [$-410], [h]: a colour, a locale or an elapsed time.
        const std::size_t end = format_code.find(']', k);
        if (end == std::string_view::npos) return false;
        k = end;
        break;
      }
      case 'd': case 'D': case 'y': case 'Y':
        // A day or a year settles it at once, whatever time letters stand beside it.
        return true;
      case 'm': case 'M':
        // Ambiguous until the whole code is read: "mm:ss" ends as no date, "mmm" as one.
        month_or_minute = true;
        break;
      case 'h': case 'H': case 's': case 'S':
        time = true;
        break;
      default:
        break;
    }
  }
  // "mm" beside hours or seconds is minutes.
  return month_or_minute && !time;
}

}  // namespace giudizio
