// The window's bell on SDL's audio.
#include "frontends/window/window_bell.h"

#include <fcntl.h>
#include <unistd.h>

namespace giudizio {
namespace {

// How long the device stays open after the last bell has played.
constexpr std::uint64_t kCloseAfterMs = 3000;
constexpr std::uint32_t kMaxQueuedBytes = BellSound::kSampleRate * sizeof(std::int16_t);  // one second

// Standard error sent to /dev/null for as long as it lives. The sound
// libraries write their own complaints there when there is no sound device,
// which is no error of the program's: the bell is then silent.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

std::vector<std::int16_t> BellSamples() {
  constexpr int tone = BellSound::kSampleRate * BellSound::kToneMs / 1000;
  constexpr int gap = BellSound::kSampleRate * BellSound::kGapMs / 1000;
  constexpr int half_period = BellSound::kSampleRate / BellSound::kFrequencyHz / 2;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(tone + gap), 0);
  for (int i = 0; i < tone; ++i)
    samples[static_cast<std::size_t>(i)] = (i / half_period) % 2 == 0 ? BellSound::kAmplitude : -BellSound::kAmplitude;
  return samples;
}

WindowBell::~WindowBell() { Shutdown(); }

void WindowBell::Shutdown() {
  Close();
  if (subsystem_ && sdl_ != nullptr) sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  unavailable_ = true;
}

bool WindowBell::Open() {
  if (device_ != 0) return true;
  if (unavailable_ || sdl_ == nullptr) return false;
  const QuietStandardError quiet;
  if (!subsystem_) {
    if (sdl_->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      unavailable_ = true;
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = BellSound::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // the samples are queued
  device_ = sdl_->SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    unavailable_ = true;
    return false;
  }
  if (samples_.empty()) samples_ = BellSamples();
  sdl_->SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowBell::Close() {
  if (device_ == 0) return;
  sdl_->SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void WindowBell::Ring() {
  if (!Open()) return;
  if (sdl_->SDL_GetQueuedAudioSize(device_) > kMaxQueuedBytes) return;
  const auto bytes = static_cast<Uint32>(samples_.size() * sizeof(std::int16_t));
  if (sdl_->SDL_QueueAudio(device_, samples_.data(), bytes) != 0) return;
  const std::uint64_t queued_ms = std::uint64_t{sdl_->SDL_GetQueuedAudioSize(device_)} * 1000 /
                                  (BellSound::kSampleRate * sizeof(std::int16_t));
  quiet_since_ms_ = sdl_->SDL_GetTicks64() + queued_ms;
}

std::optional<std::uint64_t> WindowBell::WakeAt() const {
  if (device_ == 0) return std::nullopt;
  return quiet_since_ms_ + kCloseAfterMs;
}

void WindowBell::Tick(std::uint64_t now_ms) {
  if (device_ == 0 || now_ms < quiet_since_ms_ + kCloseAfterMs) return;
  if (sdl_->SDL_GetQueuedAudioSize(device_) > 0) {
    quiet_since_ms_ = now_ms;  // still playing: look again later
    return;
  }
  Close();
}

}  // namespace giudizio
