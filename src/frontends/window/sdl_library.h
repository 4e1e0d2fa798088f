// SDL2, loaded when the window opens and not before: the program links no
// SDL, so that a run in the terminal, --print and --help start without
// loading SDL and the sound, video and input libraries it depends on (they
// cost a start about 15 ms). The headers give the types and constants; the
// functions are reached through the table.
#pragma once

#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;  // SDL_syswm.h

namespace giudizio {

#define GIUDIZIO_SDL_FUNCTIONS(X)                                                                              \
  X(SDL_CloseAudioDevice) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_CreateRenderer) X(SDL_CreateTexture)       \
  X(SDL_CreateWindow) X(SDL_DestroyRenderer) X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_FreeSurface)      \
  X(SDL_GetCurrentVideoDriver) X(SDL_GetDisplayBounds) X(SDL_GetDisplayUsableBounds) X(SDL_GetError)            \
  X(SDL_GetQueuedAudioSize) X(SDL_GetRendererOutputSize) X(SDL_GetTicks64) X(SDL_InitSubSystem)                 \
  X(SDL_LockTexture) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_PollEvent) X(SDL_QueueAudio)          \
  X(SDL_Quit) X(SDL_QuitSubSystem) X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_SetHint)     \
  X(SDL_SetRenderDrawColor) X(SDL_SetWindowFullscreen) X(SDL_SetWindowIcon) X(SDL_SetWindowMinimumSize)          \
  X(SDL_ShowWindow) X(SDL_UnlockTexture) X(SDL_WaitEvent) X(SDL_WaitEventTimeout)

// The functions the window calls, each named as in SDL.
struct SdlLibrary {
#define GIUDIZIO_SDL_POINTER(name) decltype(&::name) name = nullptr;
  GIUDIZIO_SDL_FUNCTIONS(GIUDIZIO_SDL_POINTER)
#undef GIUDIZIO_SDL_POINTER
  // Declared here by hand: SDL_syswm.h brings in Xlib's macros.
  SDL_bool (*SDL_GetWindowWMInfo)(SDL_Window* window, ::SDL_SysWMinfo* info) = nullptr;
};

// Loads SDL2 (libSDL2-2.0.so.0) once and returns its functions, or nullptr
// with the loader's Italian message in error when it or one of its
// functions is missing.
const SdlLibrary* LoadSdl(std::string& error);

// Xlib's XSetIOErrorHandler, from the libX11 that SDL loaded, or nullptr.
using XIoErrorHandler = int (*)(void* display);
using SetXIoErrorHandler = XIoErrorHandler (*)(XIoErrorHandler);
SetXIoErrorHandler LoadXSetIOErrorHandler();

// Loads libX11 ahead of SDL's X11 driver and gives Xlib an error handler
// that passes over one harmless error, and passes every other one on to
// Xlib's own handler (which reports it and ends the process). SDL wakes a
// thread waiting for events by sending an event to the window from a second
// connection; when that event follows the window's close, the server can
// destroy the window first, and the BadWindow reply, read only when SDL
// closes that connection, would end a run that the close had ended well.
// SDL's driver keeps the handler it finds and passes errors on to it, so it
// must be set before the driver starts. Does nothing when libX11 is missing.
void PassOverEventsToClosedWindows();

// libwayland-client's wl_display_get_error, from the one SDL's Wayland
// driver loaded, or nullptr: nonzero once the connection has failed.
using WlDisplayGetError = int (*)(void* display);
WlDisplayGetError LoadWlDisplayGetError();
// ...and wl_display_get_fd: the connection's socket.
using WlDisplayGetFd = int (*)(void* display);
WlDisplayGetFd LoadWlDisplayGetFd();

}  // namespace giudizio
