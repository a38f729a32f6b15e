// Audio sources: the voices they play, how frame time moves them and how they are mixed.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Plays a source's own clip on a main voice and any number of one-shots on voices beside it. Play
// and PlayOneShot fill a voice through Start, which enters the source in AudioMixer; the mixer
// then calls Advance with frame time and MixInto when sound is wanted. Each voice has two places
// in its clip: `position` follows frame time and decides when the voice ends, `mixCursor` follows
// the mixing and decides what is heard. Voices therefore end on time even if nothing is mixed.
SS_DEFINE_TYPE(AudioSource);
SS_BIND_METHOD(AudioSource, Play);
SS_BIND_METHOD(AudioSource, Stop);

namespace {
constexpr float kMaxPitch = 3.0f;
// How far the device's copy may drift from frame time before it is put back in step.
constexpr double kMaxDriftSeconds = 0.1;
}  // namespace

AudioSource::AudioSource() { receivesFrameUpdates_ = false; }

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clipAsset_);
  v("volume", volume);
  v("pitch", pitch);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
}

// A clip set by code goes before the designer's asset.
AudioClip* AudioSource::GetClip() const { return clip_.WasSet() ? clip_.Get() : clipAsset_.Get(); }

void AudioSource::SetClip(AudioClip* clip) {
  // Setting the same clip again leaves the sound running. The first set goes through even if it
  // names the asset's clip.
  if (clip == GetClip() && clip_.WasSet()) return;
  clip_ = clip;
  if (!clip) clipAsset_.SetPath("");
  // Only the main voice stops; one-shots hold their own clips and play on.
  main_.active = false;
}

void AudioSource::OnEnable() {
  if (playOnAwake && GetClip()) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Restarts the main voice from the beginning if it is already playing.
void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("[Audio] '" + gameObject().GetName() + "': a disabled audio source cannot play");
    return;
  }
  AudioClip* clip = GetClip();
  if (!clip) return;
  Start(main_, clip, 1.0f, loop);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip) {
    Log::Warning("[Audio] '" + gameObject().GetName() + "': PlayOneShot without a clip");
    return;
  }
  if (!IsActiveAndEnabled()) {
    Log::Warning("[Audio] '" + gameObject().GetName() + "': a disabled audio source cannot play");
    return;
  }
  // Finished one-shots leave free slots behind; reuse them before growing.
  auto slot = std::find_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.active; });
  Voice& voice = slot != oneShots_.end() ? *slot : oneShots_.emplace_back();
  Start(voice, clip, volumeScale, false);
}

void AudioSource::Start(Voice& voice, AudioClip* clip, float volumeScale, bool looping) {
  voice.clip = clip;
  voice.volumeScale = volumeScale;
  voice.looping = looping;
  // An empty clip never becomes active, which keeps a length of zero out of the fmod calls that
  // wrap a loop.
  voice.active = clip->GetFrameCount() > 0;
  voice.position = 0.0;
  voice.mixCursor = 0.0;
  // The mixer lists a source once, however many voices it starts.
  if (voice.active) AudioMixer::Current().Add(*this);
}

// Only clears the flags; the mixer drops the source in its next RunPhase.
void AudioSource::Stop() {
  main_.active = false;
  for (Voice& voice : oneShots_) voice.active = false;
}

bool AudioSource::IsPlaying() const {
  if (main_.active) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.active; });
}

// Measured by frame time, not by what has been mixed: position 22,050 in a 44,100 Hz clip gives
// 0.5 s.
float AudioSource::GetTime() const {
  AudioClip* clip = main_.clip.Get();
  if (!main_.active || !clip) return 0.0f;
  return static_cast<float>(main_.position / clip->GetSampleRate());
}

// Used for both `position` and `mixCursor`, so they move at the same speed. A negative pitch
// counts as 0, which holds the voice in place.
float AudioSource::EffectivePitch() const { return Clamp(pitch, 0.0f, kMaxPitch); }

// ---------------------------------------------------------------------------------------------
// Frame time

void AudioSource::Advance(float seconds) {
  // The main voice loops by the source's current setting.
  main_.looping = loop;
  if (main_.active) main_.active = AdvanceVoice(main_, seconds);
  for (Voice& voice : oneShots_) {
    if (voice.active) voice.active = AdvanceVoice(voice, seconds);
  }
}

// False once a voice that does not loop has played its clip to the end.
bool AudioSource::AdvanceVoice(Voice& voice, double seconds) const {
  AudioClip* clip = voice.clip.Get();
  if (!clip) return false;
  double frames = static_cast<double>(clip->GetFrameCount());
  double rate = clip->GetSampleRate();
  voice.position += seconds * rate * static_cast<double>(EffectivePitch());
  if (voice.position >= frames) {
    if (!voice.looping) return false;
    // Keeps the overshoot, so a loop of 1,000 frames that reaches 1,030 goes on at 30.
    voice.position = std::fmod(voice.position, frames);
  }
  double drift = std::fabs(voice.mixCursor - voice.position);
  // A drift of nearly the whole clip means that just one of the two has wrapped, so it is left
  // alone. At 44,100 Hz the limit is 4,410 frames: in a loop of 88,200, cursor 88,000 and position
  // 200 differ by 87,800, above 83,790, and stay. Clips of 0.2 s or less never meet both
  // conditions.
  if (drift > kMaxDriftSeconds * rate && drift < frames - kMaxDriftSeconds * rate) voice.mixCursor = voice.position;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Mixing

void AudioSource::MixInto(float* out, int frames, int channels, int sampleRate) {
  if (main_.active) MixVoice(main_, out, frames, channels, sampleRate);
  for (Voice& voice : oneShots_) {
    if (voice.active) MixVoice(voice, out, frames, channels, sampleRate);
  }
}

// Adds to `out` without clearing it, so voices and sources sum up; AudioMixer::Mix zeroes the
// buffer first and clamps it last.
void AudioSource::MixVoice(Voice& voice, float* out, int frames, int channels, int sampleRate) const {
  AudioClip* clip = voice.clip.Get();
  if (!clip || sampleRate <= 0 || channels <= 0) return;
  const std::vector<float>& samples = clip->GetSamples();
  const int clipChannels = clip->GetChannels();
  const int64_t clipFrames = clip->GetFrameCount();
  // Clip frames per output frame: a 22,050 Hz clip on a 44,100 Hz device at pitch 1 moves on by
  // 0.5.
  const double step = static_cast<double>(clip->GetSampleRate()) / sampleRate * static_cast<double>(EffectivePitch());
  const float gain = Clamp01(volume) * voice.volumeScale;
  // Sample of channel c at frame i, the frame after the end being the start again for a loop.
  auto at = [&](int64_t i, int c) -> float {
    if (i >= clipFrames) {
      if (!voice.looping) return 0.0f;
      i %= clipFrames;
    }
    return samples[static_cast<size_t>(i * clipChannels + c)];
  };
  double cursor = voice.mixCursor;
  for (int f = 0; f < frames; ++f) {
    if (cursor >= static_cast<double>(clipFrames)) {
      // The rest of the buffer keeps what other voices added. The voice stays active until Advance
      // ends it.
      if (!voice.looping) break;
      cursor = std::fmod(cursor, static_cast<double>(clipFrames));
    }
    int64_t i = static_cast<int64_t>(cursor);
    // The share of the next frame: cursor 10.25 takes three quarters of frame 10 and one quarter
    // of frame 11.
    float t = static_cast<float>(cursor - static_cast<double>(i));
    for (int c = 0; c < channels; ++c) {
      float s;
      if (clipChannels == 1) {
        s = LerpUnclamped(at(i, 0), at(i + 1, 0), t);
      } else if (channels == 1) {
        // A mono output gets the average of the clip's channels, which keeps the sum from growing
        // with their number.
        s = 0.0f;
        for (int k = 0; k < clipChannels; ++k) s += LerpUnclamped(at(i, k), at(i + 1, k), t);
        s /= static_cast<float>(clipChannels);
      } else {
        // Output channels beyond the clip's own get silence.
        s = c < clipChannels ? LerpUnclamped(at(i, c), at(i + 1, c), t) : 0.0f;
      }
      out[static_cast<size_t>(f) * static_cast<size_t>(channels) + static_cast<size_t>(c)] += s * gain;
    }
    cursor += step;
  }
  voice.mixCursor = cursor;
}

}  // namespace engine
