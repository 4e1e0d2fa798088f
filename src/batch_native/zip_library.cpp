// libzip through dlopen (zip_library.h).
#include "batch_native/zip_library.h"

#include "batch_native/native_library.h"

namespace giudizio {

const ZipLibrary* LoadZipLibrary(std::string& error) {
  static constexpr const char* kSoname = "libzip.so.4";
  static ZipLibrary library;
  static const std::string failure = [] {
    std::string why;
    void* handle = OpenNativeLibrary(kSoname, "libzip4", "leggere un foglio di calcolo", why);
    if (handle == nullptr) return why;
#define GIUDIZIO_ZIP_LOAD(name) \
  library.name = reinterpret_cast<decltype(&::name)>(NativeFunction(handle, kSoname, #name, why));
    GIUDIZIO_ZIP_FUNCTIONS(GIUDIZIO_ZIP_LOAD)
#undef GIUDIZIO_ZIP_LOAD
    return why;
  }();
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  return &library;
}

}  // namespace giudizio
