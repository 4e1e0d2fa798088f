// Shown text back to numbers and dates, only where the text is exactly what
// the number or the date shows as.
#include "batch/cell_value.h"

#include <charconv>
#include <string>

#include "batch/cell_text.h"

namespace giudizio {

namespace {

// The days from 1970-01-01 to a civil date (Howard Hinnant's days_from_civil).
long long DayOfDate(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool Digits(std::string_view text, unsigned& into) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
  return error == std::errc() && end == text.data() + text.size();
}

bool Date(std::string_view shown, double& serial) {
  if (shown.size() != 10 || shown[2] != '/' || shown[5] != '/') return false;
  unsigned day = 0, month = 0, year = 0;
  if (!Digits(shown.substr(0, 2), day) || !Digits(shown.substr(3, 2), month) || !Digits(shown.substr(6, 4), year))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  serial = static_cast<double>(DayOfDate(year, month, day) + 25569);  // 1899-12-30 is day -25569
  // 31/02 would come back as 02/03: only a real date is one.
  return SerialDateText(serial, false) == shown;
}

bool Number(std::string_view shown, double& number) {
  if (shown.empty() || shown.size() > 32) return false;
  std::string dotted(shown);
  for (char& c : dotted)
    if (c == ',') c = '.';
  const auto [end, error] = std::from_chars(dotted.data(), dotted.data() + dotted.size(), number);
  return error == std::errc() && end == dotted.data() + dotted.size() && NumberText(number) == shown;
}

}  // namespace

CellValue CellValueOf(std::string_view shown) {
  CellValue value;
  if (Date(shown, value.number)) {
    value.kind = CellKind::kDate;
  } else if (Number(shown, value.number)) {
    value.kind = CellKind::kNumber;
  } else {
    value.number = 0;
  }
  return value;
}

}  // namespace giudizio
