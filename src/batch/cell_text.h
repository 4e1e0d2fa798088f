// A spreadsheet cell's value as Calc shows it to an Italian teacher: a date
// as day/month/year, an integer without ".0", a fraction with a decimal
// comma, a truth value as VERO or FALSO. The native spreadsheet reader and
// the browser page (which reads the XML itself) both turn cells into text
// here, so the same file gives the same rows.
#pragma once

#include <string>
#include <string_view>

namespace giudizio {

// "07/03/2012" for the serial day number of an .xlsx cell (days since
// 1899-12-30, or since 1904-01-01 in a workbook with date1904); the time of
// day is dropped. Empty when the number is no date a roster can hold.
std::string SerialDateText(double serial, bool date1904);

// "07/03/2012" for an ISO date ("2012-03-07", "2012-03-07T10:00:00"), as
// OpenDocument and .xlsx's "d" cells store it; the text itself when it is no
// such date.
std::string IsoDateText(std::string_view iso);

// A number as the "Standard" format shows it: "12", "-3", "7,5",
// "0,333333333333333" (15 significant digits, no exponent for the numbers a
// roster holds).
std::string NumberText(double number);

// Whether a cell format shows its number as a date: the built-in formats 14
// to 22 and 45 to 47, or a format code with a day, month or year outside
// quotes, brackets and escapes ("dd/mm/yyyy", "[$-410]d mmmm yyyy").
bool IsDateFormat(int format_id, std::string_view format_code);

}  // namespace giudizio
