// libxlsxwriter through dlopen (xlsx_library.h).
#include "batch_native/xlsx_library.h"

#include "batch_native/native_library.h"

namespace giudizio {

const XlsxLibrary* LoadXlsxLibrary(std::string& error) {
  static constexpr const char* kSoname = "libxlsxwriter.so.4";
  static XlsxLibrary library;
  static const std::string failure = [] {
    std::string why;
    void* handle = OpenNativeLibrary(kSoname, "libxlsxwriter4", "scrivere un foglio di calcolo", why);
    if (handle == nullptr) return why;
#define GIUDIZIO_XLSX_LOAD(name) \
  library.name = reinterpret_cast<decltype(&::name)>(NativeFunction(handle, kSoname, #name, why));
    GIUDIZIO_XLSX_FUNCTIONS(GIUDIZIO_XLSX_LOAD)
#undef GIUDIZIO_XLSX_LOAD
    return why;
  }();
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  return &library;
}

}  // namespace giudizio
