// The list of playing sources, moved on at the end of each frame and mixed on request.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Systems.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

// Room for the sources a busy moment plays at once, so starting one allocates nothing.
AudioMixer::AudioMixer() { playing_.reserve(kPlayingRoom); }

AudioMixer& AudioMixer::Current() { return Systems::Current().Get<AudioMixer>(); }

void AudioMixer::Add(AudioSource& source) {
  Ref<AudioSource> ref(&source);
  if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
}

void AudioMixer::RunPhase() {
  float seconds = Clock::Current().UnscaledDeltaTime();
  for (const Ref<AudioSource>& ref : playing_) {
    if (AudioSource* source = ref.Get()) source->Advance(seconds);
  }
  std::erase_if(playing_, [](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.Get();
    return !source || !source->IsPlaying();
  });
}

size_t AudioMixer::PlayingCount() const {
  return static_cast<size_t>(std::count_if(playing_.begin(), playing_.end(), [](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.Get();
    return source && source->IsPlaying();
  }));
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
  if (frames <= 0 || channels <= 0) return;
  size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  std::fill(out, out + count, 0.0f);
  for (const Ref<AudioSource>& ref : playing_) {
    if (AudioSource* source = ref.Get()) source->MixInto(out, frames, channels, sampleRate);
  }
  for (size_t i = 0; i < count; ++i) out[i] = Clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
