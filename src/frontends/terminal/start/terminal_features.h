// What the terminal is and what it can do, worked out once at start from the
// environment and the terminal's replies, by one pure function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "present/symbol_converter.h"
#include "frontends/terminal/output/terminal_style.h"
#include "frontends/terminal/start/terminal_table.h"

namespace giudizio {

// The locale's character set: UTF-8, ASCII (the C locale) or another 8-bit set.
enum class Codeset { kUtf8, kAscii, kEightBit };

// What GIUDIZIO_CHARSET asks for: "utf-8" (or "utf8", any case) UTF-8
// whatever the locale says, "ascii" ASCII and the terminal's line pieces,
// anything else (or nothing) what the locale and the terminal tell.
enum class Charset { kAsk, kUtf8, kAscii };
Charset CharsetFromSetting(const char* setting);

// The graphics setting: GIUDIZIO_GRAPHICS, or where it is unset
// GIUDIZIO_GRAFICA, with the Italian values "simboli", "blocchi" and
// "sestanti" read as "symbols", "blocks" and "sextants"; any other value as
// it is, and nullptr when neither is set.
const char* GraphicsSetting(const char* graphics, const char* grafica);

// What the program knows of its terminal before asking it: the command
// line, the environment, the locale. Empty strings for unset variables.
struct TerminalEnvironment {
  bool ascii_option = false;    // --ascii: stand-ins and line pieces only
  bool symbols_option = false;  // --symbols: no pixels
  std::optional<std::string> graphics;  // as GraphicsSetting reads it
  Charset charset = Charset::kAsk;      // GIUDIZIO_CHARSET
  std::string term;
  std::string term_program;
  std::string vte_version;       // 6800 for VTE 0.68
  std::string wt_session;        // set in Windows Terminal
  std::string kitty_window_id;   // set in kitty
  std::string xterm_version;     // set in xterm: "XTerm(379)"
  std::string konsole_version;   // set in konsole
  std::string alacritty_window;  // ALACRITTY_WINDOW_ID, set in alacritty
  std::string tmux;
  std::string sty;  // set in GNU screen
  std::string colorterm;
  Codeset codeset = Codeset::kUtf8;
  bool utf8_locale_available = true;  // the C.UTF-8 locale exists
  // What TERM's terminfo description says: its colours, 24-bit colour (the
  // RGB flag, or tmux's Tc), its line-drawing set (acsc).
  int described_colours = 256;
  bool described_true_colour = false;
  std::string acsc;
};

// The questions asked at start, and how their answers end: the UTF-8 probe
// (a two-byte character written at the line's start and the cursor's column
// asked), a kitty graphics query, the size of a cell in pixels (CSI 16 t),
// kitty's keyboard protocol (CSI ? u), the terminal's name and version
// (XTVERSION, CSI > 0 q), and last the primary device attributes, which every
// terminal answers, so that their answer ends the wait.
inline constexpr std::string_view kUtf8Probe = "\r\xC3\xA9\x1b[6n";
inline constexpr std::string_view kPixelQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[?u"
    "\x1b[>0q";
inline constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";

// How long the start waits for the answers at most: a terminal that has not
// finished starting may take a while (kitty with software rendering took
// over 200 ms), one that answers nothing (tmux passing nothing on) must not
// hold the start for long.
inline constexpr int kStartWaitMs = 400;
// Inside tmux or screen the question for the terminal they run in goes
// again this often while no answer has come: tmux passes it on only once its
// client is attached, which may be a little after the program started.
inline constexpr int kOuterQuestionAgainMs = 100;

// The terminal's replies, read out of what it sent (other bytes are skipped).
struct TerminalReplies {
  bool kitty_graphics = false;  // the kitty query was answered OK
  bool sixel = false;           // a 4 among the device attributes
  int cell_width_px = 0;        // from CSI 16 t, 0 when not told
  int cell_height_px = 0;
  bool attributes_seen = false;  // the device attributes arrived: nothing more will
  bool key_reports = false;      // kitty's keyboard protocol answered (CSI ? flags u)
  std::string version;           // XTVERSION's answer (DCS > | name ST), empty without one
  std::optional<bool> utf8;      // the UTF-8 probe's cursor report: column 2 (one character) or not
};
TerminalReplies ParseTerminalReplies(std::string_view bytes);

// The whole question for the start, or empty when nothing needs asking:
// written on the alternate screen and erased, so that a terminal that does
// not understand part of it shows none of it on the user's screen. Inside
// tmux or screen, which answer for themselves, the terminal they run in is
// asked instead (OuterQuestion), and its device attributes end the wait.
std::string StartQuestion(const TerminalEnvironment& environment);

// Inside tmux or screen, where the title's symbols are not fixed by a
// setting: XTVERSION and the device attributes of the terminal they run in,
// through the multiplexer's passthrough, which hands the answers back: tmux
// only where allow-passthrough is on (its Esc doubled inside), screen
// always. Empty elsewhere.
std::string OuterQuestion(const TerminalEnvironment& environment);

enum class PixelProtocol { kSymbols, kSixel, kKitty };

struct TerminalFeatures {
  // The characters: the glyph set, and whether the C.UTF-8 character type
  // must be taken because the terminal shows UTF-8 while the locale does not
  // say so (LANG=C in a UTF-8 terminal).
  GlyphSet glyphs = GlyphSet::kUnicode;
  bool switch_to_utf8_locale = false;
  // Bytes 0xA0 to 0xFF typed are Latin-1: the C locale in a terminal that
  // said it is not UTF-8.
  bool latin1_input = false;
  // The terminal it is (inside tmux or screen, the one they run in), as
  // far as its name or environment tell.
  KnownTerminal terminal;
  // The sixteen colours written as the PC's own 24-bit colours: where the
  // terminal's row says it draws them, or the terminal says so itself
  // (COLORTERM truecolor or 24bit, RGB or Tc in its description), and its
  // description has sixteen colours. Inside tmux or screen, which draw the
  // colours themselves, only where they say so.
  bool true_colour = false;
  // The line pieces as Unicode characters (the character type is UTF-8),
  // else from the terminal's line-drawing set (acsc).
  bool unicode_pieces = true;
  PixelProtocol pixels = PixelProtocol::kSymbols;
  // The graphics screen's symbols where it is drawn as text.
  SymbolSet symbol_set = SymbolSet::kBlocks;
  int cell_width_px = 0;  // as the terminal told, 0 when it did not
  int cell_height_px = 0;
  // kitty's keyboard protocol: its unambiguous key reports are switched on
  // while the program runs (Esc without a wait).
  bool key_reports = false;
  bool inside_multiplexer = false;  // tmux or screen
  // The terminal repeats any character it has written (REP, CSI n b): its
  // row says so, outside tmux and screen.
  bool repeats_characters = false;
  // The terminal's own name (XTVERSION), or inside tmux or screen that of
  // the terminal they run in where it answered; empty when unknown.
  std::string name;
};

TerminalFeatures FeaturesOf(const TerminalEnvironment& environment, const TerminalReplies& replies);

}  // namespace giudizio
