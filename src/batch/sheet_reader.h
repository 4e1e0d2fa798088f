// A spreadsheet read as the rows of one of its sheets, each cell as the
// spreadsheet shows it (batch/cell_text.h), for the roster rules. The
// reader knows what the parts mean (the workbook, its relations, the shared
// strings, the styles, the sheet; an .ods's content) and asks for them one
// at a time by name; whoever holds the file (libzip on the command line,
// the browser's DecompressionStream in the page) hands each part over in
// pieces as it inflates, so that both read every file alike and no part is
// ever held whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/roster.h"
#include "batch/roster_rows.h"

namespace giudizio {

struct SheetRows {
  std::vector<RosterRow> rows;             // the rows that hold anything, with their row numbers
  std::vector<std::size_t> hidden_lines;   // which of them the sheet hides
  std::string error;                       // an Italian message when the file or the sheet cannot be read
};

enum class SheetFormat {
  kXlsx,     // an Office Open XML workbook's parts
  kOds,      // an OpenDocument spreadsheet's content.xml
  kFlatOds,  // a flat OpenDocument file: the whole file is its content (the part "")
};

// An XML part is read up to this size inflated; a class's sheet is a few
// hundred kilobytes, one of 100,000 pupils some 30 MiB.
inline constexpr std::size_t kSheetMaxPartBytes = 64u << 20;

// The text of a number as the sheet stores it ("7.5", "1e-3") read as strtod
// reads a whole text; false when it is none. The command line reads it with
// the C++ library, the page with the browser's own parser.
using NumberReader = bool (*)(std::string_view text, double& number);

// A number cell's text read as a number: a decimal as a sheet stores one,
// blanks before it allowed ("7.5", "-3", "1e-3", " 40975"), converted by
// `convert`; false for any other text, on every platform alike.
bool ReadSheetNumber(std::string_view text, NumberReader convert, double& number);

// What can go wrong with a zip whoever opens it, by name (the page names
// what its own zip reading met): "zip" not a whole zip, "indice" a
// directory that does not match the file, "crc" a part whose check fails,
// "password" a part behind one, "compressione" an unknown method, anything
// else a part that does not inflate.
// The Italian message for it (`part`: the part it met, empty for the file).
std::string ZipFaultMessage(std::string_view fault, std::string_view part);

class SheetParts;

class SheetReader {
 public:
  // The sheet `sheet` (its name, or its number from 1; empty for the first)
  // of a file in `format` whose parts are `part_names`.
  SheetReader(SheetFormat format, std::vector<std::string> part_names, std::string_view sheet,
              NumberReader number);
  ~SheetReader();
  SheetReader(const SheetReader&) = delete;
  SheetReader& operator=(const SheetReader&) = delete;

  // The part to read next, in `name`; false when the reading is over.
  bool NextPart(std::string& name);
  // The next piece of that part; false when no more of it is wanted.
  bool Feed(std::string_view piece);
  // The part has ended. `problem`: the container's Italian message when the
  // part could not be read whole (a damaged zip), empty otherwise.
  void EndPart(std::string_view problem = {});

  SheetRows Take();

 private:
  std::unique_ptr<SheetParts> parts_;
  struct Part;
  std::unique_ptr<Part> part_;
  std::string error_;
};

// The rows' pupils by the roster rules, with a note of the hidden rows that
// were read among the warnings; a sheet that could not be read is the
// roster's one error ("NAME: message").
Roster ReadSheetRoster(SheetRows sheet, std::string_view name, const RosterNeeds& needs);

// What a spreadsheet's damage is followed by in a message: how to mend it.
inline constexpr std::string_view kResaveAdvice =
    "aprilo nel programma del foglio di calcolo e salvalo di nuovo.";

}  // namespace giudizio
