// A sound in memory: interleaved float samples with their rate and channel count. Clips are
// assets: Resources::Get<AudioClip>("Sounds/Steal") reads "Sounds/Steal.wav" once.
#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public Object {
  SS_OBJECT(AudioClip, Object)

 public:
  AudioClip() = default;

  // Replaces the clip's sound; `samples` are interleaved, one per channel per frame.
  void SetData(std::string name, int sampleRate, int channels, std::vector<float> samples);

  const std::string& GetName() const { return name_; }
  int GetSampleRate() const { return sampleRate_; }
  int GetChannels() const { return channels_; }
  const std::vector<float>& GetSamples() const { return samples_; }
  // Sample frames (one sample for each channel).
  int64_t GetFrameCount() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  // Seconds at pitch 1.
  float GetLength() const;

 private:
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<float> samples_;
};

}  // namespace engine
