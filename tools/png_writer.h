// PNG pictures of the screens: a picture of present/picture.h (the graphics
// screen as it shows, colour 0 in its display colour, or the text screen
// through the font), or any indexes with their colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/graphics_screen.h"
#include "present/picture.h"

namespace giudizio {

// An 8-bit indexed PNG of width × height colour indexes 0 to 15 with the
// given sixteen colours. The file's bytes.
std::string EncodePng(const std::vector<std::uint8_t>& indexes, int width, int height,
                      const std::array<Rgb, 16>& palette);

// The 640 × 350 picture with its colours.
std::string EncodePng(const Picture& picture);

// Writes the bytes to path; false (and errno set) when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace giudizio
