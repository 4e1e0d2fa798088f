// The loader's messages, and functions taken from a library already loaded.
#include "loader/native_library.h"

#include <gtest/gtest.h>

#include <string>

namespace giudizio {
namespace {

TEST(NativeLibrary, AMissingLibraryNamesItselfWhatNeedsItAndItsPackage) {
  std::string error;
  EXPECT_EQ(OpenNativeLibrary("libgiudizio-assente.so.9", "libgiudizio-assente9", "leggere un foglio di calcolo",
                              error),
            nullptr);
  EXPECT_EQ(error,
            "manca la libreria libgiudizio-assente.so.9, che serve per leggere un foglio di calcolo: installa il "
            "pacchetto libgiudizio-assente9.");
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

struct Twice {
  int (*abs)(int) = nullptr;
};
int fills = 0;

TEST(NativeLibrary, ATableIsFilledOnceAndAFailureStays) {
  std::string error;
  const auto fill = [](Twice& table, void* handle, const char* soname, std::string& why) {
    ++fills;
    table.abs = reinterpret_cast<int (*)(int)>(NativeFunction(handle, soname, "abs", why));
  };
  const Twice* first = LoadNativeTable<Twice>("libc.so.6", "libc6", "nulla", fill, error);
  const Twice* second = LoadNativeTable<Twice>("libc.so.6", "libc6", "nulla", fill, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first, second);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(first->abs(-3), 3);
}

TEST(NativeLibrary, OnlyALoadedLibraryGivesItsFunctionsWithoutLoading) {
  EXPECT_NE(LoadedFunction("libc.so.6", "strlen"), nullptr);
  EXPECT_EQ(LoadedFunction("libc.so.6", "giudizio_assente"), nullptr);
  // This test links no SDL: the loader never maps it to answer.
  EXPECT_EQ(LoadedFunction("libSDL2-2.0.so.0", "SDL_Init"), nullptr);
  EXPECT_EQ(LoadedFunction("libgiudizio-assente.so.9", "f"), nullptr);
}

}  // namespace
}  // namespace giudizio
