// JSON strings and rows.
#include "batch/json_text.h"

#include <array>
#include <cstddef>

namespace giudizio {

// Writes strings and roster rows as JSON, appending to one growing string. JsonString copies runs
// of plain bytes whole and stops only at a byte that needs an escape; RowsJson calls it for each
// cell.
void JsonString(std::string_view utf8, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  // The bytes a JSON string holds as they are: all but the quote, the
  // backslash and the control characters.
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 256; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
  }();
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    const auto c = static_cast<unsigned char>(utf8[k]);
    if (kPlain[c]) continue;
    // Flush the plain bytes since the last escape, then start the next run after this byte: for
    // a"b the a goes out, run becomes 2, and the b follows after the loop.
    out.append(utf8.data() + run, k - run);
    run = k + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(utf8.data() + run, utf8.size() - run);
  out += '"';
}

std::string RowsJson(const std::vector<RosterRow>& rows) {
  std::string json = "[";
  for (const RosterRow& row : rows) {
    if (json.size() > 1) json += ",\n";
    json += '[' + std::to_string(row.line);
    for (const std::string& cell : row.cells) {
      json += ',';
      JsonString(cell, json);
    }
    json += ']';
  }
  return json + "]";
}

}  // namespace giudizio
