// ISA-L through dlopen (isal_library.h).
#include "batch_native/isal_library.h"

#include "loader/native_library.h"

namespace giudizio {

// Opens the library and fills the table by name, the macro expanding once per entry of
// GIUDIZIO_ISAL_FUNCTIONS, so that a function added to that list is also looked up here.
const IsalLibrary* LoadIsalLibrary(std::string& error) {
  return LoadNativeTable<IsalLibrary>(
      "libisal.so.2", "libisal2", "scrivere un foglio di calcolo",
      [](IsalLibrary& library, void* handle, const char* soname, std::string& why) {
#define GIUDIZIO_ISAL_LOAD(name) \
  library.name = reinterpret_cast<decltype(&::name)>(NativeFunction(handle, soname, #name, why));
        GIUDIZIO_ISAL_FUNCTIONS(GIUDIZIO_ISAL_LOAD)
#undef GIUDIZIO_ISAL_LOAD
      },
      error);
}

}  // namespace giudizio
