// The window's first size on screens of several sizes.
#include "frontends/window/window_size.h"

#include <gtest/gtest.h>

namespace giudizio {
namespace {

TEST(WindowSize, FirstSize) {
  struct Case {
    int usable_width, usable_height;
    PixelAspect aspect;
    WindowSize want;
  };
  const Case cases[] = {
      // Twice the picture where it fits, the frame's room left free.
      {1920, 1080, PixelAspect::kPc43, {1280, 960}},
      {1920, 1080, PixelAspect::kSquare, {1280, 700}},
      {1280, 1008, PixelAspect::kPc43, {1280, 960}},
      // Never more than twice, however large the screen.
      {3840, 2160, PixelAspect::kPc43, {1280, 960}},
      // Once where twice does not fit.
      {1280, 1007, PixelAspect::kPc43, {640, 480}},
      {1280, 800, PixelAspect::kPc43, {640, 480}},
      {1366, 768, PixelAspect::kPc43, {640, 480}},
      {1280, 800, PixelAspect::kSquare, {1280, 700}},
      {1279, 800, PixelAspect::kSquare, {640, 350}},
      // A screen smaller than the picture: the picture's shape, fitted.
      {600, 500, PixelAspect::kPc43, {600, 450}},
      {800, 400, PixelAspect::kPc43, {469, 352}},
      // Not below half the picture.
      {200, 150, PixelAspect::kPc43, {320, 240}},
      {0, 0, PixelAspect::kSquare, {320, 175}},
  };
  for (const Case& c : cases) {
    const WindowSize got = ChooseWindowSize(c.usable_width, c.usable_height, c.aspect);
    EXPECT_EQ(got, c.want) << c.usable_width << " x " << c.usable_height << ": got " << got.width << " x "
                           << got.height;
  }
}

}  // namespace
}  // namespace giudizio
