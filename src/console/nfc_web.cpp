// NFC in the browser: the page's own String.prototype.normalize, which every
// browser has, in place of utf8proc.
#include <emscripten.h>

#include "console/nfc.h"
#include "console/utf8.h"

namespace {

// clang-format off
// The NFC form of `size` bytes at `utf8`, kept by the page for the copy
// below; returns its length in UTF-8 bytes.
EM_JS(int, NfcMeasure, (const char* utf8, int size), {
  Module.giudizioNfc = UTF8ToString(utf8, size).normalize('NFC');
  return lengthBytesUTF8(Module.giudizioNfc);
});
// Copies the text NfcMeasure kept into `out`, which holds `size` bytes and
// the terminating zero.
EM_JS(void, NfcCopy, (char* out, int size), {
  stringToUTF8(Module.giudizioNfc, out, size + 1);
  Module.giudizioNfc = undefined;
});
// clang-format on

}  // namespace

namespace giudizio {

std::string NormaliseNfc(std::string_view utf8) {
  // ASCII is composed already; text that is not UTF-8 (which the browser
  // would replace) and text holding a zero byte (where the browser's reading
  // stops) come back as they are.
  bool ascii = true;
  for (const char c : utf8) {
    if (c == '\0') return std::string(utf8);
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  if (ascii || !DecodeUtf8Text(utf8)) return std::string(utf8);
  const int size = NfcMeasure(utf8.data(), static_cast<int>(utf8.size()));
  std::string composed(static_cast<std::size_t>(size), '\0');
  NfcCopy(composed.data(), size);
  return composed;
}

}  // namespace giudizio
