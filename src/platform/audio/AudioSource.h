// A component that plays audio clips: one main clip (Play, Stop, looping) and any number of
// overlapping one-shots. A sound plays for its clip's length divided by its pitch, in real
// time (the time scale does not slow it); the audio mixer moves every playing source on at the
// end of each frame and mixes them for the audio device. Disabling the source, or deactivating
// its object, stops everything it plays; enabling it plays its clip when playOnAwake is set.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"

#include <vector>

namespace engine {

class AudioSource : public Component {
  SS_OBJECT(AudioSource, Component)

 public:
  AudioSource();

  void Fields(FieldVisitor& v) override;

  // Loudness, used clamped to [0, 1].
  float volume = 1.0f;
  // Playback speed and pitch together, used clamped to [0, 3]; 0 holds the sound where it is.
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;

  AudioClip* GetClip() const;
  // Changing the clip stops the main clip; one-shots go on.
  void SetClip(AudioClip* clip);

  // Plays the clip from its start (again, if it is playing).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays `clip` once over whatever is playing, at this source's volume times `volumeScale`.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  bool IsPlaying() const;
  // Seconds into the main clip.
  float GetTime() const;

  // The mixer's side: move the sounds on by `seconds` of real time, and add this source's
  // sound to an interleaved buffer.
  void Advance(float seconds);
  void MixInto(float* out, int frames, int channels, int sampleRate);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    Ref<AudioClip> clip;
    float volumeScale = 1.0f;
    bool looping = false;
    bool active = false;
    // Where the sound is in the clip, in clip frames, by frame time...
    double position = 0.0;
    // ...and how far the device has been given it; kept close to `position`.
    double mixCursor = 0.0;
  };

  void Start(Voice& voice, AudioClip* clip, float volumeScale, bool looping);
  bool AdvanceVoice(Voice& voice, double seconds) const;
  void MixVoice(Voice& voice, float* out, int frames, int channels, int sampleRate) const;
  float EffectivePitch() const;

  Asset<AudioClip> clipAsset_;
  Ref<AudioClip> clip_;
  Voice main_;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
