// What a roster cell is when the class is written as a spreadsheet: the
// roster keeps each cell as the sheet showed it (batch/cell_text), so a cell
// that reads exactly as a number or a date is shown goes back as that number
// or that date, and everything else as text.
#pragma once

#include <string>
#include <string_view>

namespace giudizio {

enum class CellKind { kText, kNumber, kDate };

struct CellValue {
  CellKind kind = CellKind::kText;
  // A number's value, or a date's serial day (from 1899-12-30), as the
  // sheet's XML writes it: "7.5", "40975".
  std::string number;
};

// "12", "-3", "7,5" are numbers and "07/03/2012" a date, as NumberText and
// SerialDateText write them; "007", "1.000", "7.5", "1e5", "31/02/2012" and
// "=1+1" are text, since reading them as numbers would change what is shown.
CellValue CellValueOf(std::string_view shown);

}  // namespace giudizio
