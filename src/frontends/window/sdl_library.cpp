// SDL2, Xlib and libwayland-client through dlopen.
#include "frontends/window/sdl_library.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace giudizio {

const SdlLibrary* LoadSdl(std::string& error) {
  static SdlLibrary library;
  static bool loaded = false;
  static std::string failure;
  if (!loaded && failure.empty()) {
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      failure = std::string("manca la libreria SDL2: ") + (why != nullptr ? why : "libSDL2-2.0.so.0");
    } else {
#define GIUDIZIO_SDL_LOAD(name)                                                              \
  library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                  \
  if (library.name == nullptr && failure.empty()) failure = "la libreria SDL2 non ha " #name;
      GIUDIZIO_SDL_FUNCTIONS(GIUDIZIO_SDL_LOAD)
      GIUDIZIO_SDL_LOAD(SDL_GetWindowWMInfo)
#undef GIUDIZIO_SDL_LOAD
      loaded = failure.empty();
    }
  }
  if (!loaded) {
    error = failure;
    return nullptr;
  }
  return &library;
}

SetXIoErrorHandler LoadXSetIOErrorHandler() {
  // Already loaded by SDL's X11 driver; RTLD_NOLOAD takes that one, never another.
  void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<SetXIoErrorHandler>(dlsym(handle, "XSetIOErrorHandler"));
}

namespace {

using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
XErrorHandlerFunction xlib_error_handler = nullptr;

int PassOverEventToClosedWindow(Display* display, XErrorEvent* error) {
  // The program sends no event itself; SDL sends its wake-ups to the window
  // and its window manager messages to the root window, which never goes.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return xlib_error_handler != nullptr ? xlib_error_handler(display, error) : 0;
}

}  // namespace

void PassOverEventsToClosedWindows() {
  if (xlib_error_handler != nullptr) return;
  // Kept loaded: SDL's driver opens the same library by the same name.
  void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return;
  const auto set_handler =
      reinterpret_cast<XErrorHandlerFunction (*)(XErrorHandlerFunction)>(dlsym(handle, "XSetErrorHandler"));
  if (set_handler == nullptr) return;
  // Xlib gives back its own default handler when none was set before.
  xlib_error_handler = set_handler(PassOverEventToClosedWindow);
}

namespace {

void* WaylandSymbol(const char* name) {
  // Already loaded by SDL's Wayland driver, as libX11 above.
  void* handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
  return handle == nullptr ? nullptr : dlsym(handle, name);
}

}  // namespace

WlDisplayGetError LoadWlDisplayGetError() {
  return reinterpret_cast<WlDisplayGetError>(WaylandSymbol("wl_display_get_error"));
}

WlDisplayGetFd LoadWlDisplayGetFd() { return reinterpret_cast<WlDisplayGetFd>(WaylandSymbol("wl_display_get_fd")); }

}  // namespace giudizio
