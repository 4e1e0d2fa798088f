// Letters through utf8proc's tables.
#include "console/letters.h"

#include <utf8proc.h>

namespace giudizio {

namespace {

utf8proc_category_t Category(char32_t ch) { return utf8proc_category(static_cast<utf8proc_int32_t>(ch)); }

}  // namespace

bool IsLetter(char32_t ch) {
  const utf8proc_category_t category = Category(ch);
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsCombiningMark(char32_t ch) {
  const utf8proc_category_t category = Category(ch);
  return category >= UTF8PROC_CATEGORY_MN && category <= UTF8PROC_CATEGORY_ME;
}

bool IsCapitalLetter(char32_t ch) {
  const utf8proc_category_t category = Category(ch);
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT;
}

char32_t SmallLetter(char32_t ch) { return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(ch))); }

char32_t WordStartLetter(char32_t ch) {
  return static_cast<char32_t>(utf8proc_totitle(static_cast<utf8proc_int32_t>(ch)));
}

}  // namespace giudizio
