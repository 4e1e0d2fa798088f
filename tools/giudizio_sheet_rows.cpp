// The rows the command line reads from a spreadsheet, as JSON, for the
// browser tests to compare with the rows the page reads from the same file:
//   giudizio_sheet_rows FILE   ->   [[line, "cell", ...], ...]
// Exit status 1 with the reader's message when the file cannot be read.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "batch/file_kind.h"
#include "batch/json_text.h"
#include "batch_native/spreadsheet_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: giudizio_sheet_rows FILE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const giudizio::SheetRows sheet = giudizio::ReadSpreadsheet(bytes, giudizio::DetectFileKind(bytes), "");
  if (!sheet.error.empty()) {
    std::cerr << sheet.error << "\n";
    return 1;
  }
  std::cout << giudizio::RowsJson(sheet.rows) << "\n";
  return 0;
}
