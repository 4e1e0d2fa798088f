// Exact pixels of the graphics screen for terminals that can show them:
// sixel (the sixteen colours as its fixed palette) and the
// kitty graphics protocol (zlib-compressed RGB). The encoders are pure
// (framebuffer in, escape-sequence bytes out); the detection asks the
// terminal once, before curses takes it, and reads the answers with a short
// timeout. Inside tmux or screen, or when asked, the title stays in symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/graphics_screen.h"
#include "frontends/terminal/terminal_front_end.h"

namespace giudizio {

enum class PixelProtocol { kSymbols, kSixel, kKitty };

// The queries sent at start: a kitty graphics query, the size of a cell in
// pixels (CSI 16 t), kitty's keyboard protocol (CSI ? u), the terminal's name
// and version (XTVERSION, CSI > 0 q), and the primary
// device attributes, which every terminal answers last, so that their answer
// ends the wait.
inline constexpr std::string_view kPixelQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[?u"
    "\x1b[>0q"
    "\x1b[c";

struct TerminalReplies {
  bool kitty_graphics = false;  // the kitty query was answered OK
  bool sixel = false;           // a 4 among the device attributes
  int cell_width_px = 0;        // from CSI 16 t, 0 when not told
  int cell_height_px = 0;
  bool attributes_seen = false;  // the device attributes arrived: nothing more will
  bool key_reports = false;      // kitty's keyboard protocol answered (CSI ? flags u)
  std::string version = {};      // XTVERSION's answer (DCS > | name ST), empty without one
};

// Reads the answers out of what the terminal sent (other bytes are skipped).
TerminalReplies ParseTerminalReplies(std::string_view bytes);

// The graphics setting from the environment: GIUDIZIO_GRAPHICS, or where it
// is unset the older GIUDIZIO_GRAFICA, with the Italian values "simboli",
// "blocchi" and "sestanti" read as "symbols", "blocks" and "sextants"; any
// other value as it is, and
// nullptr when neither is set.
const char* GraphicsSetting(const char* graphics, const char* grafica);

// What the settings alone decide: symbols when the option --symbols is given,
// when the graphics setting is "symbols", "blocks" or "sextants", or inside tmux or screen
// (their redraws wipe passed-through images); a protocol when the setting
// names it ("sixel", "kitty"); otherwise nothing yet (the terminal is asked).
// Any other value, "auto" included, asks the terminal.
struct PixelSettings {
  bool symbols_option = false;
  const char* graphics = nullptr;  // GraphicsSetting
  const char* tmux = nullptr;     // TMUX
  const char* term = nullptr;     // TERM
};
enum class PixelDecision { kSymbols, kSixel, kKitty, kAsk };
PixelDecision DecideFromSettings(const PixelSettings& settings);

// The protocol the answers allow: kitty first, then sixel, else symbols.
PixelProtocol ProtocolFromReplies(const TerminalReplies& replies);

// Writes kPixelQueries to out_fd and reads the answers from in_fd (a
// terminal, switched to non-canonical input for the time) for up to
// timeout_ms. Returns what arrived; nothing when in_fd is no terminal.
TerminalReplies QueryTerminal(int in_fd, int out_fd, int timeout_ms);

// The whole choice, from the settings and the terminal on standard input
// and output, with the cell size the terminal told (0 when it did not). Call
// it before the terminal front-end is made. Every terminal answers the
// device attributes, which end the wait; the timeout is for one that has
// not finished starting (kitty with software rendering took over 200 ms).
// Outside tmux and screen the terminal is asked even when the settings
// decide the protocol, for its keyboard (key_reports).
struct PixelChoice {
  PixelProtocol protocol = PixelProtocol::kSymbols;
  int cell_width_px = 0;
  int cell_height_px = 0;
  bool key_reports = false;
  std::string version = {};  // XTVERSION's answer, where the terminal was asked
};
PixelChoice ChoosePixelProtocol(const PixelSettings& settings, int timeout_ms = 1000);

// A sixel image of the screen's picture scaled to width × height, with the
// sixteen display colours (colour 0 as it shows) as its palette, exactly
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
std::unique_ptr<PixelOutput> MakePixelOutput(const PixelChoice& choice);

}  // namespace giudizio
