// The window front-end on SDL2. Each shown screen becomes the core's
// picture, scaled on the CPU into a streaming texture of exactly the size it
// takes in the window and copied pixel for pixel, so that what the window
// shows is what the scaler made, with no filtering anywhere. Waiting is SDL's
// event wait: no busy loop, no redraw unless the screen changed or the
// system asks for one (exposure, resize).
#include "frontends/window/window_front_end.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "console/clock.h"
#include "frontends/window/sdl_library.h"
#include "frontends/window/window_bell.h"
#include "frontends/window/window_icon.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_size.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace giudizio {
namespace {

constexpr const char* kTitle = "Giudizio Sapientoso";
constexpr char kLostDisplay[] = "giudizio: il collegamento con lo schermo grafico si è interrotto.";

// SDL's reason is its own English; the teacher gets the display the window
// was asked of and what to check.
std::string CannotOpenWindow(const char* what) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  std::string display;
  if (x != nullptr && x[0] != '\0') display = std::string(" sullo schermo grafico «") + x + "»";
  else if (wayland != nullptr && wayland[0] != '\0') display = std::string(" sullo schermo grafico «") + wayland + "»";
  return std::string("giudizio: non riesco ") + what + display +
         ": controlla che DISPLAY o WAYLAND_DISPLAY nomini uno schermo acceso che ti lascia aprire finestre, "
         "oppure avvia giudizio in un terminale.";
}

// Xlib calls this when the connection to the display breaks, and ends the
// process if it returns; the window calls it when it finds its Wayland
// display gone. The run ends here as after a lost terminal, with nothing to
// give back (the display took the window with it).
int LostDisplay(void*) {
  // Said once: the display watch's thread and the main one may both find it.
  static std::atomic_flag said = ATOMIC_FLAG_INIT;
  if (said.test_and_set())
    for (;;) pause();  // until the other ends the process
  ssize_t written = write(STDERR_FILENO, kLostDisplay, sizeof kLostDisplay - 1);
  written = write(STDERR_FILENO, "\n", 1);
  (void)written;
  _exit(kFatalErrorStatus);
}

// Watches the Wayland display's socket from a thread of its own and ends the
// run as LostDisplay when the display closes it. SDL finds a lost Wayland
// display only when it reads from it, and may then wait or loop inside its
// event wait (its decorations' library does) without returning.
class DisplayWatch {
 public:
  void Start(int display_fd) {
    if (display_fd < 0 || pipe2(stop_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([display_fd, stop = stop_[0]] {
      pollfd fds[2] = {{display_fd, POLLRDHUP, 0}, {stop, POLLIN, 0}};
      for (;;) {
        if (poll(fds, 2, -1) < 0) {
          if (errno == EINTR) continue;
          return;
        }
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) LostDisplay(nullptr);
      }
    });
  }
  // Before SDL closes the socket.
  void Stop() {
    if (!thread_.joinable()) return;
    const char byte = 0;
    while (write(stop_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    close(stop_[0]);
    close(stop_[1]);
  }
  ~DisplayWatch() { Stop(); }

 private:
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace

bool WindowWanted(bool stdin_is_terminal, const char* display, const char* wayland_display) {
  return !stdin_is_terminal && !VideoDrivers(display, wayland_display).empty();
}

std::string VideoDrivers(const char* display, const char* wayland_display) {
  const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
  std::string drivers;
  // X first, as SDL itself prefers it (Wayland desktops run X programs too).
  if (set(display)) drivers = "x11";
  if (set(wayland_display)) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

struct WindowFrontEnd::Impl {
  WindowOptions options;
  const SdlLibrary* sdl = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_width = 0;
  int texture_height = 0;
  bool texture_current = false;  // the texture holds the picture at its size
  bool video = false;
  bool closed = false;

  Picture picture;
  bool have_picture = false;
  bool repaint = false;  // the system asked for the window to be drawn again
  bool fullscreen = false;

  // On Wayland, SDL's connection to the display, to tell a display that went
  // away: SDL then only stops delivering events (its waits return at once,
  // or it sends a quit as if the window had been closed).
  void* wayland_display = nullptr;
  WlDisplayGetError wayland_display_error = nullptr;
  DisplayWatch display_watch;

  WindowKeys keys;
  std::vector<KeyStroke> pending;  // arrived, not yet delivered
  WindowBell bell;

  void Open();
  void Close();
  // Ends the run as after a lost terminal when the Wayland display has gone.
  void CheckDisplay() const;
  void SetIcon();
  void Present();
  void Handle(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  // Handles events until the deadline (SDL ticks; none: no end), or, when
  // stop_at_key, until a key has arrived.
  void Pump(std::optional<std::uint64_t> deadline, bool stop_at_key);
  void TakeArrived();
  bool Deliver(Keyboard& keyboard);
};

void WindowFrontEnd::Impl::Open() {
  std::string missing;
  sdl = LoadSdl(missing);
  if (sdl == nullptr) throw WindowUnusable("giudizio: " + missing);
  bell.Use(sdl);
  // The program answers its signals itself; the screen saver may run while
  // the program waits for a key; a compositor keeps the window free of tears.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl->SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  sdl->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The picture is scaled on the CPU: the renderer only copies its pixels
  // into the window's own framebuffer (X's shared memory). A GPU renderer,
  // or SDL's framebuffer through one, would load the OpenGL stack for that
  // (about 90 MB resident with Mesa) and start slower. SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still decide.
  sdl->SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl->SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kTitle);
  // Only the drivers of a display a teacher can see, and only those the
  // environment names a display for: left to itself, SDL would fall back to
  // drawing off the screen. SDL_VIDEODRIVER, when set, decides.
  if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked == nullptr || asked[0] == '\0') {
    const std::string drivers = VideoDrivers(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (drivers.empty())
      throw WindowUnusable("giudizio: non c'è uno schermo grafico su cui aprire la finestra "
                           "(né DISPLAY né WAYLAND_DISPLAY sono impostate).");
    sdl->SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (const char* display = std::getenv("DISPLAY"); display != nullptr && display[0] != '\0')
    PassOverEventsToClosedWindows();
  if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowUnusable(CannotOpenWindow("ad aprire la finestra"));
  video = true;

  SDL_Rect usable{0, 0, 0, 0};
  if (sdl->SDL_GetDisplayUsableBounds(0, &usable) != 0) sdl->SDL_GetDisplayBounds(0, &usable);
  const WindowSize size = ChooseWindowSize(usable.w, usable.h, options.aspect);
  window = sdl->SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr)
    throw WindowUnusable(CannotOpenWindow("ad aprire la finestra"));
  const WindowSize least = MinimumWindowSize(options.aspect);
  sdl->SDL_SetWindowMinimumSize(window, least.width, least.height);
  SetIcon();
  const char* driver = sdl->SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0)
    if (const SetXIoErrorHandler set_handler = LoadXSetIOErrorHandler()) set_handler(LostDisplay);
  if (driver != nullptr && std::strcmp(driver, "wayland") == 0) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl->SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WAYLAND) {
      wayland_display = info.info.wl.display;
      wayland_display_error = LoadWlDisplayGetError();
      if (const WlDisplayGetFd get_fd = LoadWlDisplayGetFd()) display_watch.Start(get_fd(wayland_display));
    }
  }

  renderer = sdl->SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = sdl->SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr)
    throw WindowUnusable(CannotOpenWindow("a disegnare nella finestra"));
  // Shown once the renderer is there: an OpenGL renderer (when asked for)
  // makes SDL create the window anew, which should not flash by. Black until
  // the first frame.
  sdl->SDL_ShowWindow(window);
  sdl->SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  sdl->SDL_RenderClear(renderer);
  sdl->SDL_RenderPresent(renderer);
}

void WindowFrontEnd::Impl::CheckDisplay() const {
  if (wayland_display != nullptr && wayland_display_error != nullptr && wayland_display_error(wayland_display) != 0)
    LostDisplay(nullptr);
}

void WindowFrontEnd::Impl::SetIcon() {
  const WindowIcon icon = TitleIcon();
  SDL_Surface* surface = sdl->SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels), icon.size,
                                                            icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  sdl->SDL_SetWindowIcon(window, surface);
  sdl->SDL_FreeSurface(surface);
}

void WindowFrontEnd::Impl::Close() {
  if (closed) return;
  closed = true;
  if (sdl == nullptr) return;
  if (texture != nullptr) sdl->SDL_DestroyTexture(texture);
  if (renderer != nullptr) sdl->SDL_DestroyRenderer(renderer);
  if (window != nullptr) sdl->SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  display_watch.Stop();
  bell.Shutdown();
  if (video) sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video = false;
  sdl->SDL_Quit();
}

void WindowFrontEnd::Impl::Present() {
  repaint = false;
  if (renderer == nullptr) return;
  int width = 0, height = 0;
  if (sdl->SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
  const PicturePlacement at = FitPicture(width, height, options.aspect);
  sdl->SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  sdl->SDL_RenderClear(renderer);
  if (have_picture && at.width > 0 && at.height > 0) {
    if (texture == nullptr || texture_width != at.width || texture_height != at.height) {
      if (texture != nullptr) sdl->SDL_DestroyTexture(texture);
      texture = sdl->SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, at.width, at.height);
      texture_width = at.width;
      texture_height = at.height;
      texture_current = false;
    }
    if (texture != nullptr && !texture_current) {
      void* pixels = nullptr;
      int pitch = 0;
      if (sdl->SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        ScalePicture(picture, PicturePlacement{0, 0, at.width, at.height}, PixelOrder::kArgb,
                     static_cast<std::uint32_t*>(pixels), at.width, at.height, pitch / 4);
        sdl->SDL_UnlockTexture(texture);
        texture_current = true;
      }
    }
    if (texture != nullptr) {
      const SDL_Rect where{at.x, at.y, at.width, at.height};
      sdl->SDL_RenderCopy(renderer, texture, nullptr, &where);
    }
  }
  sdl->SDL_RenderPresent(renderer);
}

void WindowFrontEnd::Impl::HandleKeyDown(const SDL_KeyboardEvent& key) {
  switch (CommandOfKey(key.keysym.sym, key.keysym.mod)) {
    case WindowCommand::kToggleFullscreen:
      keys.KeyUp();
      if (key.repeat != 0) return;
      fullscreen = !fullscreen;
      sdl->SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      repaint = true;
      return;
    case WindowCommand::kBreak:
      throw WindowEnd(kBreakStatus, std::string(kBreakText));
    case WindowCommand::kNone:
      break;
  }
  if (const std::optional<KeyStroke> stroke = keys.KeyDown(key.keysym.sym, key.keysym.mod)) pending.push_back(*stroke);
}

void WindowFrontEnd::Impl::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      CheckDisplay();
      throw WindowEnd(kWindowClosedStatus, "");
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw WindowEnd(kWindowClosedStatus, "");
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          repaint = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      texture_current = false;
      repaint = true;
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      keys.KeyUp();
      break;
    case SDL_TEXTINPUT:
      for (const KeyStroke& stroke : keys.Text(event.text.text)) pending.push_back(stroke);
      break;
    default:
      break;
  }
}

void WindowFrontEnd::Impl::TakeArrived() {
  CheckDisplay();
  SDL_Event event;
  while (sdl->SDL_PollEvent(&event) != 0) Handle(event);
  bell.Tick(sdl->SDL_GetTicks64());
  if (repaint) Present();
}

void WindowFrontEnd::Impl::Pump(std::optional<std::uint64_t> deadline, bool stop_at_key) {
  for (;;) {
    if (stop_at_key && !pending.empty()) return;
    const std::uint64_t now = sdl->SDL_GetTicks64();
    if (deadline && now >= *deadline) return;
    std::optional<std::uint64_t> wake = deadline;
    if (const auto bell_wake = bell.WakeAt(); bell_wake && (!wake || *bell_wake < *wake)) wake = bell_wake;
    SDL_Event event;
    int got = 0;
    if (!wake) {
      got = sdl->SDL_WaitEvent(&event);
      // An endless wait ends without an event only when SDL can no longer
      // read the display's.
      if (got == 0) {
        CheckDisplay();
        LostDisplay(nullptr);
      }
    } else {
      const std::uint64_t wait = *wake > now ? *wake - now : 0;
      got = sdl->SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::uint64_t>(wait, 1u << 30)));
    }
    if (got != 0) Handle(event);
    TakeArrived();
  }
}

bool WindowFrontEnd::Impl::Deliver(Keyboard& keyboard) {
  if (pending.empty()) return false;
  for (const KeyStroke& key : pending) keyboard.Push(key);
  pending.clear();
  return true;
}

WindowFrontEnd::WindowFrontEnd(WindowOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  try {
    impl_->Open();
  } catch (...) {
    impl_->Close();
    throw;
  }
}

WindowFrontEnd::~WindowFrontEnd() { impl_->Close(); }

void WindowFrontEnd::Show(const Screens& screens) {
  Impl& w = *impl_;
  if (w.closed) return;
  DrawPicture(screens, w.picture);
  w.have_picture = true;
  w.texture_current = false;
  w.Present();
}

void WindowFrontEnd::WaitForKeys(Keyboard& keyboard, int timeout_ms) {
  Impl& w = *impl_;
  if (w.closed) throw WindowEnd(kFatalErrorStatus, kLostDisplay);
  if (w.Deliver(keyboard)) return;
  if (timeout_ms == 0) {
    w.TakeArrived();
  } else {
    std::optional<std::uint64_t> deadline;
    if (timeout_ms > 0) deadline = w.sdl->SDL_GetTicks64() + static_cast<std::uint64_t>(timeout_ms);
    w.Pump(deadline, true);
  }
  w.Deliver(keyboard);
}

void WindowFrontEnd::Bell() {
  if (!impl_->closed) impl_->bell.Ring();
}

TimeOfDay WindowFrontEnd::Now() { return LocalTimeOfDay(); }

void WindowFrontEnd::Pause(int delay_ms) {
  Impl& w = *impl_;
  if (w.closed) return;
  w.Pump(w.sdl->SDL_GetTicks64() + static_cast<std::uint64_t>(std::max(delay_ms, 0)), false);
}

void WindowFrontEnd::Restore() { impl_->Close(); }

}  // namespace giudizio
