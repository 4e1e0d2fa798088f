// PNG pictures of the screens: the graphics screen as it shows (colour 0 in
// its display colour), and through RenderTextScreen the text screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/graphics_screen.h"

namespace giudizio {

// An 8-bit indexed PNG of width × height colour indexes 0 to 15 with the
// given sixteen colours. The file's bytes.
std::string EncodePng(const std::vector<std::uint8_t>& indexes, int width, int height,
                      const std::array<Rgb, 16>& palette);

// The graphics screen with the colours it shows.
std::string EncodePng(const GraphicsScreen& screen);

// Writes the bytes to path; false (and errno set) when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace giudizio
