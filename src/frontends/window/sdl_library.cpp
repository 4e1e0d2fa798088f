// SDL2, Xlib and libwayland-client through the loader.
#include "frontends/window/sdl_library.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "loader/native_library.h"

namespace giudizio {

const SdlLibrary* LoadSdl(std::string& error) {
  return LoadNativeTable<SdlLibrary>(
      "libSDL2-2.0.so.0", "libsdl2-2.0-0", "aprire la finestra",
      [](SdlLibrary& library, void* handle, const char* soname, std::string& why) {
#define GIUDIZIO_SDL_LOAD(name) \
  library.name = reinterpret_cast<decltype(&::name)>(NativeFunction(handle, soname, #name, why));
        GIUDIZIO_SDL_FUNCTIONS(GIUDIZIO_SDL_LOAD)
        GIUDIZIO_SDL_LOAD(SDL_GetWindowWMInfo)
#undef GIUDIZIO_SDL_LOAD
      },
      error);
}

SetXIoErrorHandler LoadXSetIOErrorHandler() {
  // Already loaded by SDL's X11 driver: that one, never another.
  return reinterpret_cast<SetXIoErrorHandler>(LoadedFunction("libX11.so.6", "XSetIOErrorHandler"));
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
  std::string missing;
  void* handle = OpenNativeLibrary("libX11.so.6", "libx11-6", "la finestra su X", missing);
  if (handle == nullptr) return;
  const auto set_handler = reinterpret_cast<XErrorHandlerFunction (*)(XErrorHandlerFunction)>(
      NativeFunction(handle, "libX11.so.6", "XSetErrorHandler", missing));
  if (set_handler == nullptr) return;
  // Xlib gives back its own default handler when none was set before.
  xlib_error_handler = set_handler(PassOverEventToClosedWindow);
}

// libwayland-client's functions, from the one SDL's Wayland driver loaded.
WlDisplayGetError LoadWlDisplayGetError() {
  return reinterpret_cast<WlDisplayGetError>(LoadedFunction("libwayland-client.so.0", "wl_display_get_error"));
}

WlDisplayGetFd LoadWlDisplayGetFd() {
  return reinterpret_cast<WlDisplayGetFd>(LoadedFunction("libwayland-client.so.0", "wl_display_get_fd"));
}

}  // namespace giudizio
