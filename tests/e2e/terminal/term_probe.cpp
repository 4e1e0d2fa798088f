// term_probe: a small program of the test suite that runs the terminal
// front-end the way giudizio does. It draws a known screen through the
// Console, then reads keys and writes each one to a log file (and on the
// screen), and it can end in each of the ways a run can end.
//
//   term_probe [--log=FILE] [--read] [--ascii] [--graphics]
//              [--end-key=C --end=normal|fatal|exception|abort|segv]
//              [--bell-key=C] [--fkey-text] [--pause=MS]
//
// Log lines: "poll 0 72" (PollKey's bytes) or "read 13" (ReadKey's code).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "frontends/terminal/run_with_terminal.h"

namespace giudizio {
namespace {

struct ProbeOptions {
  std::string log;
  bool read = false;
  bool graphics = false;
  bool fkey_text = false;
  char end_key = 0;
  std::string end = "normal";
  char bell_key = 0;
  int pause_ms = 0;  // a pause after the screen is drawn, as the title makes them
  TerminalOptions terminal;
};

void DrawKnownScreen(Console& console) {
  console.SetTextScreen();
  console.ClearScreen();
  console.SetForeground(7);
  console.WriteLine("term_probe: schermo di prova"_cp);
  // Row 2: the sixteen foreground colours, each hex digit in its own colour.
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  for (int c = 0; c < 16; ++c) {
    console.SetForeground(c);
    console.WriteText(kHex.substr(static_cast<std::size_t>(c), 1));
    console.WriteText(" ");
  }
  console.WriteLine("");
  console.SetForeground(6);
  console.WriteLine("╔═╤═╗║│╟─╢╚═╧═╝┼"_cp);
  console.SetForeground(2);
  console.WriteLine("àèéìòù«» →"_cp);
  // Row 5: the codes below 32 that show as glyphs when written, 127, and 0.
  std::string low;
  for (int code : {1, 2, 3, 4, 5, 6, 8, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 127, 0})
    low += static_cast<char>(code);
  console.SetForeground(4);
  console.WriteLine(low + "|");
  // Rows 6 and 7: codes 128 to 255.
  std::string high;
  for (int code = 128; code < 256; ++code) high += static_cast<char>(code);
  console.SetForeground(3);
  console.WriteLine(high.substr(0, 80));
  console.WriteLine(high.substr(80) + "|");
  // Row 10 written to column 80 with a line end: the next write is on row 11.
  console.SetForeground(7);
  console.MoveCursor(10, 1);
  std::string digits;
  for (int i = 0; i < 8; ++i) digits += "0123456789";
  console.WriteLine(digits);
  console.WriteText("X");
  console.MoveCursor(12, 1);
  console.SetForeground(14);
  console.WriteText("Tasti:");
  // Row 24 to column 80 without a line end: nothing scrolls.
  console.MoveCursor(24, 1);
  console.SetForeground(5);
  std::string letters;
  for (int i = 0; i < 8; ++i) letters += "abcdefghij";
  console.WriteText(letters);
}

void DrawGraphics(Console& console) {
  console.SetGraphicsScreen();
  GraphicsScreen& g = console.Graphics();
  // Cells (row 1, columns 1 to 10) in red, (row 2, columns 1 to 10) in light
  // green, the rest black: whole cells, whatever symbols show them.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 80; ++x) g.SetPixel(x, y, 4);
  for (int y = 14; y < 28; ++y)
    for (int x = 0; x < 80; ++x) g.SetPixel(x, y, 10);
  console.ShowFrame(0);
}

void Log(const ProbeOptions& options, const std::string& line) {
  if (options.log.empty()) return;
  if (FILE* f = std::fopen(options.log.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

[[noreturn]] void End(Console& console, const std::string& how) {
  if (how == "fatal") Fatal("errore di prova");
  if (how == "exception") throw std::runtime_error("eccezione di prova");
  if (how == "abort") std::abort();
  if (how == "segv") {
    std::raise(SIGSEGV);
    std::abort();
  }
  console.EndProgram(0);
}

int Probe(Console& console, const ProbeOptions& options) {
  if (options.fkey_text) console.SetFunctionKeyText(1, "1");
  if (options.graphics) {
    DrawGraphics(console);
    Log(options, "graphics");
    console.ReadKey();
  }
  DrawKnownScreen(console);
  if (options.pause_ms > 0) {
    Log(options, "pausing");
    console.ShowFrame(options.pause_ms);
  }
  Log(options, "ready");
  for (;;) {
    std::string shown;
    char first = 0;
    if (options.read) {
      const std::uint8_t code = console.ReadKey();
      shown = "read " + std::to_string(code);
      first = static_cast<char>(code);
    } else {
      const std::string key = console.PollKey();
      if (key.empty()) continue;
      shown = "poll";
      for (char c : key) shown += " " + std::to_string(static_cast<unsigned char>(c));
      first = key.size() == 1 ? key[0] : 0;
    }
    Log(options, shown);
    console.MoveCursor(13, 1);
    console.SetForeground(7);
    console.WriteText((shown + "          ").substr(0, 20));
    if (options.bell_key != 0 && first == options.bell_key) console.Bell();
    if (options.end_key != 0 && first == options.end_key) End(console, options.end);
  }
}

}  // namespace
}  // namespace giudizio

int main(int argc, char** argv) {
  giudizio::ProbeOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view name) { return std::string(arg.substr(name.size())); };
    if (arg.starts_with("--log=")) {
      options.log = value("--log=");
    } else if (arg == "--read") {
      options.read = true;
    } else if (arg == "--ascii") {
      options.terminal.ascii = true;
    } else if (arg == "--graphics") {
      options.graphics = true;
    } else if (arg == "--fkey-text") {
      options.fkey_text = true;
    } else if (arg.starts_with("--end-key=") && arg.size() == 11) {
      options.end_key = arg[10];
    } else if (arg.starts_with("--bell-key=") && arg.size() == 12) {
      options.bell_key = arg[11];
    } else if (arg.starts_with("--pause=")) {
      options.pause_ms = std::atoi(value("--pause=").c_str());
    } else if (arg.starts_with("--end=")) {
      options.end = value("--end=");
    } else {
      std::fprintf(stderr, "term_probe: opzione sconosciuta: %s\n", argv[i]);
      return 64;
    }
  }
  return giudizio::RunWithTerminal([&](giudizio::Console& console) { return giudizio::Probe(console, options); },
                                   options.terminal);
}
