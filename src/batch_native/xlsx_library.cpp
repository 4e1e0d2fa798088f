// libxlsxwriter through dlopen (xlsx_library.h).
#include "batch_native/xlsx_library.h"

#include "batch_native/native_library.h"

namespace giudizio {

const XlsxLibrary* LoadXlsxLibrary(std::string& error) {
  return LoadNativeTable<XlsxLibrary>(
      "libxlsxwriter.so.4", "libxlsxwriter4", "scrivere un foglio di calcolo",
      [](XlsxLibrary& library, void* handle, const char* soname, std::string& why) {
// Each name in the list becomes one assignment: for workbook_close, library.workbook_close takes
// the address NativeFunction finds under "workbook_close", cast to the type the header declares,
// so the two cannot drift apart.
#define GIUDIZIO_XLSX_LOAD(name) \
  library.name = reinterpret_cast<decltype(&::name)>(NativeFunction(handle, soname, #name, why));
        GIUDIZIO_XLSX_FUNCTIONS(GIUDIZIO_XLSX_LOAD)
#undef GIUDIZIO_XLSX_LOAD
      },
      error);
}

}  // namespace giudizio
