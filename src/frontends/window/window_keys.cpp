// SDL's key events as the PC's key strokes.
#include "frontends/window/window_keys.h"

#include "console/cp437.h"

namespace giudizio {

std::optional<PcKey> PcKeyOfSdl(SDL_Keycode key, bool num_lock) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return PcKey::kEnter;
    case SDLK_ESCAPE: return PcKey::kEscape;
    case SDLK_BACKSPACE: return PcKey::kBackspace;
    case SDLK_TAB: return PcKey::kTab;
    case SDLK_UP: return PcKey::kUp;
    case SDLK_DOWN: return PcKey::kDown;
    case SDLK_LEFT: return PcKey::kLeft;
    case SDLK_RIGHT: return PcKey::kRight;
    case SDLK_HOME: return PcKey::kHome;
    case SDLK_END: return PcKey::kEnd;
    case SDLK_PAGEUP: return PcKey::kPageUp;
    case SDLK_PAGEDOWN: return PcKey::kPageDown;
    case SDLK_INSERT: return PcKey::kInsert;
    case SDLK_DELETE: return PcKey::kDelete;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return FunctionPcKey(static_cast<int>(key - SDLK_F1) + 1);
  // The keypad's digits and point type themselves with Num Lock on (as text);
  // with it off they are the cursor and editing keys printed under them.
  if (!num_lock) {
    switch (key) {
      case SDLK_KP_8: return PcKey::kUp;
      case SDLK_KP_2: return PcKey::kDown;
      case SDLK_KP_4: return PcKey::kLeft;
      case SDLK_KP_6: return PcKey::kRight;
      case SDLK_KP_7: return PcKey::kHome;
      case SDLK_KP_1: return PcKey::kEnd;
      case SDLK_KP_9: return PcKey::kPageUp;
      case SDLK_KP_3: return PcKey::kPageDown;
      case SDLK_KP_0: return PcKey::kInsert;
      case SDLK_KP_PERIOD: return PcKey::kDelete;
      default: break;
    }
  }
  if (key >= 0x20 && key < 0x7F) return PcKeyOf(static_cast<char>(key));
  return std::nullopt;
}

unsigned PcModifiers(Uint16 sdl_modifiers) {
  unsigned modifiers = modifier::kNone;
  if (sdl_modifiers & KMOD_SHIFT) modifiers |= modifier::kShift;
  if (sdl_modifiers & KMOD_CTRL) modifiers |= modifier::kCtrl;
  if (sdl_modifiers & KMOD_LALT) modifiers |= modifier::kAlt;
  return modifiers;
}

WindowCommand CommandOfKey(SDL_Keycode key, Uint16 sdl_modifiers) {
  if (key == SDLK_F11 && (sdl_modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT)) == 0) return WindowCommand::kToggleFullscreen;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (sdl_modifiers & KMOD_ALT) != 0 &&
      (sdl_modifiers & KMOD_CTRL) == 0)
    return WindowCommand::kToggleFullscreen;
  if (key == SDLK_PAUSE && (sdl_modifiers & KMOD_CTRL) != 0) return WindowCommand::kBreak;
  return WindowCommand::kNone;
}

std::optional<KeyStroke> WindowKeys::KeyDown(SDL_Keycode key, Uint16 sdl_modifiers) {
  text_taken_ = false;
  const std::optional<PcKey> pc_key = PcKeyOfSdl(key, (sdl_modifiers & KMOD_NUM) != 0);
  if (!pc_key) return std::nullopt;
  const unsigned modifiers = PcModifiers(sdl_modifiers);
  // A key that types a character gives it through text input, unless Ctrl or
  // Alt changes what it gives.
  const bool types_text = static_cast<int>(*pc_key) < static_cast<int>(PcKey::kEnter);
  if (types_text && (modifiers & (modifier::kCtrl | modifier::kAlt)) == 0) return std::nullopt;
  if (types_text) text_taken_ = true;
  const KeyStroke stroke = PcKeyStroke(*pc_key, modifiers);
  // A combination the PC gives no code for (Ctrl+1, Ctrl+F11...) is no key.
  if (stroke == KeyStroke::Scan(scan::kNone)) return std::nullopt;
  return stroke;
}

std::vector<KeyStroke> WindowKeys::Text(std::string_view utf8) {
  std::vector<KeyStroke> keys;
  if (text_taken_) {
    text_taken_ = false;
    return keys;
  }
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    if (step.code_point) keys.push_back(TextKeyStroke(*step.code_point));
    utf8.remove_prefix(step.used > 0 ? step.used : 1);
  }
  return keys;
}

}  // namespace giudizio
