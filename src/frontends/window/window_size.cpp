// The window's first size.
#include "frontends/window/window_size.h"

#include <algorithm>

namespace giudizio {
namespace {

WindowSize Shape(PixelAspect aspect) {
  return {kPictureWidth, aspect == PixelAspect::kPc43 ? kPictureWidth * 3 / 4 : kPictureHeight};
}

}  // namespace

WindowSize ChooseWindowSize(int usable_width, int usable_height, PixelAspect aspect) {
  const WindowSize shape = Shape(aspect);
  const int height = std::max(usable_height - kWindowFrameRoom, 1);
  const int width = std::max(usable_width, 1);
  const int multiple = std::min({2, width / shape.width, height / shape.height});
  if (multiple >= 1) return {shape.width * multiple, shape.height * multiple};
  // A screen smaller than the picture: the largest size of its shape.
  const PicturePlacement fit = FitPicture(width, height, aspect);
  const WindowSize least = MinimumWindowSize(aspect);
  return {std::max(fit.width, least.width), std::max(fit.height, least.height)};
}

WindowSize MinimumWindowSize(PixelAspect aspect) {
  const WindowSize shape = Shape(aspect);
  return {shape.width / 2, shape.height / 2};
}

}  // namespace giudizio
