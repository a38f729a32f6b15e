// Plays the game's sounds: short effects by name through a growing pool of audio sources, and
// one looping background track. The user's sound setting silences every effect and the music.
#pragma once

#include "game/services/RefRing.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/motion/Routine.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class SoundManager : public engine::Component {
  SS_OBJECT(SoundManager, engine::Component)

 public:
  // One entry of the sound table.
  struct SoundData {
    engine::Asset<engine::AudioClip> Clip;
    std::string Name;
    void Fields(engine::FieldVisitor& v);
  };

  static constexpr int kStartSources = 20;

  static SoundManager* Instance;

  SoundManager();

  void Fields(engine::FieldVisitor& v) override;

  // Plays the effect `key` once; nothing while sounds are off or for a name not in the table.
  void PlaySFX(std::string_view key, float volume, float pitch);
  // PlaySFX on the one manager, when there is one.
  static void Play(std::string_view key, float volume, float pitch = 1.0f) {
    if (Instance) Instance->PlaySFX(key, volume, pitch);
  }
  // The background track: the clip `key`, looping. Asking for the track that is already
  // playing only sets its volume, so it never restarts; a start or a change is traced.
  void PlayBGM(std::string_view key, float volume);
  void SetBGMVolume(float volume);
  void StopBGM();
  // Silences the music while the sound setting is off, and brings it back at its volume.
  void ApplySoundSetting();

  // The music the game plays from its first stage on.
  static constexpr const char* MUSIC = "BGM";
  static constexpr float MUSIC_VOLUME = 0.35f;

  // Idle effect sources, and the background source (for tests and tools).
  size_t IdleSourceCount() const { return sfxPool.size(); }
  engine::AudioSource* GetBGMSource() const { return bgmSource.Get(); }

  // Designer data: every clip the game can play, with its name.
  std::vector<SoundData> initData;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* MakeSFXSource();
  engine::AudioSource* GetSFXPool();
  engine::Routine EnqueueSFXPool(engine::Ref<engine::AudioSource> source);

  std::map<std::string, SoundData, std::less<>> soundData;
  RefRing<engine::AudioSource> sfxPool;
  engine::Ref<engine::AudioSource> bgmSource;
  std::string bgmKey_;
  float bgmVolume_ = 1.0f;
  // Plays per effect name; kept for the mixing decisions to come, read by nothing yet.
  std::map<std::string, int, std::less<>> conflictSFX;
};

}  // namespace game
