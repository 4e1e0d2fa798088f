#include "frontends/terminal/start/terminal_features.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace giudizio {
namespace {

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<int> Numbers(std::string_view text) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 100000);
      any = true;
    } else {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

bool InsideMultiplexer(const TerminalEnvironment& e) {
  return !e.tmux.empty() || e.term.starts_with("tmux") || e.term.starts_with("screen");
}

// The graphics setting fixes the symbols.
bool SymbolsFixed(const TerminalEnvironment& e) { return e.graphics == "blocks" || e.graphics == "sextants"; }

// Whether the UTF-8 probe is needed: the locale does not say UTF-8 and no
// setting decides.
bool AsksUtf8(const TerminalEnvironment& e) { return e.codeset != Codeset::kUtf8 && e.charset == Charset::kAsk; }

struct GlyphChoice {
  GlyphSet glyphs;
  bool switch_locale;
};

GlyphChoice ChooseGlyphs(const TerminalEnvironment& e, std::optional<bool> utf8_reply) {
  if (e.charset == Charset::kAscii) return {GlyphSet::kAscii, false};
  if (e.codeset == Codeset::kUtf8) return {e.ascii_option ? GlyphSet::kAscii : GlyphSet::kUnicode, false};
  if ((e.charset == Charset::kUtf8 || utf8_reply.value_or(false)) && e.utf8_locale_available)
    return {e.ascii_option ? GlyphSet::kAscii : GlyphSet::kUnicode, true};
  // The C locale in a terminal that said it is not UTF-8: Latin-1, as its
  // keys come (xterm +u8 sends "ò" as the byte 0xF2).
  if (e.codeset == Codeset::kAscii)
    return {utf8_reply == false && !e.ascii_option ? GlyphSet::kLatin1 : GlyphSet::kAscii, false};
  return {e.ascii_option ? GlyphSet::kAscii : GlyphSet::kEightBit, false};
}

PixelProtocol ChoosePixels(const TerminalEnvironment& e, const TerminalReplies& r) {
  const std::string_view setting = e.graphics ? std::string_view(*e.graphics) : std::string_view();
  // Inside tmux or screen, whatever the setting: an image written to them
  // reaches no screen (tmux 3.3a has no sixel), and their redraws wipe one
  // passed through.
  if (InsideMultiplexer(e)) return PixelProtocol::kSymbols;
  if (e.symbols_option || setting == "symbols" || SymbolsFixed(e)) return PixelProtocol::kSymbols;
  if (setting == "sixel") return PixelProtocol::kSixel;
  if (setting == "kitty") return PixelProtocol::kKitty;
  if (r.kitty_graphics) return PixelProtocol::kKitty;
  if (r.sixel) return PixelProtocol::kSixel;
  return PixelProtocol::kSymbols;
}

// The cursor's column in a report (ESC [ row ; column R) among whatever else
// arrived; a report with no parameters is F3 under kitty's keyboard protocol.
std::optional<int> ReportedColumn(std::string_view params) {
  const std::size_t semicolon = params.find(';');
  if (semicolon == std::string_view::npos || semicolon == 0 || semicolon + 1 == params.size()) return std::nullopt;
  for (char c : params)
    if (c != ';' && (c < '0' || c > '9')) return std::nullopt;
  if (params.find(';', semicolon + 1) != std::string_view::npos) return std::nullopt;
  return Numbers(params.substr(semicolon + 1))[0];
}

}  // namespace

Charset CharsetFromSetting(const char* setting) {
  if (setting == nullptr) return Charset::kAsk;
  const std::string lower = Lower(setting);
  if (lower == "utf-8" || lower == "utf8") return Charset::kUtf8;
  if (lower == "ascii") return Charset::kAscii;
  return Charset::kAsk;
}

const char* GraphicsSetting(const char* graphics, const char* grafica) {
  const char* value = graphics != nullptr ? graphics : grafica;
  if (value == nullptr) return nullptr;
  const std::string_view setting = value;
  if (setting == "simboli") return "symbols";
  if (setting == "blocchi") return "blocks";
  if (setting == "sestanti") return "sextants";
  return value;
}

TerminalReplies ParseTerminalReplies(std::string_view bytes) {
  TerminalReplies replies;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
      ++i;
      continue;
    }
    if (bytes[i + 1] == '_' || bytes[i + 1] == 'P') {  // APC or DCS, up to ST
      const std::size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) break;  // not all here yet
      const std::string_view body = bytes.substr(i + 2, end - i - 2);
      if (bytes[i + 1] == '_' && body.starts_with("G")) {  // the kitty answer "G...;OK"
        const std::size_t semicolon = body.find(';');
        if (semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK") replies.kitty_graphics = true;
      } else if (bytes[i + 1] == 'P' && body.starts_with(">|")) {  // XTVERSION's ">|name(version)"
        replies.version.clear();
        for (char c : body.substr(2, 64))
          if (c >= 0x20 && c < 0x7F) replies.version += c;
      }
      i = end + 2;
      continue;
    }
    if (bytes[i + 1] == '[') {  // CSI: parameters up to the final byte
      std::size_t j = i + 2;
      while (j < bytes.size() && (static_cast<unsigned char>(bytes[j]) < 0x40 || bytes[j] > 0x7E)) ++j;
      if (j >= bytes.size()) break;
      const std::string_view params = bytes.substr(i + 2, j - i - 2);
      if (bytes[j] == 'c' && params.starts_with("?")) {
        replies.attributes_seen = true;
        const std::vector<int> attributes = Numbers(params.substr(1));
        replies.sixel = std::find(attributes.begin() + 1, attributes.end(), 4) != attributes.end() ||
                        (attributes.size() == 1 && attributes[0] == 4);
      } else if (bytes[j] == 'u' && params.starts_with("?")) {
        replies.key_reports = true;
      } else if (bytes[j] == 't') {
        const std::vector<int> n = Numbers(params);
        if (n.size() == 3 && n[0] == 6 && n[1] > 0 && n[2] > 0) {
          replies.cell_height_px = n[1];
          replies.cell_width_px = n[2];
        }
      } else if (bytes[j] == 'R' && !replies.utf8) {
        if (const auto column = ReportedColumn(params)) replies.utf8 = *column == 2;
      }
      i = j + 1;
      continue;
    }
    ++i;
  }
  return replies;
}

std::string OuterQuestion(const TerminalEnvironment& e) {
  if (!InsideMultiplexer(e) || SymbolsFixed(e) || e.ascii_option || e.charset == Charset::kAscii) return "";
  if (!e.tmux.empty()) return "\x1bPtmux;\x1b\x1b[>0q\x1b\x1b[c\x1b\\";
  if (!e.sty.empty()) return "\x1bP\x1b[>0q\x1b[c\x1b\\";
  return "";
}

std::string StartQuestion(const TerminalEnvironment& e) {
  // Outside tmux and screen the terminal is asked even when the settings
  // decide the pixels, for its keyboard.
  const bool pixels = !InsideMultiplexer(e);
  const bool utf8 = AsksUtf8(e);
  const std::string outer = OuterQuestion(e);
  if (!pixels && !utf8) return outer;
  std::string question = "\x1b[?1049h";
  if (utf8) question += kUtf8Probe;
  if (pixels) question += kPixelQueries;
  // The device attributes of one terminal only, so that they end the wait:
  // inside tmux or screen those of the terminal they run in, if asked.
  question += outer.empty() ? std::string(kDeviceAttributesQuery) : outer;
  question += "\r\x1b[K\x1b[?1049l";
  return question;
}

TerminalFeatures FeaturesOf(const TerminalEnvironment& e, const TerminalReplies& r) {
  TerminalFeatures f;
  const GlyphChoice glyphs = ChooseGlyphs(e, AsksUtf8(e) ? r.utf8 : std::nullopt);
  f.glyphs = glyphs.glyphs;
  f.switch_to_utf8_locale = glyphs.switch_locale;
  f.latin1_input = e.codeset == Codeset::kAscii && AsksUtf8(e) && r.utf8 == false;
  f.inside_multiplexer = InsideMultiplexer(e);
  f.terminal = NameTerminal({.xtversion = r.version,
                             .inside_multiplexer = f.inside_multiplexer,
                             .term = e.term,
                             .term_program = e.term_program,
                             .xterm_version = e.xterm_version,
                             .vte_version = e.vte_version,
                             .kitty_window_id = e.kitty_window_id,
                             .wt_session = e.wt_session,
                             .konsole_version = e.konsole_version,
                             .alacritty_window = e.alacritty_window});
  const TerminalRow& row = RowOf(f.terminal.kind);
  // tmux and screen repeat only ASCII, or nothing.
  f.repeats_characters = !f.inside_multiplexer && f.terminal.Has(row.repeats_from);
  const bool says_true_colour =
      Lower(e.colorterm) == "truecolor" || Lower(e.colorterm) == "24bit" || e.described_true_colour;
  f.true_colour = e.described_colours >= 16 &&
                  (says_true_colour || (!f.inside_multiplexer && f.terminal.Has(row.true_colour_from)));
  f.unicode_pieces = e.codeset == Codeset::kUtf8 || f.switch_to_utf8_locale;
  f.pixels = ChoosePixels(e, r);
  f.cell_width_px = r.cell_width_px;
  f.cell_height_px = r.cell_height_px;
  f.key_reports = r.key_reports && !f.inside_multiplexer;
  // Inside tmux or screen XTVERSION goes only to the terminal they run in.
  f.name = r.version;
  if (f.glyphs != GlyphSet::kUnicode) {
    // Without UTF-8, what the terminal surely has: blanks, its line pieces,
    // the characters it can write.
    f.symbol_set = SymbolSet::kPlain;
  } else if (e.graphics == "blocks") {
    f.symbol_set = SymbolSet::kBlocks;
  } else if (e.graphics == "sextants") {
    f.symbol_set = SymbolSet::kFull;
  } else {
    f.symbol_set = f.terminal.Has(row.sextants_from) ? SymbolSet::kFull : SymbolSet::kBlocks;
  }
  return f;
}

}  // namespace giudizio
