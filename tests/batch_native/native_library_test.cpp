// The class mode's native libraries load with every function they are asked for.
#include <gtest/gtest.h>

#include <string>

#include "batch_native/isal_library.h"
#include "batch_native/zip_library.h"

namespace giudizio {
namespace {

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
