// The browser front-end: the screens drawn on the page's canvas, keys from
// the page's key events, the bell through WebAudio, the browser's local time.
// Every wait suspends the program (ASYNCIFY) until a key or its timer wakes
// it, so a waiting page costs no CPU.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/front_end.h"
#include "present/picture.h"

namespace giudizio {

class WebFrontEnd : public FrontEnd {
 public:
  WebFrontEnd();

  // Called at every show with the screens shown.
  void OnShow(std::function<void()> hook) { on_show_ = std::move(hook); }
  // Called before every wait for keys that may wait: the screen is then as
  // the program leaves it for the teacher, every composition finished.
  void OnWait(std::function<void()> hook) { on_wait_ = std::move(hook); }

  // The picture on the canvas, scaled as the PC's 4:3 screen into width ×
  // height pixels (FitPicture, ScalePicture), as RGBA bytes: the picture the
  // page saves. Black before the first show.
  std::vector<std::uint32_t> ScaledPicture(int width, int height) const;

  void Show(const Screens& screens) override;
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override;
  void Bell() override;
  TimeOfDay Now() override;
  void Pause(int delay_ms) override;

 private:
  // Moves every key event the page has queued into the keyboard; returns
  // whether any arrived.
  bool TakeKeys(Keyboard& keyboard);

  Picture picture_;
  std::optional<Picture> shown_;       // the picture on the canvas
  std::vector<std::uint32_t> pixels_;  // its pixels, as the page reads them
  std::optional<TimeOfDay> fixed_clock_;  // the page's test clock, when it sets one
  std::function<void()> on_show_;
  std::function<void()> on_wait_;
};

}  // namespace giudizio
