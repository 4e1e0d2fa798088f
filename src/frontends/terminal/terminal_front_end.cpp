// The terminal front-end on ncursesw. Curses takes and gives back the
// terminal (program mode, alternate screen, keypad), clears it and draws the
// too-small notice; the frames themselves are FrameWriter's bytes, sent with
// one write(2) each, so that a change costs little more than its glyphs. The
// keys are read from the terminal with read(2) and decoded by KeyDecoder, so
// that waiting is one poll(2) on the terminal and the signal pipe, and
// nothing spins.
#include "frontends/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <unordered_map>

#include "console/cp437.h"
#include "frontends/terminal/frame_writer.h"
#include "frontends/terminal/graphics_symbols.h"
#include "frontends/terminal/key_decoder.h"
#include "frontends/terminal/terminal_check.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/terminal_style.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>


namespace giudizio {
namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kColumns = TextScreen::kColumns;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
}

// The locale decides how glyphs reach the terminal. A process started with
// no locale at all (codeset ASCII) most likely runs in a UTF-8 terminal
// nonetheless: C.UTF-8 is tried for it. An 8-bit locale is respected.
GlyphSet ChooseGlyphSet(bool ascii) {
  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8() && std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || !LocaleIsUtf8()) std::setlocale(LC_CTYPE, "");
  }
  if (LocaleIsUtf8()) return ascii ? GlyphSet::kAscii : GlyphSet::kUnicode;
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) return GlyphSet::kAscii;
  return ascii ? GlyphSet::kAscii : GlyphSet::kEightBit;
}

// Whether the locale writes ch as one character one column wide.
bool Printable(char32_t ch, GlyphSet set) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return false;
  if (wcwidth(static_cast<wchar_t>(ch)) != 1) return false;
  if (set == GlyphSet::kEightBit) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) == 1;
  }
  return set == GlyphSet::kUnicode;
}

std::array<char32_t, 128> EightBitInputTable() {
  std::array<char32_t, 128> table{};
  for (int b = 128; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide = 0;
    std::mbstate_t state{};
    const std::size_t used = std::mbrtowc(&wide, &byte, 1, &state);
    table[static_cast<std::size_t>(b - 128)] = used == 1 ? static_cast<char32_t>(wide) : U'\xFFFD';
  }
  return table;
}

const cchar_t* PieceChar(LinePiece piece) {
  switch (piece) {
    case LinePiece::kVertical: return WACS_VLINE;
    case LinePiece::kHorizontal: return WACS_HLINE;
    case LinePiece::kUpperLeft: return WACS_ULCORNER;
    case LinePiece::kUpperRight: return WACS_URCORNER;
    case LinePiece::kLowerLeft: return WACS_LLCORNER;
    case LinePiece::kLowerRight: return WACS_LRCORNER;
    case LinePiece::kTeeRight: return WACS_LTEE;
    case LinePiece::kTeeLeft: return WACS_RTEE;
    case LinePiece::kTeeDown: return WACS_TTEE;
    case LinePiece::kTeeUp: return WACS_BTEE;
    case LinePiece::kCross: return WACS_PLUS;
    case LinePiece::kBlock: return WACS_BLOCK;
    case LinePiece::kBoard: return WACS_BOARD;
    case LinePiece::kCheckerBoard: return WACS_CKBOARD;
    case LinePiece::kArrowRight: return WACS_RARROW;
    case LinePiece::kArrowLeft: return WACS_LARROW;
    case LinePiece::kArrowUp: return WACS_UARROW;
    case LinePiece::kArrowDown: return WACS_DARROW;
    case LinePiece::kBullet: return WACS_BULLET;
    case LinePiece::kDegree: return WACS_DEGREE;
    case LinePiece::kPlusMinus: return WACS_PLMINUS;
    case LinePiece::kPi: return WACS_PI;
    case LinePiece::kLessEqual: return WACS_LEQUAL;
    case LinePiece::kGreaterEqual: return WACS_GEQUAL;
    case LinePiece::kSterling: return WACS_STERLING;
    case LinePiece::kDiamond: return WACS_DIAMOND;
    case LinePiece::kNone: break;
  }
  return nullptr;
}

std::string TerminalString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// A capability expanded with its arguments, without padding (the $<5> of old
// terminals: modern ones need none).
std::string Expand(const char* name, int first = 0, int second = 0) {
  const std::string format = TerminalString(name);
  if (format.empty()) return {};
  const char* expanded = tiparm(format.c_str(), first, second);
  if (expanded == nullptr) return {};
  std::string out;
  for (const char* p = expanded; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// A cursor movement is usable when it cannot be taken for anything else: a
// line feed may become CR LF, a blank would overwrite a cell.
std::string Movement(std::string bytes) {
  if (bytes.find('\n') != std::string::npos || bytes.find(' ') != std::string::npos) return {};
  return bytes;
}

// The control strings of the terminal set up by newterm.
TerminalControls TerminfoControls(int colours) {
  TerminalControls c;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) c.move_to.push_back(Expand("cup", row, column));
  if (const std::string home = Movement(TerminalString("home")); !home.empty() && home.size() < c.move_to[0].size())
    c.move_to[0] = home;
  for (int column = 0; column < kColumns; ++column) c.to_column.push_back(Movement(Expand("hpa", column)));
  c.right.emplace_back();
  for (int n = 1; n < kColumns; ++n) {
    std::string right = Movement(Expand("cuf", n));
    if (n == 1) {
      const std::string one = Movement(TerminalString("cuf1"));
      if (!one.empty() && (right.empty() || one.size() < right.size())) right = one;
    }
    c.right.push_back(right);
  }
  c.carriage_return = Movement(TerminalString("cr"));
  // setf and setb count their colours in the PC's order (1 blue, 4 red).
  const bool ansi = !TerminalString("setaf").empty();
  for (int n = 0; n < 16 && n < colours; ++n) {
    const int pc = (n & ~5) | (n & 1) << 2 | (n & 4) >> 2;
    c.foreground[static_cast<std::size_t>(n)] = ansi ? Expand("setaf", n) : Expand("setf", pc);
    c.background[static_cast<std::size_t>(n)] = ansi ? Expand("setab", n) : Expand("setb", pc);
  }
  c.reset = TerminalString("sgr0");
  c.bold = TerminalString("bold");
  c.reverse = TerminalString("rev");
  c.enter_acs = TerminalString("smacs");
  c.exit_acs = TerminalString("rmacs");
  return c;
}

// Writes all of bytes to fd, through interruptions and a full terminal.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd writable{fd, POLLOUT, 0};
      poll(&writable, 1, 100);
    } else {
      return;  // the terminal is gone: the next read says so
    }
  }
}

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The keys a terminal description names, for the decoder.
void AddDescribedKeys(KeyDecoder& decoder) {
  struct Named {
    const char* capability;
    KeyStroke key;
  };
  static const Named kKeys[] = {
      {"kcuu1", KeyStroke::Scan(scan::kUp)},       {"kcud1", KeyStroke::Scan(scan::kDown)},
      {"kcub1", KeyStroke::Scan(scan::kLeft)},     {"kcuf1", KeyStroke::Scan(scan::kRight)},
      {"khome", KeyStroke::Scan(scan::kHome)},     {"kend", KeyStroke::Scan(scan::kEnd)},
      {"kpp", KeyStroke::Scan(scan::kPageUp)},     {"knp", KeyStroke::Scan(scan::kPageDown)},
      {"kich1", KeyStroke::Scan(scan::kInsert)},   {"kdch1", KeyStroke::Scan(scan::kDelete)},
      {"kf1", KeyStroke::Function(1)},             {"kf2", KeyStroke::Function(2)},
      {"kf3", KeyStroke::Function(3)},             {"kf4", KeyStroke::Function(4)},
      {"kf5", KeyStroke::Function(5)},             {"kf6", KeyStroke::Function(6)},
      {"kf7", KeyStroke::Function(7)},             {"kf8", KeyStroke::Function(8)},
      {"kf9", KeyStroke::Function(9)},             {"kf10", KeyStroke::Function(10)},
      {"kf11", KeyStroke::Scan(scan::kF11)},       {"kf12", KeyStroke::Scan(scan::kF12)},
      {"kcbt", KeyStroke::Scan(scan::kShiftTab)},  {"kent", KeyStroke::Character(13)},
  };
  for (const Named& named : kKeys) {
    const std::string bytes = TerminalString(named.capability);
    decoder.AddSequence(bytes, named.key);
  }
}

std::u32string DecodeToUnicode(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    if (step.code_point) out += *step.code_point;
    utf8.remove_prefix(std::max<std::size_t>(step.used, 1));
  }
  return out;
}

}  // namespace

struct TerminalFrontEnd::Impl {
  TerminalOptions options;
  GlyphSet glyph_set = GlyphSet::kUnicode;
  std::array<Glyph, 256> glyphs{};
  std::unordered_map<char32_t, Glyph> symbol_glyphs;
  ColourPlan colours{0, 0};
  int in_fd = STDIN_FILENO;
  int out_fd = STDOUT_FILENO;
  termios saved{};
  bool have_saved = false;
  std::unique_ptr<SignalGuard> signals;
  SCREEN* screen = nullptr;
  bool restored = false;

  KeyDecoder decoder;
  std::int64_t clock_ns = 0;  // the decoder's clock: real time, or at least the time waited
  // When the last pause ended; a pause that follows within the window counts
  // the time since then as part of its delay.
  static constexpr std::int64_t kPaceWindowNs = 250'000'000;
  std::int64_t pause_end_ns = -kPaceWindowNs;

  // What is shown, kept to repaint after a resize or a stop.
  ScreenMode mode = ScreenMode::kText;
  CellGrid text;
  SymbolFrame symbols{};
  std::unique_ptr<GraphicsScreen> graphics;  // for the pixel output's repaints
  std::unique_ptr<PixelOutput> pixels;
  bool pixels_shown = false;
  bool too_small = false;
  // The frames' own output: what the terminal shows, and how each glyph and
  // colour is written.
  std::unique_ptr<FrameWriter> writer;
  FrameWriter::Frame frame{};
  std::array<PaintCell, 256> text_glyphs{};
  std::unordered_map<char32_t, PaintCell> symbol_cells;
  std::array<PaintCell, 256> looks{};  // the colours and attributes of PC colours fg × 16 + bg
  std::array<bool, 256> blank_looks{};  // ...drawn as a blank
  std::array<PaintCell, static_cast<std::size_t>(LinePiece::kDiamond) + 1> piece_cells{};
  PaintCell cleared{};  // what the terminal's clear leaves in every cell
  bool wraps_early = false;  // auto margins without the delayed wrap

  void Open();
  void SetUpOutput();
  void Close();

  PaintCell Encode(const Glyph& glyph) const;
  PaintCell Encode(char32_t ch) const;
  const PaintCell& SymbolPaint(char32_t ch);
  PaintCell Paint(const PaintCell& glyph, int foreground, int background) const;
  void Send(std::string_view bytes) const { WriteAll(out_fd, bytes); }
  void ClearTerminal();
  void PutCell(int row, int column, const Glyph& glyph, CellStyle style);
  void PutUnicode(int row, int column, char32_t ch, CellStyle style);
  void Draw();
  void DrawNotice();
  void Repaint();

  std::int64_t Pump(int timeout_ms);
  void ReadInput();
  void HandleEvents();
  bool Deliver(Keyboard& keyboard);
  std::int64_t DecoderMs() const { return clock_ns / 1'000'000; }
};

void TerminalFrontEnd::Impl::Open() {
  glyph_set = ChooseGlyphSet(options.ascii);
  const GlyphSet set = glyph_set;
  glyphs = MakeGlyphTable(set, [set](char32_t ch) { return Printable(ch, set); });

  if (tcgetattr(in_fd, &saved) != 0)
    throw TerminalUnusable("giudizio: non riesco a leggere le impostazioni del terminale.");
  have_saved = true;
  // Before curses starts, so that curses keeps its hands off these signals.
  signals = std::make_unique<SignalGuard>(out_fd, saved);

  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    throw TerminalUnusable("giudizio: non riesco ad aprire il terminale \"" + ShownTerminalName(term ? term : "") +
                           "\".");
  }
  set_term(screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  // Curses would cut a refresh short when keys wait; every frame is drawn whole.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  curs_set(0);

  if (has_colors() && start_color() == OK) {
    colours = ColourPlan(COLORS, COLOR_PAIRS);
    for (const ColourPlan::Pair& pair : colours.Pairs()) init_pair(pair.number, pair.foreground, pair.background);
  }
  signals->SetRestoreBytes(TerminalString("sgr0") + TerminalString("cnorm") + TerminalString("rmkx") +
                           TerminalString("rmcup"));
  SetUpOutput();

  AddDescribedKeys(decoder);
  if (set == GlyphSet::kEightBit) decoder.UseEightBitInput(EightBitInputTable());
  clock_ns = MonotonicNs();

  // The whole terminal black, the screen blank until the first frame.
  const CellStyle blank = colours.Style(7, 0);
  cchar_t background;
  const wchar_t space[] = {L' ', L'\0'};
  setcchar(&background, space, blank.bold ? A_BOLD : A_NORMAL, blank.pair, nullptr);
  wbkgrndset(stdscr, &background);
  Repaint();
}

void TerminalFrontEnd::Impl::SetUpOutput() {
  writer = std::make_unique<FrameWriter>(TerminfoControls(colours.Colours()));
  wraps_early = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  for (std::size_t p = 1; p < piece_cells.size(); ++p) {
    // Where curses draws a piece from the terminal's line-drawing set, so do we.
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    getcchar(PieceChar(static_cast<LinePiece>(p)), wide, &attrs, &pair, nullptr);
    if ((attrs & A_ALTCHARSET) == 0 || wide[0] <= 0 || wide[0] >= 128) {
      piece_cells[p] = Encode(static_cast<char32_t>(wide[0]));
      continue;
    }
    // The terminal's own character for it (acsc), or curses' ASCII stand-in.
    const chtype mapped = NCURSES_ACS(wide[0]);
    const char shown = static_cast<char>(mapped & A_CHARTEXT);
    piece_cells[p] = shown > 0x20 && shown < 0x7F ? GlyphCell(std::string_view(&shown, 1), (mapped & A_ALTCHARSET) != 0)
                                                  : GlyphCell("+");
  }
  for (int code = 0; code < 256; ++code) text_glyphs[static_cast<std::size_t>(code)] = Encode(glyphs[static_cast<std::size_t>(code)]);
  // Each colour pair's colours, to write them without curses.
  std::vector<std::pair<int, int>> pair_colours(static_cast<std::size_t>(std::max(COLOR_PAIRS, 1)), {-1, -1});
  for (const ColourPlan::Pair& pair : colours.Pairs())
    if (pair.number >= 0 && static_cast<std::size_t>(pair.number) < pair_colours.size())
      pair_colours[static_cast<std::size_t>(pair.number)] = {pair.foreground, pair.background};
  for (int look = 0; look < 256; ++look) {
    const CellStyle style = colours.Style(look / 16, look % 16);
    PaintCell& cell = looks[static_cast<std::size_t>(look)];
    const auto [foreground, background] =
        static_cast<std::size_t>(style.pair) < pair_colours.size() ? pair_colours[static_cast<std::size_t>(style.pair)]
                                                                   : std::pair<int, int>{-1, -1};
    cell.foreground = static_cast<std::int8_t>(foreground);
    cell.background = static_cast<std::int8_t>(background);
    cell.bold = style.bold;
    cell.reverse = style.reverse;
    blank_looks[static_cast<std::size_t>(look)] = style.blank;
  }
  cleared = Paint(PaintCell{}, 7, 0);
}

PaintCell TerminalFrontEnd::Impl::Encode(char32_t ch) const {
  // No byte of a cell may be taken for a control (the glyph tables never
  // give one: this holds whatever they give).
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return GlyphCell("?");
  if (glyph_set == GlyphSet::kUnicode) {
    std::string bytes;
    AppendUtf8(bytes, ch);
    return GlyphCell(bytes);
  }
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state);
  if (length == static_cast<std::size_t>(-1) || length == 0 || length > 4) return GlyphCell("?");
  for (std::size_t k = 0; k < length; ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (b < 0x20 || b == 0x7F || (length == 1 && b >= 0x80 && b < 0xA0)) return GlyphCell("?");
  }
  return GlyphCell(std::string_view(bytes, length));
}

PaintCell TerminalFrontEnd::Impl::Encode(const Glyph& glyph) const {
  if (glyph.piece != LinePiece::kNone) return piece_cells[static_cast<std::size_t>(glyph.piece)];
  return Encode(glyph.unicode);
}

const PaintCell& TerminalFrontEnd::Impl::SymbolPaint(char32_t ch) {
  if (const auto found = symbol_cells.find(ch); found != symbol_cells.end()) return found->second;
  Glyph glyph;  // a blank where nothing fits
  if (glyph_set == GlyphSet::kUnicode && Printable(ch, glyph_set)) {
    glyph.unicode = ch;
  } else if (const auto code = UnicodeToCp437(ch)) {
    glyph = glyphs[*code];
  }
  return symbol_cells.emplace(ch, Encode(glyph)).first->second;
}

PaintCell TerminalFrontEnd::Impl::Paint(const PaintCell& glyph, int foreground, int background) const {
  const auto look = static_cast<std::size_t>((foreground & 15) * 16 + (background & 15));
  PaintCell cell = blank_looks[look] ? PaintCell{} : glyph;
  const PaintCell& colours_of = looks[look];
  cell.foreground = colours_of.foreground;
  cell.background = colours_of.background;
  cell.bold = colours_of.bold;
  cell.reverse = colours_of.reverse;
  return cell;
}

void TerminalFrontEnd::Impl::ClearTerminal() {
  // Curses takes the terminal as it left it: every attribute off.
  std::string release;
  writer->Release(release);
  Send(release);
  werase(stdscr);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  std::fflush(stdout);
  writer->Cleared(cleared);
  too_small = false;
}

void TerminalFrontEnd::Impl::Close() {
  if (restored) return;
  restored = true;
  if (pixels && pixels_shown) pixels->Hide(out_fd);
  if (screen != nullptr && writer) {
    std::string release;
    writer->Release(release);
    Send(release);
  }
  if (screen != nullptr) {
    endwin();
    delscreen(screen);
    screen = nullptr;
  }
  if (have_saved) tcsetattr(in_fd, TCSADRAIN, &saved);
  signals.reset();
}

void TerminalFrontEnd::Impl::PutCell(int row, int column, const Glyph& glyph, CellStyle style) {
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  cchar_t cell;
  if (!style.blank && glyph.piece != LinePiece::kNone) {
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t piece_attrs = A_NORMAL;
    short piece_pair = 0;
    getcchar(PieceChar(glyph.piece), wide, &piece_attrs, &piece_pair, nullptr);
    setcchar(&cell, wide, attrs | piece_attrs, style.pair, nullptr);
  } else {
    const wchar_t wide[] = {style.blank ? L' ' : static_cast<wchar_t>(glyph.unicode), L'\0'};
    setcchar(&cell, wide, attrs, style.pair, nullptr);
  }
  // The notice only: the frames are FrameWriter's. The bottom-right cell of
  // the terminal draws but reports ERR: ignored.
  mvwadd_wch(stdscr, row, column, &cell);
}

void TerminalFrontEnd::Impl::PutUnicode(int row, int column, char32_t ch, CellStyle style) {
  Glyph glyph;
  if ((ch >= 0x20 && ch < 0x7F) || Printable(ch, glyph_set)) {
    glyph.unicode = ch;
  } else if (const auto code = UnicodeToCp437(ch)) {
    glyph = glyphs[*code];
  } else {
    glyph.unicode = ch == U'\u00D7' ? U'x' : U'?';  // the multiplication sign
  }
  PutCell(row, column, glyph, style);
}

void TerminalFrontEnd::Impl::Draw() {
  if (LINES < kRows || COLS < kColumns) {
    DrawNotice();
    return;
  }
  if (too_small) ClearTerminal();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::size_t i = static_cast<std::size_t>(row * kColumns + column);
      if (mode == ScreenMode::kText) {
        const Cell& cell = text.At(row + 1, column + 1);
        frame[i] = Paint(text_glyphs[cell.code], cell.foreground, cell.background);
      } else {
        const SymbolCell& cell = symbols[i];
        frame[i] = Paint(SymbolPaint(cell.glyph), cell.foreground, cell.background);
      }
    }
  }
  writer->SetProtectLastCell(wraps_early && LINES == kRows && COLS == kColumns);
  std::string bytes;
  bytes.reserve(4096);
  writer->Write(frame, bytes);
  Send(bytes);
  if (mode == ScreenMode::kGraphics && pixels && graphics) {
    pixels->Show(*graphics, out_fd);
    pixels_shown = true;
    writer->LoseState();
  }
}

void TerminalFrontEnd::Impl::DrawNotice() {
  if (!too_small) {
    too_small = true;
    if (pixels && pixels_shown) pixels->Hide(out_fd);
    pixels_shown = false;
    // Curses clears what the frames left and takes the attributes as off.
    clearok(curscr, TRUE);
    std::string release;
    writer->Release(release);
    Send(release);
  }
  werase(stdscr);
  const std::string utf8 = "Il terminale è troppo piccolo: servono almeno 80 colonne e 25 righe (ora " +
                           std::to_string(COLS) + " × " + std::to_string(LINES) + "). Ingrandisci la finestra.";
  const std::u32string notice = DecodeToUnicode(utf8);
  const CellStyle style = colours.Style(15, 0);
  // Word by word, each line as long as the terminal is wide.
  int row = 0;
  int column = 0;
  std::size_t i = 0;
  while (i < notice.size() && row < LINES && COLS > 0) {
    std::size_t end = notice.find(U' ', i);
    if (end == std::u32string::npos) end = notice.size();
    const int length = static_cast<int>(end - i);
    if (column > 0 && column + length > COLS) {
      ++row;
      column = 0;
      continue;
    }
    for (std::size_t k = i; k < end && column < COLS; ++k) PutUnicode(row, column++, notice[k], style);
    i = end + 1;
    if (column < COLS) ++column;  // the blank between two words
  }
  wnoutrefresh(stdscr);
  doupdate();
  std::fflush(stdout);
}

void TerminalFrontEnd::Impl::Repaint() {
  if (pixels && pixels_shown) pixels->Hide(out_fd);
  pixels_shown = false;
  clearok(curscr, TRUE);  // the notice, if it is shown, is drawn again whole
  if (LINES >= kRows && COLS >= kColumns) ClearTerminal();
  Draw();
}

std::int64_t TerminalFrontEnd::Impl::Pump(int timeout_ms) {
  pollfd fds[2] = {{in_fd, POLLIN, 0}, {signals->WakeFd(), POLLIN, 0}};
  const std::int64_t start = MonotonicNs();
  const int ready = poll(fds, 2, timeout_ms);
  std::int64_t elapsed = MonotonicNs() - start;
  // Time is counted at least as waited, so that a clock that stands still
  // (a test's fixed clock) cannot hold a wait or an Esc forever.
  if (ready == 0) {
    elapsed = std::max<std::int64_t>(elapsed, std::int64_t{timeout_ms} * 1'000'000);
  } else if (timeout_ms > 0) {
    elapsed = std::max<std::int64_t>(elapsed, 100'000);
  }
  clock_ns += std::max<std::int64_t>(elapsed, 0);
  if (ready > 0) {
    if (fds[1].revents != 0) HandleEvents();
    if (fds[0].revents != 0) ReadInput();
  }
  decoder.Advance(DecoderMs());
  return elapsed;
}

void TerminalFrontEnd::Impl::ReadInput() {
  char buffer[4096];
  const ssize_t n = read(in_fd, buffer, sizeof buffer);
  if (n > 0) {
    decoder.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), DecoderMs());
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  throw TerminalLost("giudizio: il terminale è stato chiuso.");
}

void TerminalFrontEnd::Impl::HandleEvents() {
  const SignalGuard::Events events = signals->TakeEvents();
  if (events.continued) {
    // Back from a stop, with the terminal given back meanwhile: the next
    // update takes it again (program mode, alternate screen, keypad).
    writer->LoseState();
    endwin();
    curs_set(0);
  }
  if (events.resized || events.continued) {
    winsize size{};
    if (ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resize_term(size.ws_row, size.ws_col);
    Repaint();
  }
}

bool TerminalFrontEnd::Impl::Deliver(Keyboard& keyboard) {
  if (!decoder.HasKeys()) return false;
  for (const KeyStroke& key : decoder.TakeKeys()) keyboard.Push(key);
  return true;
}

TerminalFrontEnd::TerminalFrontEnd(TerminalOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  try {
    impl_->Open();
  } catch (...) {
    impl_->Close();
    throw;
  }
}

TerminalFrontEnd::~TerminalFrontEnd() { impl_->Close(); }

void TerminalFrontEnd::Show(const Screens& screens) {
  Impl& t = *impl_;
  if (t.restored) return;
  if (screens.mode != t.mode && t.pixels && t.pixels_shown) {
    t.pixels->Hide(t.out_fd);
    t.pixels_shown = false;
    // Sixel pixels stay until their cells are sent again: the whole
    // terminal is cleared and repainted.
    if (LINES >= kRows && COLS >= kColumns) t.ClearTerminal();
  }
  t.mode = screens.mode;
  if (screens.mode == ScreenMode::kText) {
    t.text = screens.text.Cells();
  } else {
    RenderSymbols(screens.graphics, t.symbols);
    if (t.pixels) {
      if (!t.graphics) t.graphics = std::make_unique<GraphicsScreen>();
      *t.graphics = screens.graphics;
    }
  }
  t.Draw();
}

void TerminalFrontEnd::WaitForKeys(Keyboard& keyboard, int timeout_ms) {
  Impl& t = *impl_;
  if (t.restored) throw TerminalLost("giudizio: il terminale è già stato restituito.");
  // Keys read during a pause come first.
  if (t.Deliver(keyboard)) return;
  if (timeout_ms == 0) {
    // Only what has already arrived.
    pollfd ready{t.in_fd, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0) t.Pump(0);
    t.Pump(0);
    t.Deliver(keyboard);
    return;
  }
  // One poll per wake-up: input that is already there returns it at once.
  std::int64_t remaining_ns = std::int64_t{timeout_ms} * 1'000'000;
  for (;;) {
    int wait_ms = timeout_ms < 0 ? -1 : static_cast<int>((remaining_ns + 999'999) / 1'000'000);
    if (const auto deadline = t.decoder.Deadline()) {
      const int until = static_cast<int>(std::max<std::int64_t>(*deadline - t.DecoderMs(), 0));
      wait_ms = wait_ms < 0 ? until : std::min(wait_ms, until);
    }
    const std::int64_t elapsed = t.Pump(wait_ms);
    if (t.Deliver(keyboard)) return;
    if (timeout_ms > 0) {
      remaining_ns -= elapsed;
      if (remaining_ns <= 0) return;
    }
  }
}

void TerminalFrontEnd::Bell() {
  if (!impl_->restored) beep();
}

TimeOfDay TerminalFrontEnd::Now() { return LocalTimeOfDay(); }

void TerminalFrontEnd::Pause(int delay_ms) {
  Impl& t = *impl_;
  if (t.restored) return;
  std::int64_t remaining_ns = std::int64_t{std::max(delay_ms, 0)} * 1'000'000;
  // Frames of an animation keep their pace: the time spent drawing since the
  // previous pause, if it ended just now, counts towards this one.
  const std::int64_t since_last_ns = MonotonicNs() - t.pause_end_ns;
  if (since_last_ns >= 0 && since_last_ns < Impl::kPaceWindowNs) remaining_ns -= since_last_ns;
  while (remaining_ns > 0) remaining_ns -= t.Pump(static_cast<int>((remaining_ns + 999'999) / 1'000'000));
  t.pause_end_ns = MonotonicNs();
}

void TerminalFrontEnd::Restore() { impl_->Close(); }

void TerminalFrontEnd::SetPixelOutput(std::unique_ptr<PixelOutput> output) { impl_->pixels = std::move(output); }

int TerminalFrontEnd::Colours() const { return impl_->colours.Colours(); }

bool TerminalFrontEnd::UnicodeGlyphs() const { return impl_->glyph_set == GlyphSet::kUnicode; }

}  // namespace giudizio
