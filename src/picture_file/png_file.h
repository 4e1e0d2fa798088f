// PNG files of the screens: a picture of present/picture.h (the graphics
// screen as it shows, colour 0 in its display colour, or the text screen
// through the font), or any indexes with their colours, as 8-bit indexed
// PNGs through libspng. libspng is loaded the first time a picture is
// encoded (loader/native_library.h), so that a run that writes none never
// maps it.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/graphics_screen.h"
#include "present/picture.h"

namespace giudizio {

// Thrown when libspng cannot be loaded; what() is the Italian message naming
// the package to install.
struct PngUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An 8-bit indexed PNG of width × height colour indexes 0 to 15 with the
// given sixteen colours. The file's bytes. Throws PngUnavailable, or
// std::runtime_error when libspng fails.
std::string EncodePng(const std::vector<std::uint8_t>& indexes, int width, int height,
                      const std::array<Rgb, 16>& palette);

// The 640 × 350 picture with its colours.
std::string EncodePng(const Picture& picture);

// The size of the picture to share (the command line's --format png): twice
// the picture at the PC's 4:3 shape, whole target pixels for every picture
// pixel across (FitPicture's 1280 × 960).
inline constexpr int kSharedPictureWidth = 2 * kPictureWidth;
inline constexpr int kSharedPictureHeight = kSharedPictureWidth * 3 / 4;

// The picture at that size as a PNG.
std::string EncodeSharedPng(const Picture& picture);

// Writes the bytes to path; false (and errno set) when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace giudizio
