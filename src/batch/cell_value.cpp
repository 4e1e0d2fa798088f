// Shown text back to numbers and dates, only where the text is exactly what
// the number or the date shows as. Read from the text itself, with no
// floating point parsing (which the page's C++ library lacks and the C
// library's depends on the locale).
#include "batch/cell_value.h"

#include <charconv>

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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Date(std::string_view shown, std::string& serial) {
  if (shown.size() != 10 || shown[2] != '/' || shown[5] != '/') return false;
  unsigned day = 0, month = 0, year = 0;
  if (!Digits(shown.substr(0, 2), day) || !Digits(shown.substr(3, 2), month) || !Digits(shown.substr(6, 4), year))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  const long long days = DayOfDate(year, month, day) + 25569;  // 1899-12-30 is day -25569
  // 31/02 would come back as 02/03: only a real date is one.
  if (SerialDateText(static_cast<double>(days), false) != shown) return false;
  serial = std::to_string(days);
  return true;
}

// What NumberText writes: an integer below 10^15 without leading zeros
// ("-0" is "0"), or at most 15 significant digits with a decimal comma and
// no trailing zeros, at least 0,0001 in size (smaller ones take an exponent).
bool Number(std::string_view shown, std::string& number) {
  std::string_view digits = shown;
  if (digits.starts_with('-')) digits.remove_prefix(1);
  const std::size_t comma = digits.find(',');
  const std::string_view whole = digits.substr(0, comma);
  const std::string_view fraction = comma == std::string_view::npos ? std::string_view() : digits.substr(comma + 1);
  for (const std::string_view part : {whole, fraction})
    for (const char c : part)
      if (!IsDigit(c)) return false;
  if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) return false;
  if (comma == std::string_view::npos) {
    if (whole.size() > 15 || (shown == "-0")) return false;
  } else {
    if (fraction.empty() || fraction.back() == '0') return false;
    std::size_t significant = whole == "0" ? 0 : whole.size();
    std::size_t leading = 0;  // the fraction's zeros before its first digit, for a number below 1
    if (whole == "0")
      while (leading < fraction.size() && fraction[leading] == '0') ++leading;
    if (leading > 3) return false;
    significant += fraction.size() - leading;
    if (significant > 15) return false;
  }
  number = shown;
  if (comma != std::string_view::npos) number[number.find(',')] = '.';
  return true;
}

}  // namespace

CellValue CellValueOf(std::string_view shown) {
  CellValue value;
  if (Date(shown, value.number)) {
    value.kind = CellKind::kDate;
  } else if (Number(shown, value.number)) {
    value.kind = CellKind::kNumber;
  } else {
    value.number.clear();
  }
  return value;
}

}  // namespace giudizio
