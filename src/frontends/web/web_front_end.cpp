// The browser front-end. The page's side of each call (giudizioPage in
// src/programs/page/shell.html) draws, queues the key events, rings and
// keeps the time.
#include "frontends/web/web_front_end.h"

#include <emscripten.h>

#include <array>

#include "console/run.h"
#include "frontends/web/web_keys.h"
#include "present/picture.h"

namespace giudizio {
namespace {

// clang-format off
// `graphics`: the picture is the graphics screen (the title, the presentation).
EM_JS(void, PageDraw, (const std::uint8_t* rgba, int width, int height, int graphics), {
  giudizioPage.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, graphics !== 0);
});

// Resolves at the next key event, or after timeout_ms when it is not -1.
EM_ASYNC_JS(void, PageWaitForKey, (int timeout_ms), {
  await giudizioPage.waitForKey(timeout_ms);
});

// The oldest key event the page has queued: its key value into `key` (UTF-8,
// at most size bytes with the terminating zero) and its modifiers; 0 when
// none is queued.
EM_JS(int, PageNextKey, (char* key, int size, int* modifiers), {
  const event = giudizioPage.takeKey();
  if (!event) return 0;
  stringToUTF8(event.key, key, size);
  HEAP32[modifiers >> 2] = event.modifiers;
  return 1;
});

EM_JS(void, PageBell, (), { giudizioPage.bell(); });

// Resolves after delay_ms, counted from when the page's tab is shown.
EM_ASYNC_JS(void, PagePause, (int delay_ms), {
  await giudizioPage.pause(delay_ms);
});

// The page's fixed clock, when a test sets one: hours, minutes, seconds and
// hundredths into `parts`; 0 when the page follows the browser's clock.
EM_JS(int, PageFixedClock, (int* parts), {
  const clock = giudizioPage.fixedClock();
  if (!clock) return 0;
  for (let i = 0; i < 4; ++i) HEAP32[(parts >> 2) + i] = clock[i];
  return 1;
});
// clang-format on

}  // namespace

WebFrontEnd::WebFrontEnd() {
  std::array<int, 4> parts{};
  if (PageFixedClock(parts.data()) != 0) fixed_clock_ = TimeOfDay{parts[0], parts[1], parts[2], parts[3]};
}

void WebFrontEnd::Show(const Screens& screens) {
  DrawPicture(screens, picture_);
  // The console shows after every change; the canvas is drawn only when the
  // picture differs from the one it holds.
  if (!shown_ || picture_ != *shown_) {
    shown_ = picture_;
    pixels_ = ToRgba(picture_, PixelOrder::kRgbaBytes);
    PageDraw(reinterpret_cast<const std::uint8_t*>(pixels_.data()), kPictureWidth, kPictureHeight,
             screens.mode == ScreenMode::kGraphics ? 1 : 0);
  }
  if (on_show_) on_show_();
}

std::vector<std::uint32_t> WebFrontEnd::ScaledPicture(int width, int height) const {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                    PixelOf(Rgb{0, 0, 0}, PixelOrder::kRgbaBytes));
  if (shown_) {
    ScalePicture(*shown_, FitPicture(width, height, PixelAspect::kPc43), PixelOrder::kRgbaBytes, pixels.data(), width,
                 height, width);
  }
  return pixels;
}

bool WebFrontEnd::TakeKeys(Keyboard& keyboard) {
  bool any = false;
  std::array<char, 64> key{};
  int modifiers = 0;
  while (PageNextKey(key.data(), static_cast<int>(key.size()), &modifiers) != 0) {
    const WebKey web_key = TranslateWebKey(key.data(), static_cast<unsigned>(modifiers));
    if (web_key.kind == WebKey::Kind::kBreak) throw FrontEndEnding(kBreakStatus, std::string(kBreakText));
    if (web_key.kind == WebKey::Kind::kStroke) {
      keyboard.Push(web_key.stroke);
      any = true;
    }
  }
  return any;
}

void WebFrontEnd::WaitForKeys(Keyboard& keyboard, int timeout_ms) {
  if (timeout_ms != 0 && on_wait_) on_wait_();
  if (TakeKeys(keyboard) || timeout_ms == 0) return;
  if (timeout_ms < 0) {
    // Events that give no key stroke (a dead key, a lone Shift) wake the wait
    // without ending it.
    do {
      PageWaitForKey(-1);
    } while (!TakeKeys(keyboard));
    return;
  }
  PageWaitForKey(timeout_ms);
  TakeKeys(keyboard);
}

void WebFrontEnd::Bell() { PageBell(); }

TimeOfDay WebFrontEnd::Now() { return fixed_clock_ ? *fixed_clock_ : LocalTimeOfDay(); }

void WebFrontEnd::Pause(int delay_ms) { PagePause(delay_ms > 0 ? delay_ms : 0); }

}  // namespace giudizio
