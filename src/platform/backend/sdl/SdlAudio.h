// The sound device. After every frame the playing sources are mixed on the main thread and
// queued to the device, keeping a little more than a frame's worth queued so sound never
// starves between frames. No device (or SDL_AUDIODRIVER=dummy) is no error: the game runs silent.
#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device; false (logged once, not an error) when there is none.
  bool Open();
  void Close();
  // Mixes and queues what the device will play until after the next frame.
  void Feed();
  bool IsOpen() const { return device_ != 0; }

 private:
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 48000;
  int channels_ = 2;
  bool subsystem_ = false;
  std::vector<float> buffer_;
};

}  // namespace engine
