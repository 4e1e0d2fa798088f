// The rows the command line reads from a spreadsheet, as JSON, for the
// browser tests to compare with the rows the page reads from the same file:
//   giudizio_sheet_rows FILE   ->   [[line, "cell", ...], ...]
// Exit status 1 with the reader's message when the file cannot be read.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "batch/file_kind.h"
#include "batch_native/spreadsheet_reader.h"

namespace {

void AppendJsonString(std::string& json, const std::string& utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  json += '"';
  for (const char c : utf8) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (code < 0x20) {
      json += "\\u00";
      json += kHex[code >> 4];
      json += kHex[code & 15];
    } else {
      json += c;
    }
  }
  json += '"';
}

}  // namespace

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
  std::string json = "[";
  for (const giudizio::RosterRow& row : sheet.rows) {
    if (json.size() > 1) json += ",\n";
    json += '[' + std::to_string(row.line);
    for (const std::string& cell : row.cells) {
      json += ',';
      AppendJsonString(json, cell);
    }
    json += ']';
  }
  std::cout << json << "]\n";
  return 0;
}
