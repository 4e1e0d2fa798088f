// The terminal front-end on ncursesw. Curses takes and gives back the
// terminal (program mode, alternate screen, keypad) and nothing more: the
// frames are FrameWriter's bytes, sent with one write(2) each, so that a
// change costs little more than its glyphs, and the clear and the too-small
// notice are the whole terminal's own bytes (whole_terminal.h). A terminal
// larger than 80 × 25 shows the screen in its middle. The
// keys come through the InputPump, so that waiting is one poll(2) on the
// terminal and the signal pipe, and nothing spins.
#include "frontends/terminal/terminal_front_end.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "console/colours.h"
#include "console/cp437.h"
#include "frontends/terminal/output/frame_writer.h"
#include "frontends/terminal/pictures/graphics_pixels.h"
#include "present/symbol_converter.h"
#include "frontends/terminal/input/input_pump.h"
#include "frontends/terminal/pictures/pixel_overlay.h"
#include "frontends/terminal/start/terminal_check.h"
#include "frontends/terminal/output/terminal_colours.h"
#include "frontends/terminal/output/terminal_encoding.h"
#include "frontends/terminal/start/terminal_query.h"
#include "frontends/terminal/terminal_signals.h"
#include "frontends/terminal/output/terminal_style.h"
#include "frontends/terminal/output/terminal_symbols.h"
#include "frontends/terminal/output/terminfo_strings.h"
#include "frontends/terminal/output/whole_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace giudizio {
namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kColumns = TextScreen::kColumns;

// kitty's keyboard protocol: its disambiguating mode pushed on the current
// screen's stack, and popped.
constexpr std::string_view kKeyReportsOn = "\x1b[>1u";
constexpr std::string_view kKeyReportsOff = "\x1b[<u";


// The terminal's signal key for a control character, -1 when it is not set.
int ControlCharacter(const termios& settings, int which) {
  const cc_t c = settings.c_cc[which];
  return c == _POSIX_VDISABLE ? -1 : c;
}

}  // namespace

struct TerminalFrontEnd::Impl {
  Impl(const TerminalEnvironment& environment, const TerminalReplies& replies)
      : features(FeaturesOf(environment, replies)), acsc(environment.acsc), input(STDIN_FILENO) {}

  const TerminalFeatures features;
  const std::string acsc;  // the terminal's line-drawing set
  GlyphEncoder encoder;
  ColourPlan colours{0, 0};
  std::optional<TerminalColours> looks;
  std::unique_ptr<SymbolConverter> converter;
  int in_fd = STDIN_FILENO;
  int out_fd = STDOUT_FILENO;
  termios saved{};
  bool have_saved = false;
  std::unique_ptr<SignalGuard> signals;
  SCREEN* screen = nullptr;
  bool restored = false;
  bool output_lost = false;  // a write found the terminal gone

  InputPump input;

  // What is shown, kept to repaint after a resize or a stop.
  ScreenMode mode = ScreenMode::kText;
  CellGrid text;
  SymbolFrame symbols{};
  PixelOverlay pixels;
  bool too_small = false;
  int notice_rows = 0;  // the size the notice was drawn for (0: not drawn)
  int notice_columns = 0;
  // The frames' own output: what the terminal shows, and how each glyph and
  // colour is written, for the frame at row top and column left.
  std::unique_ptr<FrameWriter> writer;
  int top = 0;
  int left = 0;
  WholeTerminalControls whole;
  FrameWriter::Frame frame{};
  PaintCell cleared{};  // what the terminal's clear leaves in every cell
  bool wraps_early = false;  // auto margins without the delayed wrap
  bool true_colour = false;  // the sixteen colours written in 24-bit colour

  void Open();
  void Close();

  void Send(std::string_view bytes) {
    if (!WriteAll(out_fd, bytes)) output_lost = true;
  }
  void CheckOutput() const {
    if (output_lost) throw TerminalLost("giudizio: il terminale è stato chiuso.");
  }
  void ClearTerminal();
  // The frame's controls at its place, in the colours the terminal takes.
  TerminalControls Controls() const {
    TerminalControls controls = TerminfoControls(colours.Colours(), top, left);
    if (!features.repeats_characters) controls.repeat.clear();
    if (true_colour) UseTrueColours(controls);
    return controls;
  }
  void PlaceFrame();
  void Draw();
  void DrawNotice();
  void Repaint();
  void HandleEvents();
  void TakeTerminal();
  void SetUpOutput();
  void SetUpKeys();
};

void TerminalFrontEnd::Impl::Open() {
  // The environment said that the C.UTF-8 locale is there.
  if (features.switch_to_utf8_locale && !SwitchToUtf8CharacterType())
    throw TerminalUnusable("giudizio: non riesco a usare i caratteri UTF-8 del terminale.");
  encoder = GlyphEncoder(features.glyphs);
  converter = MakeSymbolConverter(features.glyphs, features.symbol_set);
  pixels.SetOutput(MakePixelOutput(features));
  TakeTerminal();
  SetUpOutput();
  SetUpKeys();

  // The whole terminal black, the screen blank until the first frame.
  const CellStyle blank = colours.Style(colour::kLightGrey, colour::kBlack);
  cchar_t background;
  const wchar_t space[] = {L' ', L'\0'};
  setcchar(&background, space, blank.bold ? A_BOLD : A_NORMAL, blank.pair, nullptr);
  wbkgrndset(stdscr, &background);
  Repaint();
  // On the alternate screen, which keeps its own keyboard modes.
  if (features.key_reports) Send(kKeyReportsOn);
}

// Curses takes the terminal in program mode, the signals guarded first.
void TerminalFrontEnd::Impl::TakeTerminal() {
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
  // The terminal's interrupt, quit and suspend keys stay as its user set
  // them: Ctrl+C is the break, Ctrl+\ quits, Ctrl+Z suspends (see
  // terminal_signals.h); every other key reaches the program.
  termios with_signals{};
  if ((saved.c_lflag & ISIG) != 0 && tcgetattr(in_fd, &with_signals) == 0) {
    with_signals.c_lflag |= ISIG;
    tcsetattr(in_fd, TCSANOW, &with_signals);
    def_prog_mode();  // curses takes the terminal again in this mode after a stop
    // Where the keys come as reports, the terminal does not see them: the
    // input pump sends their signals.
    input.Decoder().SetSignalKeys({ControlCharacter(saved, VINTR), ControlCharacter(saved, VQUIT), ControlCharacter(saved, VSUSP)});
  }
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
}

// The colours curses found, the frames' controls, the line pieces.
void TerminalFrontEnd::Impl::SetUpOutput() {
  if (has_colors() && start_color() == OK) {
    colours = ColourPlan(COLORS, COLOR_PAIRS);
    // Curses itself draws only the blank background (the frames write their
    // own colours): the one pair it needs.
    const short blank_pair = colours.Style(colour::kLightGrey, colour::kBlack).pair;
    for (const ColourPlan::Pair& pair : colours.Pairs())
      if (pair.number == blank_pair) init_pair(pair.number, pair.foreground, pair.background);
  }
  signals->SetRestoreBytes((features.key_reports ? std::string(kKeyReportsOff) : std::string()) + RestoreBytes());

  // 24-bit colour where the features say so and curses gave the sixteen colours.
  true_colour = features.true_colour && colours.Colours() == 16;
  writer = std::make_unique<FrameWriter>(Controls());
  whole = WholeControls(colours.Colours());
  if (true_colour) UseTrueColours(whole.looks);
  wraps_early = WrapsEarly();
  // The pieces from the terminal's line-drawing set only where the
  // terminal is not in UTF-8 (and only those its acsc has).
  encoder.UsePieces(features.unicode_pieces ? UnicodePieceCells() : PieceCellsFromAcsc(acsc));
  looks.emplace(colours, COLOR_PAIRS);
  cleared = looks->Cleared();
}

// The keys as the description and the features say they come.
void TerminalFrontEnd::Impl::SetUpKeys() {
  input.Decoder().UseKeyReports(features.key_reports);
  for (const auto& [bytes, key] : DescribedKeys()) input.Decoder().AddSequence(bytes, key);
  if (encoder.Set() == GlyphSet::kEightBit) input.Decoder().UseEightBitInput(EightBitInputTable());
  if (features.latin1_input) input.Decoder().UseEightBitInput(Latin1InputTable());
  input.SetWakeFd(signals->WakeFd(), [this] { HandleEvents(); });
}

void TerminalFrontEnd::Impl::ClearTerminal() {
  // Curses takes the terminal as it left it: every attribute off. Its own
  // update only keeps its modes (after a stop it takes the terminal again);
  // what it draws is then cleared by our own bytes, with the cursor placed
  // absolutely, since curses cannot know where the frames left it.
  std::string release;
  writer->Release(release);
  Send(release);
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  std::fflush(stdout);
  PlaceFrame();
  Send(ClearBytes(whole, LINES, COLS, cleared));
  writer->Cleared(cleared);
  too_small = false;
  notice_rows = notice_columns = 0;
}

// The frame in the middle of the terminal; the writer is remade when the
// place changes.
void TerminalFrontEnd::Impl::PlaceFrame() {
  const int new_top = std::max(LINES - kRows, 0) / 2;
  const int new_left = std::max(COLS - kColumns, 0) / 2;
  if (new_top == top && new_left == left) return;
  top = new_top;
  left = new_left;
  writer = std::make_unique<FrameWriter>(Controls());
  pixels.SetOrigin(top, left);
}

void TerminalFrontEnd::Impl::Close() {
  if (restored) return;
  restored = true;
  pixels.Hide(out_fd);
  if (screen != nullptr && writer) {
    std::string release;
    writer->Release(release);
    if (features.key_reports) release += kKeyReportsOff;
    // Where there is no alternate screen (linux, screen by default), the
    // terminal keeps what is left on it: blanks in the default colours.
    release += ClearBytes(whole, LINES, COLS, PaintCell{});
    Send(release);
  }
  if (screen != nullptr) {
    endwin();
    delscreen(screen);
    screen = nullptr;
    // Leaving the alternate screen may bring back attributes saved with the
    // cursor (foot restores those of the last ESC 7).
    Send(whole.looks.reset);
  }
  if (have_saved) tcsetattr(in_fd, TCSADRAIN, &saved);
  signals.reset();
}

void TerminalFrontEnd::Impl::Draw() {
  if (LINES < kRows || COLS < kColumns) {
    DrawNotice();
    return;
  }
  if (too_small) ClearTerminal();
  input.SetDiscarding(false);
  // Under a pixel image the cells stay blank, so that no cell written over
  // it takes its pixels away and each frame's image is only what changed;
  // the last row keeps its symbols, which show where a terminal cannot
  // draw an image's last pixel rows (xterm).
  const int blank_rows = mode == ScreenMode::kGraphics && pixels.Active() ? kRows - 1 : 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::size_t i = static_cast<std::size_t>(row * kColumns + column);
      if (mode == ScreenMode::kText) {
        const Cell& cell = text.At(row + 1, column + 1);
        frame[i] = looks->Paint(encoder.CodeCell(cell.code), cell.foreground, cell.background);
      } else if (row < blank_rows) {
        frame[i] = cleared;
      } else {
        const SymbolCell& cell = symbols[i];
        frame[i] = looks->Paint(encoder.SymbolCell(cell.glyph), cell.foreground, cell.background);
      }
    }
  }
  writer->SetProtectLastCell(wraps_early && top + kRows == LINES && left + kColumns == COLS);
  std::string bytes;
  bytes.reserve(4096);
  CellMask written{};
  writer->Write(frame, bytes, &written);
  Send(bytes);
  if (mode == ScreenMode::kGraphics && pixels.Show(out_fd, written)) writer->LoseState();
}

void TerminalFrontEnd::Impl::DrawNotice() {
  if (!too_small) {
    too_small = true;
    pixels.Hide(out_fd);
    std::string release;
    writer->Release(release);
    Send(release);
  }
  // Keys would act on a screen no one sees.
  input.SetDiscarding(true);
  if (notice_rows == LINES && notice_columns == COLS) return;
  notice_rows = LINES;
  notice_columns = COLS;
  const std::string utf8 = "Il terminale è troppo piccolo: servono almeno 80 colonne e 25 righe (ora " +
                           std::to_string(COLS) + " × " + std::to_string(LINES) + "). Ingrandisci la finestra.";
  std::u32string notice;
  for (std::string_view rest = utf8; !rest.empty();) {
    const Utf8Step step = DecodeUtf8(rest);
    if (step.code_point) notice += *step.code_point;
    rest.remove_prefix(std::max<std::size_t>(step.used, 1));
  }
  const auto paint = [this](char32_t ch) {
    PaintCell glyph;
    if ((ch >= 0x20 && ch < 0x7F) || LocalePrintable(ch, encoder.Set())) {
      glyph = encoder.Encode(ch);
    } else if (const auto code = UnicodeToCp437(ch)) {
      glyph = encoder.CodeCell(*code);
    } else {
      glyph = GlyphCell(ch == U'\u00D7' ? "x" : "?");  // the multiplication sign
    }
    return looks->Paint(glyph, colour::kWhite, colour::kBlack);
  };
  Send(NoticeBytes(whole, LINES, COLS, cleared, NoticeLines(notice, COLS, LINES), paint));
  writer->Cleared(cleared);
}

void TerminalFrontEnd::Impl::Repaint() {
  pixels.Hide(out_fd);
  notice_rows = notice_columns = 0;  // the notice, if it is shown, is drawn again whole
  if (LINES >= kRows && COLS >= kColumns) ClearTerminal();
  Draw();
}

void TerminalFrontEnd::Impl::HandleEvents() {
  const SignalGuard::Events events = signals->TakeEvents();
  if (events.continued) {
    // Back from a stop: the stop gave the terminal back with our own bytes,
    // behind curses's back, so curses still takes itself to be in program
    // mode. It must not leave it a second time (endwin would write its own
    // ending on the shell's screen): the terminal is taken again directly.
    writer->LoseState();
    reset_prog_mode();
    Send(RetakeBytes());
  }
  if (events.resized || events.continued) {
    winsize size{};
    if (ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resize_term(size.ws_row, size.ws_col);
    Repaint();
    if (events.continued && features.key_reports) Send(kKeyReportsOn);
  }
}

TerminalFrontEnd::TerminalFrontEnd(TerminalEnvironment environment, TerminalReplies replies)
    : impl_(std::make_unique<Impl>(environment, replies)) {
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
  if (screens.mode != t.mode && t.pixels.Shown()) {
    t.pixels.Hide(t.out_fd);
    // Sixel pixels stay until their cells are sent again: the whole
    // terminal is cleared and repainted.
    if (LINES >= kRows && COLS >= kColumns) t.ClearTerminal();
  }
  t.mode = screens.mode;
  if (screens.mode == ScreenMode::kText) {
    t.text = screens.text.Cells();
  } else {
    t.converter->Render(screens.graphics, t.symbols);
    t.pixels.Keep(screens.graphics);
  }
  t.Draw();
}

void TerminalFrontEnd::WaitForKeys(Keyboard& keyboard, int timeout_ms) {
  Impl& t = *impl_;
  if (t.restored) throw TerminalLost("giudizio: il terminale è già stato restituito.");
  t.CheckOutput();
  t.input.WaitForKeys(keyboard, timeout_ms);
}

void TerminalFrontEnd::Bell() {
  if (!impl_->restored) beep();
}

TimeOfDay TerminalFrontEnd::Now() { return LocalTimeOfDay(); }

void TerminalFrontEnd::Pause(int delay_ms) {
  if (impl_->restored) return;
  impl_->CheckOutput();
  impl_->input.Pause(delay_ms);
}

void TerminalFrontEnd::Restore() { impl_->Close(); }

int TerminalFrontEnd::Colours() const { return impl_->colours.Colours(); }

bool TerminalFrontEnd::UnicodeGlyphs() const { return impl_->encoder.Set() == GlyphSet::kUnicode; }

}  // namespace giudizio
