// The window's bell: a short square-wave tone like the PC speaker's, queued
// on SDL's audio device. The device is opened at the first bell and closed
// once the bells have been quiet for a while, so that an idle program keeps
// no audio thread running. Without a sound device the bell is silent.
#pragma once

#include <SDL_audio.h>

#include "frontends/window/sdl_library.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace giudizio {

struct BellSound {
  static constexpr int kSampleRate = 48000;
  static constexpr int kFrequencyHz = 800;  // 60 samples a period at 48 kHz
  static constexpr int kToneMs = 250;
  static constexpr int kGapMs = 50;  // silence after each tone, so that bells in a row stay apart
  static constexpr std::int16_t kAmplitude = 6000;
};

// One bell as 16-bit mono samples at BellSound::kSampleRate: the tone, then
// the gap.
std::vector<std::int16_t> BellSamples();

class WindowBell {
 public:
  WindowBell() = default;
  ~WindowBell();
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;

  // The SDL the bell plays through; until it is given the bell is silent.
  void Use(const SdlLibrary* sdl) { sdl_ = sdl; }
  // Queues one bell after those still playing. Bells beyond about a second
  // of waiting sound are dropped, as a flood of bells would only drone.
  void Ring();
  // When the device should next be looked at (SDL ticks, ms), if it is open.
  std::optional<std::uint64_t> WakeAt() const;
  // Closes the device once it has been quiet long enough.
  void Tick(std::uint64_t now_ms);
  // Closes the device and SDL's audio for good: later bells are silent.
  void Shutdown();

 private:
  bool Open();
  void Close();

  const SdlLibrary* sdl_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;  // opening failed once: no sound device
  bool subsystem_ = false;
  std::vector<std::int16_t> samples_;
  std::uint64_t quiet_since_ms_ = 0;  // when the queued sound ends
};

}  // namespace giudizio
