// Intel's ISA-L (igzip), loaded when a spreadsheet is written
// (native_library.h). The header gives the types; the functions are reached
// through the table.
#pragma once

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <string>

namespace giudizio {

#define GIUDIZIO_ISAL_FUNCTIONS(X) X(crc32_gzip_refl) X(isal_deflate) X(isal_deflate_init)

// The functions the spreadsheet's deflate calls, each named as in ISA-L.
struct IsalLibrary {
#define GIUDIZIO_ISAL_POINTER(name) decltype(&::name) name = nullptr;
  GIUDIZIO_ISAL_FUNCTIONS(GIUDIZIO_ISAL_POINTER)
#undef GIUDIZIO_ISAL_POINTER
};

// Loads ISA-L once and returns its functions, or nullptr with the Italian
// reason in `error`.
const IsalLibrary* LoadIsalLibrary(std::string& error);

}  // namespace giudizio
