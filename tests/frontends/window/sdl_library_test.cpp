// SDL2 loads through the loader with every function the window calls.
#include "frontends/window/sdl_library.h"

#include <gtest/gtest.h>

#include <string>

namespace giudizio {
namespace {

TEST(SdlLibrary, LoadsWithEveryFunction) {
  std::string error;
  const SdlLibrary* sdl = LoadSdl(error);
  ASSERT_NE(sdl, nullptr) << error;
#define GIUDIZIO_EXPECT_LOADED(name) EXPECT_NE(sdl->name, nullptr) << #name;
  GIUDIZIO_SDL_FUNCTIONS(GIUDIZIO_EXPECT_LOADED)
  GIUDIZIO_EXPECT_LOADED(SDL_GetWindowWMInfo)
#undef GIUDIZIO_EXPECT_LOADED
  EXPECT_EQ(error, "");
  EXPECT_EQ(LoadSdl(error), sdl);
}

}  // namespace
}  // namespace giudizio
