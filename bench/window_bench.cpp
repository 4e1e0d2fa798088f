// window_bench: the window's figures on the X server DISPLAY names (Xvfb,
// started by run_bench.py), as a user meets them: the program started with
// --window, its window watched with the X Damage extension (a frame is shown
// when the X server has its pixels) and keys typed with XTest.
//
//   window_bench PROGRAM ROUNDS
//
// Writes one JSON object: first_frame_ms (exec to the first frame that is
// not all black: the title's first), title (the frames the window showed
// from that one to the credit, where the title waits for a key, and the ms
// between them, beside the same for the core on the headless front-end,
// whose time is only its pauses: the pace every front-end should keep), waits (ms of CPU per second while the
// program waits 2 s in each of its waits, from /proc/PID/schedstat), keys
// (for 1, 2, Esc and C in the main loop and exit dialog, ms from the key
// sent to the first damage after it, ROUNDS each), status and peak_rss_kib
// (wait4) of the whole session, which ends with Esc Esc.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "present/picture.h"
#include "programs/headless/headless_program.h"

namespace {

constexpr const char* kTitle = "Giudizio Sapientoso";

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class Watch {
 public:
  explicit Watch(const char* program) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw std::runtime_error("cannot open the display");
    int error_base = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display_, &damage_event_, &error_base))
      throw std::runtime_error("no Damage extension");
    if (!XTestQueryExtension(display_, &error_base, &error_base, &major, &minor))
      throw std::runtime_error("no XTest extension");
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    started_ms_ = NowMs();
    pid_ = fork();
    if (pid_ == 0) {
      execl(program, program, "--window", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Events until the first frame of the title; returns its time from exec.
  double FirstFrame() {
    for (;;) {
      const double at = Next(10000);
      if (at < 0) throw std::runtime_error("no window appeared");
      if (window_ != 0 && last_was_damage_ && !AllBlack()) {
        first_frame_at_ = at;
        return at - started_ms_;
      }
    }
  }

  // The rest of the title up to its key wait (no frame for quiet_ms): the
  // frames shown since the first, that one included, and the ms from the
  // first to the last.
  std::pair<int, double> TitleFrames(double quiet_ms) {
    int frames = 1;
    double last = first_frame_at_;
    for (double at; (at = Next(quiet_ms)) >= 0;) {
      if (!last_was_damage_) continue;
      ++frames;
      last = at;
    }
    return {frames, last - first_frame_at_};
  }

  // Handles events until none came for quiet_ms.
  void Settle(double quiet_ms) {
    while (Next(quiet_ms) >= 0) {
    }
  }

  // Sends a key (an X key name, with "ctrl+" allowed) and returns the ms to
  // the first damage after it, then lets the program settle.
  double TimeKey(const std::string& name) {
    const double sent = SendKey(name);
    for (;;) {
      const double at = Next(5000);
      if (at < 0) throw std::runtime_error("no frame after the key " + name);
      if (last_was_damage_) {
        Settle(150);
        return at - sent;
      }
    }
  }

  double SendKey(const std::string& name) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
    if (code == 0) throw std::runtime_error("no key " + name);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
    return NowMs();
  }

  void Type(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      SendKey(key);
      Settle(60);
    }
    Settle(300);
  }

  // ms of CPU a second while the program waits for seconds.
  double IdleCpu(double seconds) {
    Settle(300);
    const double before = CpuMs();
    const double end = NowMs() + seconds * 1000;
    while (NowMs() < end) Next(end - NowMs());
    return (CpuMs() - before) / seconds;
  }

  // Waits for the program's end: its exit status and peak memory.
  std::pair<int, long> End() {
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      rusage usage{};
      if (wait4(pid_, &status, WNOHANG, &usage) == pid_)
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss};
      Next(20);
    }
    kill(pid_, SIGKILL);
    throw std::runtime_error("the program did not end");
  }

  ~Watch() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

 private:
  // The next event within timeout_ms: its arrival time, or -1 for none.
  double Next(double timeout_ms) {
    if (XPending(display_) == 0) {
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(timeout_ms)) <= 0) return -1;
    }
    XEvent event;
    XNextEvent(display_, &event);
    const double at = NowMs();
    last_was_damage_ = false;
    if (event.type == MapNotify && window_ == 0) {
      char* name = nullptr;
      if (XFetchName(display_, event.xmap.window, &name) != 0 && name != nullptr) {
        if (std::strcmp(name, kTitle) == 0) {
          window_ = event.xmap.window;
          damage_ = XDamageCreate(display_, window_, XDamageReportNonEmpty);
          XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        }
        XFree(name);
      }
    } else if (event.type == damage_event_ + XDamageNotify) {
      XDamageSubtract(display_, damage_, None, None);
      last_was_damage_ = true;
    }
    return at;
  }

  bool AllBlack() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return true;
    bool black = true;
    for (int y = 0; y < attributes.height && black; ++y)
      for (int x = 0; x < attributes.width && black; ++x) black = (XGetPixel(image, x, y) & 0xFFFFFF) == 0;
    XDestroyImage(image);
    return black;
  }

  double CpuMs() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/schedstat");
    double ns = 0;
    stat >> ns;
    return ns / 1e6;
  }

  Display* display_ = nullptr;
  int damage_event_ = 0;
  Window window_ = 0;
  Damage damage_ = 0;
  bool last_was_damage_ = false;
  double started_ms_ = 0;
  double first_frame_at_ = 0;
  pid_t pid_ = -1;
};

// The same on the headless front-end: the frames the core shows from the
// first that is not all black to the credit, and its pauses between the first
// and the last of them.
std::pair<int, double> CoreTitleFrames() {
  giudizio::HeadlessFrontEnd front_end;
  int frames = 0;
  int first_ms = 0, last_ms = 0;
  front_end.OnShow([&](const giudizio::Screens& screens) {
    const giudizio::Picture picture = giudizio::DrawPicture(screens);
    if (frames == 0) {
      bool black = true;
      for (std::size_t i = 0; i < picture.indexes.size() && black; ++i) {
        const giudizio::Rgb c = picture.colours[picture.indexes[i] & 15];
        black = c.r == 0 && c.g == 0 && c.b == 0;
      }
      if (black) return;
      first_ms = front_end.paused_ms();
    }
    ++frames;
    last_ms = front_end.paused_ms();
  });
  giudizio::RandomState random;
  try {
    giudizio::RunHeadlessProgram(front_end, random);
  } catch (const giudizio::ScriptExhausted&) {
  }
  return {frames, last_ms - first_ms};
}

std::string List(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_bench PROGRAM ROUNDS\n");
    return 2;
  }
  try {
    const int rounds = std::atoi(argv[2]);
    Watch watch(argv[1]);
    const double first_frame_ms = watch.FirstFrame();
    const auto [title_frames, title_ms] = watch.TitleFrames(300);
    const auto [core_frames, core_ms] = CoreTitleFrames();
    std::map<std::string, double> waits;
    waits["title key wait"] = watch.IdleCpu(2);
    watch.Type({"space"});
    waits["wait after the bell"] = watch.IdleCpu(2);
    watch.Type({"x"});
    waits["field editor"] = watch.IdleCpu(2);
    watch.Type({"m", "a", "r", "i", "o", "Return", "r", "o", "s", "s", "i", "Return"});
    waits["sex key"] = watch.IdleCpu(2);
    watch.Type({"m", "s", "t", "o", "r", "i", "a", "Return"});
    waits["main loop"] = watch.IdleCpu(2);
    watch.Type({"Escape"});
    waits["exit dialog"] = watch.IdleCpu(2);
    watch.Type({"c"});
    std::map<std::string, std::vector<double>> keys;
    for (int i = 0; i < rounds; ++i) {
      keys["1"].push_back(watch.TimeKey("1"));
      keys["2"].push_back(watch.TimeKey("2"));
      keys["Esc"].push_back(watch.TimeKey("Escape"));
      keys["C"].push_back(watch.TimeKey("c"));
    }
    watch.Type({"Escape", "Escape"});
    const auto [status, peak_rss_kib] = watch.End();
    std::string json = "{\"first_frame_ms\": " + std::to_string(first_frame_ms) +
                       ", \"title\": {\"frames\": " + std::to_string(title_frames) +
                       ", \"ms\": " + std::to_string(title_ms) + ", \"core_frames\": " + std::to_string(core_frames) +
                       ", \"core_ms\": " + std::to_string(core_ms) + "}, \"waits\": {";
    bool first = true;
    for (const auto& [name, cpu] : waits) {
      json += (first ? "\"" : ", \"") + name + "\": " + std::to_string(cpu);
      first = false;
    }
    json += "}, \"keys\": {";
    first = true;
    for (const auto& [name, times] : keys) {
      json += (first ? "\"" : ", \"") + name + "\": " + List(times);
      first = false;
    }
    json += "}, \"status\": " + std::to_string(status) + ", \"peak_rss_kib\": " + std::to_string(peak_rss_kib) + "}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window_bench: %s\n", e.what());
    return 1;
  }
}
