// The CSV state machine.
#include "batch/csv_reader.h"

#include <array>

namespace giudizio {

char DetectSeparator(std::string_view text) {
  constexpr std::array<char, 3> kCandidates = {';', '\t', ','};
  std::array<std::size_t, 3> counts{};
  bool quoted = false, seen_text = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') {
      if (seen_text) break;
      continue;
    }
    if (c != ' ') seen_text = true;
    for (std::size_t i = 0; i < kCandidates.size(); ++i)
      if (c == kCandidates[i]) ++counts[i];
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < kCandidates.size(); ++i)
    if (counts[i] > counts[best]) best = i;
  return kCandidates[best];
}

std::vector<CsvRecord> ReadCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  std::size_t line = 1;
  std::size_t at = 0;
  const std::size_t size = text.size();
  // A line end is LF, CRLF or a CR alone; returns its length at `k`, or 0.
  auto line_end = [&](std::size_t k) -> std::size_t {
    if (text[k] == '\n') return 1;
    if (text[k] == '\r') return k + 1 < size && text[k + 1] == '\n' ? 2 : 1;
    return 0;
  };
  while (at < size) {
    CsvRecord record;
    record.line = line;
    std::string field;
    for (;;) {
      // One field, starting at `at`.
      field.clear();
      if (at < size && text[at] == '"') {
        const std::size_t opened_on = line;
        ++at;
        bool closed = false;
        while (at < size) {
          const char c = text[at];
          if (c == '"') {
            if (at + 1 < size && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            closed = true;
            break;
          }
          if (const std::size_t end = line_end(at); end != 0) {
            field.append(text.substr(at, end));
            at += end;
            ++line;
            continue;
          }
          field += c;
          ++at;
        }
        if (!closed) {
          record.problem = "le virgolette aperte alla riga " + std::to_string(opened_on) + " non sono mai chiuse.";
          record.fields.push_back(field);
          records.push_back(std::move(record));
          return records;
        }
        // After the closing quote only a separator or the line's end may come.
        if (at < size && text[at] != separator && line_end(at) == 0 && record.problem.empty())
          record.problem = "dopo le virgolette che chiudono un campo ci dev'essere il separatore.";
        while (at < size && text[at] != separator && line_end(at) == 0) field += text[at++];
      } else {
        while (at < size && text[at] != separator && line_end(at) == 0) field += text[at++];
      }
      record.fields.push_back(field);
      if (at < size && text[at] == separator) {
        ++at;
        continue;
      }
      break;
    }
    if (at < size) {
      at += line_end(at);
      ++line;
    }
    bool empty = true;
    for (const std::string& f : record.fields)
      if (f.find_first_not_of(" \t") != std::string::npos) empty = false;
    if (!empty || !record.problem.empty()) records.push_back(std::move(record));
  }
  return records;
}

}  // namespace giudizio
