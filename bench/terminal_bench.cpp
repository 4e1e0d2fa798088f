// terminal_bench: the terminal front-end under a pseudo-terminal. Prints the
// bytes sent for a change of the whole screen and for a change of one line of
// the narrative panel (46 characters), each against its goal, and the CPU
// time used while waiting for a key. Not a test: it prints figures.
//
//   terminal_bench [TERM]     (default xterm-256color)
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/front_end.h"
#include "frontends/terminal/run_with_terminal.h"
#include "frontends/terminal/terminal_front_end.h"

namespace giudizio {
namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kColumns = TextScreen::kColumns;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Two screens that differ in every cell of rows 1 to 24, shaped like the
// program's: frames, panel text, a status frame.
TextScreen MainScreen(bool second) {
  TextScreen screen;
  for (int row = 1; row <= 24; ++row) {
    screen.MoveCursor(row, 1);
    std::string line;
    for (int column = 1; column <= kColumns; ++column) {
      const int k = row * kColumns + column;
      if (!second) {
        line += static_cast<char>('a' + k % 26);
      } else {
        const bool border = column == 1 || column == 50 || column == 52 || column == 80 || row == 1 || row == 20;
        line += border ? static_cast<char>(column == 1 || column == 52 ? 186 : 205)
                       : static_cast<char>(k % 7 == 0 ? 138 : 'A' + k % 26);
      }
    }
    screen.SetForeground(second ? (row >= 21 ? 2 : 6) : 4);
    screen.WriteText(line);
  }
  return screen;
}

int Utf8Bytes(std::uint8_t code) {
  std::string out;
  AppendUtf8(out, code == 0 ? U' ' : Cp437ToUnicode(code));
  return static_cast<int>(out.size());
}

// The goal for a change from a to b: 1.3 × the UTF-8 bytes of the changed
// cells + 10 bytes per run of changed cells on a row.
double Goal(const TextScreen& a, const TextScreen& b, int* cells_out, int* runs_out) {
  int bytes = 0, runs = 0, cells = 0;
  for (int row = 1; row <= kRows; ++row) {
    bool in_run = false;
    for (int column = 1; column <= kColumns; ++column) {
      const bool changed = !(a.At(row, column) == b.At(row, column));
      if (changed) {
        bytes += Utf8Bytes(b.At(row, column).code);
        ++cells;
        if (!in_run) ++runs;
      }
      in_run = changed;
    }
  }
  *cells_out = cells;
  *runs_out = runs;
  return 1.3 * bytes + 10.0 * runs;
}

// A message from the child: a frame was shown ("frame NAME"), or a figure.
void Tell(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) std::_Exit(3);
}

// After a frame the child waits until the parent has counted its bytes.
void Frame(int report, int ack, const std::string& name) {
  Tell(report, "frame " + name);
  char c;
  if (read(ack, &c, 1) != 1) std::_Exit(3);
}

std::string GoalFigure(const std::string& name, const TextScreen& a, const TextScreen& b) {
  int cells = 0, runs = 0;
  const double goal = Goal(a, b, &cells, &runs);
  return "goal " + name + " " + std::to_string(goal) + " " + std::to_string(cells) + " " + std::to_string(runs);
}

void Child(int report, int ack) {
  const TerminalEnvironment environment = ReadTerminalEnvironment({});
  TerminalFrontEnd front_end(environment, AskTerminalAtStart(environment));
  Screens screens;
  Keyboard keyboard;

  screens.text = MainScreen(false);
  front_end.Show(screens);
  Frame(report, ack, "first");

  const TextScreen before = screens.text;
  screens.text = MainScreen(true);
  const auto start = std::chrono::steady_clock::now();
  front_end.Show(screens);
  const double show_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Frame(report, ack, "whole");
  Tell(report, GoalFigure("whole", before, screens.text));
  Tell(report, "show_ms " + std::to_string(show_ms));

  // One line of the narrative panel: row 5, columns 3 to 48, in colour 6.
  const TextScreen before_line = screens.text;
  screens.text.MoveCursor(5, 3);
  screens.text.SetForeground(6);
  screens.text.WriteText("e tutto questo perch\x8A non aveva studiato mai ");
  front_end.Show(screens);
  Frame(report, ack, "line");
  Tell(report, GoalFigure("line", before_line, screens.text));

  front_end.Show(screens);
  Frame(report, ack, "nothing");

  // Waiting: 2 s with a timeout, 2 s without one (the parent types a key at
  // 2 s), and 2 s of the exit dialog's polls, each as long as the console's.
  double cpu = CpuSeconds();
  front_end.WaitForKeys(keyboard, 2000);
  Tell(report, "cpu_timeout " + std::to_string((CpuSeconds() - cpu) * 1000.0));
  Tell(report, "type");
  cpu = CpuSeconds();
  while (!keyboard.HasKey()) front_end.WaitForKeys(keyboard, -1);
  Tell(report, "cpu_blocking " + std::to_string((CpuSeconds() - cpu) * 1000.0));
  keyboard.Discard();
  cpu = CpuSeconds();
  for (int i = 0; i < 2000 / Console::kPollWaitMs; ++i) front_end.WaitForKeys(keyboard, Console::kPollWaitMs);
  Tell(report, "cpu_polls " + std::to_string((CpuSeconds() - cpu) * 1000.0));
  front_end.Restore();
  Tell(report, "done");
}

}  // namespace
}  // namespace giudizio

int main(int argc, char** argv) {
  const char* term = argc > 1 ? argv[1] : "xterm-256color";
  int report[2], ack[2];
  if (pipe(report) != 0 || pipe(ack) != 0) return 1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (child == 0) {
    close(report[0]);
    close(ack[1]);
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    try {
      giudizio::Child(report[1], ack[0]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "terminal_bench: %s\n", e.what());
      std::_Exit(2);
    }
    std::_Exit(0);
  }
  close(report[1]);
  close(ack[0]);

  long bytes = 0;
  std::string lines;
  std::vector<std::pair<std::string, long>> frames;
  std::vector<std::string> figures;
  bool done = false;
  while (!done) {
    pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
    if (poll(fds, 2, 10000) <= 0) break;
    char buffer[65536];
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) bytes += n;
      if (n > 0 && std::getenv("TERMINAL_BENCH_DUMP")) fwrite(buffer, 1, static_cast<std::size_t>(n), stderr);
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = read(report[0], buffer, sizeof buffer);
      if (n <= 0) break;
      lines.append(buffer, static_cast<std::size_t>(n));
      std::size_t end;
      while ((end = lines.find('\n')) != std::string::npos) {
        const std::string line = lines.substr(0, end);
        lines.erase(0, end + 1);
        if (line.rfind("frame ", 0) == 0) {
          // Everything written before the child's message is in the pty now.
          pollfd rest{master, POLLIN, 0};
          while (poll(&rest, 1, 50) > 0) {
            const ssize_t m = read(master, buffer, sizeof buffer);
            if (m <= 0) break;
            bytes += m;
            if (std::getenv("TERMINAL_BENCH_DUMP")) fwrite(buffer, 1, static_cast<std::size_t>(m), stderr);
          }
          frames.emplace_back(line.substr(6), bytes);
          bytes = 0;
          if (write(ack[1], "k", 1) != 1) return 1;
        } else if (line == "type") {
          std::this_thread::sleep_for(std::chrono::seconds(2));
          if (write(master, "k", 1) != 1) return 1;
        } else if (line == "done") {
          done = true;
        } else {
          figures.push_back(line);
        }
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);

  auto figure = [&](const std::string& name) -> std::vector<double> {
    for (const std::string& f : figures) {
      if (f.rfind(name + " ", 0) != 0) continue;
      std::vector<double> values;
      const char* p = f.c_str() + name.size();
      char* next = nullptr;
      for (double v = std::strtod(p, &next); next != p; v = std::strtod(p, &next)) {
        values.push_back(v);
        p = next;
      }
      return values;
    }
    return {};
  };
  auto frame = [&](const std::string& name) -> long {
    for (const auto& [n, b] : frames)
      if (n == name) return b;
    return -1;
  };

  std::printf("terminal front-end under a pseudo-terminal, TERM=%s, 80 x 25\n", term);
  std::printf("  first frame (from blank):        %6ld bytes\n", frame("first"));
  const auto whole = figure("goal whole");
  const auto line = figure("goal line");
  if (whole.size() == 3 && line.size() == 3) {
    std::printf("  whole-screen change (%4.0f cells, %2.0f runs): %6ld bytes, goal <= %6.0f  %s\n", whole[1], whole[2],
                frame("whole"), whole[0], frame("whole") <= whole[0] ? "met" : "MISSED");
    std::printf("  one 46-character line (%2.0f cells, %1.0f run): %6ld bytes, goal <= %6.0f  %s\n", line[1], line[2],
                frame("line"), line[0], frame("line") <= line[0] ? "met" : "MISSED");
  }
  std::printf("  a frame with no change:          %6ld bytes\n", frame("nothing"));
  if (const auto ms = figure("show_ms"); !ms.empty()) std::printf("  time to show the whole change:   %6.2f ms\n", ms[0]);
  for (const char* name : {"cpu_timeout", "cpu_blocking", "cpu_polls"}) {
    const auto cpu = figure(name);
    if (cpu.empty()) continue;
    const char* what = std::strcmp(name, "cpu_timeout") == 0    ? "waiting 2 s with a timeout"
                       : std::strcmp(name, "cpu_blocking") == 0 ? "waiting 2 s for a key (no timeout)"
                                                                : "2 s of the exit dialog's polls";
    std::printf("  CPU %-36s %6.3f ms (%.3f ms per second; goal < 1)  %s\n", what, cpu[0], cpu[0] / 2.0,
                cpu[0] / 2.0 < 1.0 ? "met" : "MISSED");
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
