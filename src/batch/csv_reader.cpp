// The CSV state machine.
#include "batch/csv_reader.h"

#include <array>

namespace giudizio {

char DetectSeparator(std::string_view text) {
  // A first line longer than this is no header nor a pupil; its start decides.
  text = text.substr(0, std::size_t{1} << 16);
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

// A line end is LF, CRLF or a CR alone; returns its length at `k`, or 0.
std::size_t CsvReader::LineEnd(std::size_t k) const {
  if (text_[k] == '\n') return 1;
  if (text_[k] == '\r') return k + 1 < text_.size() && text_[k + 1] == '\n' ? 2 : 1;
  return 0;
}

namespace {

// 1000000 as Italians write it: 1.000.000.
std::string CountText(std::size_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ".");
  return digits;
}

}  // namespace

// The rest of a record with more fields than any roster has: only counted,
// up to the line end outside quotes, in one quick pass.
std::size_t CsvReader::SkipFields(std::size_t at) {
  const std::string_view text = text_;
  bool quoted = false;
  ++fields_seen_;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == separator_) {
      fields_seen_ += quoted ? 0 : 1;
    } else if (c == '\n' || c == '\r') {
      if (!quoted) return at;
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
      ++line_;
    }
  }
  return at;
}

bool CsvReader::Next(CsvRecord& record) {
  while (!ended_ && at_ < text_.size()) {
    if (ReadRecord(record)) return true;
  }
  return false;
}

// One record from `at_`; false when it is only empty fields.
bool CsvReader::ReadRecord(CsvRecord& record) {
  const std::string_view text = text_;
  const std::size_t size = text.size();
  std::size_t at = at_;
  record.line = line_;
  record.fields.clear();
  record.problem.clear();
  fields_seen_ = 0;
  bool empty = true;
  std::string field;
  auto keep = [&] {
    ++fields_seen_;
    if (empty)
      for (const char c : field)
        if (c != ' ' && c != '\t') empty = false;
    if (record.fields.size() < kMaxFields) record.fields.push_back(field);
  };
  // A field keeps at most kMaxFieldBytes; a longer one makes the record bad.
  auto add = [&](std::string_view bytes) {
    if (field.size() + bytes.size() <= kMaxFieldBytes) {
      field.append(bytes);
    } else if (record.problem.empty()) {
      record.problem = "un campo è più lungo di " + std::to_string(kMaxFieldBytes / 1024) +
                       " KiB: non è la riga di un elenco di classe.";
    }
  };
  auto plain_end = [&](std::size_t k) {
    while (k < size) {
      const char c = text[k];
      if (c == separator_ || c == '\n' || c == '\r') break;
      ++k;
    }
    return k;
  };
  for (;;) {
    // One field, starting at `at`.
    field.clear();
    if (at < size && text[at] == '"') {
      const std::size_t opened_on = line_;
      ++at;
      bool closed = false;
      while (at < size) {
        const char c = text[at];
        if (c == '"') {
          if (at + 1 < size && text[at + 1] == '"') {
            add("\"");
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        if (const std::size_t end = LineEnd(at); end != 0) {
          add(text.substr(at, end));
          at += end;
          ++line_;
          continue;
        }
        // The run up to the next quote or line end at once.
        std::size_t run = at + 1;
        while (run < size && text[run] != '"' && text[run] != '\n' && text[run] != '\r') ++run;
        add(text.substr(at, run - at));
        at = run;
      }
      if (!closed) {
        record.problem = "le virgolette aperte alla riga " + std::to_string(opened_on) + " non sono mai chiuse.";
        keep();
        at_ = size;
        ended_ = true;
        return true;
      }
      // After the closing quote only a separator or the line's end may come.
      if (at < size && text[at] != separator_ && LineEnd(at) == 0 && record.problem.empty())
        record.problem = "dopo le virgolette che chiudono un campo ci dev'essere il separatore.";
      const std::size_t start = at;
      at = plain_end(at);
      add(text.substr(start, at - start));
    } else {
      const std::size_t start = at;
      at = plain_end(at);
      add(text.substr(start, at - start));
    }
    keep();
    if (at < size && text[at] == separator_) {
      ++at;
      if (fields_seen_ == kMaxFields) {
        at = SkipFields(at);
        record.problem = "la riga ha " + CountText(fields_seen_) + " campi: non è la riga di un elenco di classe.";
        break;
      }
      continue;
    }
    break;
  }
  if (at < size) {
    at += LineEnd(at);
    ++line_;
  }
  at_ = at;
  return !empty || !record.problem.empty();
}

std::vector<CsvRecord> ReadCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvReader reader(text, separator);
  CsvRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

}  // namespace giudizio
