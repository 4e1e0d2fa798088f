// Byte-order marks, UTF-16, and the choice between UTF-8 and Windows-1252.
#include "batch/roster_text.h"

#include <array>
#include <cstdio>

#include "console/utf8.h"

namespace giudizio {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The UTF-8 form of a UTF-16 roster is held beside its bytes, so it is kept
// to this size (a class is a few kilobytes).
constexpr std::size_t kUtf16MaxUtf8Bytes = 16u << 20;

// A bad byte is kept for each line up to this many (a roster has at most
// that many pupils; the reading stops there).
constexpr std::size_t kMaxBadBytes = 100001;

// Windows-1252's codes 128 to 159; the five it leaves undefined keep their
// C1 control, which no value takes.
constexpr std::array<char32_t, 32> kWindows1252High = {
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178',
};

char32_t Windows1252(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  return kWindows1252High[byte - 0x80];
}

// The code units of UTF-16 text, in either byte order, as UTF-8; a lone
// surrogate or an odd last byte becomes U+FFFD, which no value takes.
// The sink returns false to stop.
template <typename Sink>
void DecodeUtf16(std::string_view bytes, bool big_endian, Sink&& sink) {
  auto unit = [&](std::size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t k = 0;
  for (; k + 1 < bytes.size(); k += 2) {
    const char32_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 3 < bytes.size()) {
      const char32_t low = unit(k + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        if (!sink(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00))) return;
        k += 2;
        continue;
      }
    }
    if (!sink(u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : u)) return;
  }
  if (k < bytes.size()) sink(0xFFFD);
}

std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

}  // namespace

UnmarkedUnicode GuessUnmarkedUnicode(std::string_view bytes) {
  const std::string_view start = bytes.substr(0, 1024);
  std::size_t quads = 0, utf32 = 0;
  for (std::size_t k = 0; k + 3 < start.size(); k += 4) {
    ++quads;
    const bool little = start[k] != 0 && start[k + 1] == 0 && start[k + 2] == 0 && start[k + 3] == 0;
    const bool big = start[k] == 0 && start[k + 1] == 0 && start[k + 2] == 0 && start[k + 3] != 0;
    utf32 += little || big ? 1 : 0;
  }
  if (quads >= 2 && utf32 * 10 >= quads * 9) return UnmarkedUnicode::kUtf32;
  std::size_t pairs = 0, little = 0, big = 0;
  for (std::size_t k = 0; k + 1 < start.size(); k += 2) {
    ++pairs;
    little += start[k] != 0 && start[k + 1] == 0 ? 1 : 0;
    big += start[k] == 0 && start[k + 1] != 0 ? 1 : 0;
  }
  if (pairs >= 2 && little * 10 >= pairs * 9) return UnmarkedUnicode::kUtf16Le;
  if (pairs >= 2 && big * 10 >= pairs * 9) return UnmarkedUnicode::kUtf16Be;
  return UnmarkedUnicode::kNone;
}

RosterText::RosterText(std::string_view bytes) {
  bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
  if (little || big) {
    bytes.remove_prefix(2);
  } else if (bytes.find('\0') != std::string_view::npos) {
    const UnmarkedUnicode unmarked = GuessUnmarkedUnicode(bytes);
    little = unmarked == UnmarkedUnicode::kUtf16Le;
    big = unmarked == UnmarkedUnicode::kUtf16Be;
  }
  if (little || big) {
    std::size_t length = 0;
    DecodeUtf16(bytes, big, [&](char32_t c) {
      length += Utf8Length(c);
      return length <= kUtf16MaxUtf8Bytes;
    });
    if (length > kUtf16MaxUtf8Bytes) {
      error_ = "il file in UTF-16 è troppo grande per un elenco di classe.";
      return;
    }
    converted_.reserve(length);
    DecodeUtf16(bytes, big, [&](char32_t c) {
      AppendUtf8(converted_, c);
      return true;
    });
    utf16_ = true;
    return;
  }
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  view_ = bytes;
  // Count the sequences that are UTF-8 beyond ASCII and the bytes that are
  // not: a Windows-1252 file has its accented letters as single bytes, which
  // are never valid UTF-8, and almost never a valid sequence; a UTF-8 file
  // with a stray byte has many more good sequences than bad bytes.
  std::size_t good = 0, bad = 0, line = 1, column = 1, last_bad_line = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      if (byte == '\n' || (byte == '\r' && (at + 1 >= bytes.size() || bytes[at + 1] != '\n'))) {
        ++line;
        column = 0;
      }
      ++at;
      ++column;
      continue;
    }
    const Utf8Step step = DecodeUtf8(bytes.substr(at));
    if (step.code_point) {
      ++good;
      at += step.used;
    } else {
      ++bad;
      if (line != last_bad_line && bad_bytes_.size() < kMaxBadBytes) bad_bytes_.push_back({line, column, byte});
      last_bad_line = line;
      ++at;
    }
    ++column;
  }
  if (bad > good) {
    encoding_ = TextEncoding::kWindows1252;
    bad_bytes_.clear();
  }
}

std::string FieldText(std::string_view field, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return std::string(field);
  std::string utf8;
  utf8.reserve(field.size() + field.size() / 8);
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      AppendUtf8(utf8, Windows1252(byte));
    }
  }
  return utf8;
}

std::string DescribeBadByte(unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  std::string text = std::string("il byte ") + hex;
  const char32_t c = Windows1252(byte);
  if (c >= 0xA0) {
    std::string shown;
    AppendUtf8(shown, c);
    text += " (in Windows-1252 sarebbe «" + shown + "»)";
  }
  return text;
}

}  // namespace giudizio
