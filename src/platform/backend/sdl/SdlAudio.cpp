// Opening the audio device and queueing mixed sound to it.
#include "platform/backend/sdl/SdlAudio.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace engine {

namespace {
// About four frames at 60 per second: enough to ride out a slow frame, little enough lag.
constexpr float kQueuedSeconds = 0.07f;

// Keeps the sound libraries' own complaints (ALSA prints a page of them when there is no
// device) off the terminal while the device is looked for; the game says it in one line.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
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

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open() {
  std::optional<QuietStandardError> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    Log::Info(std::string("[Audio] No sound: ") + SDL_GetError());
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels_);
  want.samples = 1024;
  SDL_AudioSpec have{};
  device_ =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  quiet.reset();
  if (device_ == 0) {
    Log::Info(std::string("[Audio] No sound device: ") + SDL_GetError());
    return false;
  }
  sampleRate_ = have.freq;
  channels_ = have.channels;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlAudio::Feed() {
  if (!device_) return;
  const auto frameBytes = static_cast<Uint32>(sizeof(float) * static_cast<size_t>(channels_));
  Uint32 queuedFrames = SDL_GetQueuedAudioSize(device_) / frameBytes;
  auto wanted = static_cast<Uint32>(static_cast<float>(sampleRate_) * kQueuedSeconds);
  if (queuedFrames >= wanted) return;
  int frames = static_cast<int>(wanted - queuedFrames);
  buffer_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
  AudioMixer::Current().Mix(buffer_.data(), frames, channels_, sampleRate_);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace engine
