// What each spreadsheet format reads from its parts, for SheetReader: the
// parts it wants in order, each with the handler of its XML events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/sheet_reader.h"
#include "batch/xml_reader.h"

namespace giudizio {

class SheetParts {
 public:
  virtual ~SheetParts() = default;
  // The next part and the handler of its events; false when there is none.
  // Sets `error` when the file cannot be read (a part missing, no sheet).
  virtual bool Next(std::string& name, XmlHandler*& handler, std::string& error) = 0;
  // The rows read, and the error a handler met (a limit, a damaged cell).
  virtual SheetRows Result() = 0;
};

std::unique_ptr<SheetParts> XlsxParts(std::vector<std::string> part_names, std::string_view sheet,
                                      NumberReader number);
std::unique_ptr<SheetParts> OdsParts(std::string content_part, std::string_view sheet, NumberReader number);

}  // namespace giudizio
