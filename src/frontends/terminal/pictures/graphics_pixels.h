// Exact pixels of the graphics screen for terminals that can show them:
// sixel (the sixteen colours as its fixed palette) and the
// kitty graphics protocol (zlib-compressed RGB). The encoders are pure
// (framebuffer in, escape-sequence bytes out); which of them a terminal
// shows is one of its features (terminal_features.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/graphics_screen.h"
#include "frontends/terminal/start/terminal_features.h"
#include "frontends/terminal/terminal_interfaces.h"

namespace giudizio {

// A sixel image of the screen's picture scaled to width × height, with the
// display colours it uses (colour 0 as it shows) as its palette, exactly
// that size: the rows of its last band below the picture are left as the
// terminal has them (transparent background), not painted. Only the DCS
// sequence: the caller places the cursor.
std::string EncodeSixel(const GraphicsScreen& screen, int width, int height);

// A kitty graphics image of the screen (640 × 350 RGB, zlib-compressed,
// base64 in chunks of 4096 bytes), placed over columns × rows cells from the
// cursor without moving it, replacing the image of the same id.
std::string EncodeKitty(const GraphicsScreen& screen, int image_id, int columns = 80, int rows = 25);
// Deletes the image of that id and frees its data.
std::string KittyDelete(int image_id);

// The cell area of the terminal on out_fd in pixels: 80 × 25 cells of the
// size the terminal told (CSI 16 t), else of the size TIOCGWINSZ gives, else
// 640 × 350.
struct PixelArea {
  int width = 0;
  int height = 0;
};
PixelArea CellAreaPixels(int out_fd, int told_cell_width, int told_cell_height);

// A pixel output for the terminal front-end, or nullptr for symbols, with
// the cell size the terminal told (0 × 0: none told).
std::unique_ptr<PixelOutput> MakePixelOutput(const TerminalFeatures& features);

}  // namespace giudizio
