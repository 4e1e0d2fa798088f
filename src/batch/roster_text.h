// The text of a roster file: which encoding its bytes are in (UTF-8 with or
// without a byte-order mark, UTF-16 with one, or Windows-1252 as older
// spreadsheets save CSV), and where a file that is UTF-8 holds a byte that
// is not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

enum class TextEncoding { kUtf8, kWindows1252 };

// A byte that breaks the UTF-8 of a file that is otherwise UTF-8.
struct BadByte {
  std::size_t line = 0;    // from 1, counting LF, CRLF and CR as the CSV reader does
  std::size_t column = 0;  // from 1, in characters
  unsigned char byte = 0;
};

class RosterText {
 public:
  // Reads the encoding of `bytes`, which must outlive the result.
  explicit RosterText(std::string_view bytes);

  // The text to split into records: the bytes without their byte-order
  // mark, or their UTF-8 form when they were UTF-16.
  std::string_view text() const { return utf16_ ? std::string_view(converted_) : view_; }
  TextEncoding encoding() const { return encoding_; }
  const std::vector<BadByte>& bad_bytes() const { return bad_bytes_; }
  // An Italian message when the text cannot be read at all (empty otherwise).
  const std::string& error() const { return error_; }

 private:
  std::string_view view_;
  std::string converted_;
  bool utf16_ = false;
  TextEncoding encoding_ = TextEncoding::kUtf8;
  std::vector<BadByte> bad_bytes_;
  std::string error_;
};

// Unicode text without a byte-order mark, told by where its NUL bytes fall
// (each ASCII character of UTF-16 has one NUL beside it, of UTF-32 three).
enum class UnmarkedUnicode { kNone, kUtf16Le, kUtf16Be, kUtf32 };
UnmarkedUnicode GuessUnmarkedUnicode(std::string_view bytes);

// A field of the text in UTF-8 (Windows-1252 converted).
std::string FieldText(std::string_view field, TextEncoding encoding);

// What a bad byte is, for the message: "il byte 0xE8 (in Windows-1252 «è»)".
std::string DescribeBadByte(unsigned char byte);

}  // namespace giudizio
