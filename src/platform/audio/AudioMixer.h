// The audio system: keeps the sources that are playing, moves them on by real frame time at
// the end of each frame, and mixes them into the audio device's buffer when asked. Without an
// audio device nobody asks, and everything else works the same.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {

class AudioSource;

class AudioMixer : public EngineSystem {
 public:
  AudioMixer();
  static AudioMixer& Current();

  // Adds every playing source's sound, volume and pitch applied, to `out` (interleaved,
  // `frames` × `channels` floats, overwritten), clamped to [-1, 1]. Called on the main thread
  // after a frame; the backend queues the result to the device.
  void Mix(float* out, int frames, int channels, int sampleRate);

  size_t PlayingCount() const;

  // A source that has started a sound.
  void Add(AudioSource& source);

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  void RunPhase() override;

 private:
  static constexpr size_t kPlayingRoom = 32;
  std::vector<Ref<AudioSource>> playing_;
};

}  // namespace engine
