// libzip through dlopen (zip_library.h).
#include "batch_native/zip_library.h"

#include "loader/native_library.h"

namespace giudizio {

const ZipLibrary* LoadZipLibrary(std::string& error) {
  return LoadNativeTable<ZipLibrary>(
      "libzip.so.4", "libzip4", "leggere un foglio di calcolo",
      [](ZipLibrary& library, void* handle, const char* soname, std::string& why) {
#define GIUDIZIO_ZIP_LOAD(name) \
  library.name = reinterpret_cast<decltype(&::name)>(NativeFunction(handle, soname, #name, why));
        GIUDIZIO_ZIP_FUNCTIONS(GIUDIZIO_ZIP_LOAD)
#undef GIUDIZIO_ZIP_LOAD
      },
      error);
}

}  // namespace giudizio
