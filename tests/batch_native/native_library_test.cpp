// The messages of a class-mode library that cannot be loaded.
#include "batch_native/native_library.h"

#include <gtest/gtest.h>

#include <string>

#include "batch_native/isal_library.h"
#include "batch_native/zip_library.h"

namespace giudizio {
namespace {

TEST(NativeLibrary, AMissingLibraryNamesItselfWhatNeedsItAndItsPackage) {
  std::string error;
  EXPECT_EQ(OpenNativeLibrary("libgiudizio-assente.so.9", "libgiudizio-assente9", "leggere un foglio di calcolo",
                              error),
            nullptr);
  EXPECT_EQ(error.rfind("manca la libreria libgiudizio-assente.so.9, che serve per leggere un foglio di calcolo (", 0),
            0u)
      << error;
  EXPECT_NE(error.find("): installa il pacchetto libgiudizio-assente9."), std::string::npos) << error;
}

TEST(NativeLibrary, AMissingFunctionIsToldOnceTheFirstTime) {
  std::string error;
  void* c = OpenNativeLibrary("libc.so.6", "libc6", "nulla", error);
  ASSERT_NE(c, nullptr) << error;
  EXPECT_NE(NativeFunction(c, "libc.so.6", "strlen", error), nullptr);
  EXPECT_EQ(error, "");
  EXPECT_EQ(NativeFunction(c, "libc.so.6", "giudizio_assente", error), nullptr);
  EXPECT_EQ(NativeFunction(c, "libc.so.6", "giudizio_assente_due", error), nullptr);
  EXPECT_EQ(error, "la libreria libc.so.6 non ha la funzione giudizio_assente: reinstalla il suo pacchetto.");
}

TEST(NativeLibrary, TheClassModesLibrariesLoadWithEveryFunction) {
  std::string error;
  const ZipLibrary* zip = LoadZipLibrary(error);
  ASSERT_NE(zip, nullptr) << error;
#define GIUDIZIO_EXPECT_LOADED(name) EXPECT_NE(zip->name, nullptr) << #name;
  GIUDIZIO_ZIP_FUNCTIONS(GIUDIZIO_EXPECT_LOADED)
#undef GIUDIZIO_EXPECT_LOADED
  const IsalLibrary* isal = LoadIsalLibrary(error);
  ASSERT_NE(isal, nullptr) << error;
#define GIUDIZIO_EXPECT_LOADED(name) EXPECT_NE(isal->name, nullptr) << #name;
  GIUDIZIO_ISAL_FUNCTIONS(GIUDIZIO_EXPECT_LOADED)
#undef GIUDIZIO_EXPECT_LOADED
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace giudizio
