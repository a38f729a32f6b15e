// The sound manager: the table by name, the effect source pool and the background source.
#include "game/services/SoundManager.h"

#include "game/dev/RunTrace.h"
#include "game/services/SaveManager.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/motion/RoutineWait.h"

#include <cmath>

namespace game {

// Plays clips by name from a table built out of the designer data at start, so effects and music
// stay silent until OnStart has run. An effect borrows an idle source from the queue, and a
// routine puts it back once the clip's length has passed. Music has a source of its own, whose
// volume is set in ApplySoundSetting alone. Effects check the user's sound setting when they
// start; music follows a change only when ApplySoundSetting is called.
SS_DEFINE_TYPE(SoundManager);

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::SoundData::Fields(engine::FieldVisitor& v) {
  v("Clip", Clip);
  v("Name", Name);
}

SoundManager::SoundManager() { receivesFrameUpdates_ = false; }

void SoundManager::Fields(engine::FieldVisitor& v) { v("initData", initData); }

void SoundManager::OnCreate() { Instance = this; }

void SoundManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SoundManager::OnStart() {
  soundData.clear();
  // When two entries share a name, the later one wins.
  for (const SoundData& entry : initData) soundData.insert_or_assign(entry.Name, entry);
  // Every clip is read (and its play count made) now, so no sound loads or allocates mid-run.
  for (auto& entry : soundData) {
    entry.second.Clip.Get();
    conflictSFX.try_emplace(entry.first, 0);
  }
  engine::GameObject* bgm = engine::Engine::Current().GetScene().CreateObject("BGM", &transform());
  auto* source = bgm->AddComponent<engine::AudioSource>();
  source->loop = true;
  source->playOnAwake = false;
  bgmSource = source;
  for (int i = 0; i < kStartSources; ++i) sfxPool.emplace_back(MakeSFXSource());
}

engine::AudioSource* SoundManager::MakeSFXSource() {
  engine::GameObject* sfx = engine::Engine::Current().GetScene().CreateObject("SFX", &transform());
  sfx->transform().SetLocalPosition(engine::Vec3::Zero());
  auto* source = sfx->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  // The new source is not queued here: OnStart queues the first ones, and one made because the
  // queue was empty joins it after its first play.
  sfx->SetActive(false);
  return source;
}

engine::AudioSource* SoundManager::GetSFXPool() {
  while (!sfxPool.empty()) {
    engine::AudioSource* source = sfxPool.front().Get();
    sfxPool.pop_front();
    // A source destroyed while idle reads as null; it has already left the queue, so the loop just
    // tries the next.
    if (source) return source;
  }
  // Every source is busy: the pool grows, without an upper limit.
  return MakeSFXSource();
}

void SoundManager::PlaySFX(std::string_view key, float volume, float pitch) {
  // Checked before a source is taken; effects already playing run to their end.
  if (SaveManager::Instance && !SaveManager::Instance->GetSounds()) return;
  auto entry = soundData.find(key);
  if (entry == soundData.end()) return;
  engine::AudioSource* source = GetSFXPool();
  source->gameObject().SetActive(true);
  source->volume = volume;
  source->SetClip(entry->second.Clip.Get());
  source->pitch = pitch;
  source->Play();
  auto count = conflictSFX.find(key);
  if (count == conflictSFX.end()) count = conflictSFX.emplace(std::string(key), 0).first;
  ++count->second;
  RunTrace::Write("sfx", {{"name", key}, {"volume", volume}, {"pitch", pitch}});
  EnqueueSFXPool(engine::Ref<engine::AudioSource>(source));
}

// The source comes back after the clip's nominal length (the pitch is not counted), in game
// time, so a frozen game keeps its sources busy.
engine::Routine SoundManager::EnqueueSFXPool(engine::Ref<engine::AudioSource> source) {
  const engine::AudioClip* clip = source ? source->GetClip() : nullptr;
  float length = clip ? clip->GetLength() : 0.0f;
  // Whole milliseconds, rounded down: a clip of 1.2345 s waits 1.234 s.
  float millis = std::floor(length * 1000.0f);
  co_await engine::Delay(millis / 1000.0f);
  // The source may have been destroyed during the wait, and then it must not return to the queue.
  if (engine::AudioSource* s = source.Get()) {
    s->gameObject().SetActive(false);
    sfxPool.push_back(source);
  }
}

void SoundManager::PlayBGM(std::string_view key, float volume) {
  auto entry = soundData.find(key);
  engine::AudioSource* source = bgmSource.Get();
  if (entry == soundData.end() || !source) return;
  bgmVolume_ = volume;
  ApplySoundSetting();
  // The same name alone is not enough: a track that has stopped playing is started again.
  if (key == bgmKey_ && source->IsPlaying()) return;
  bgmKey_ = std::string(key);
  source->SetClip(entry->second.Clip.Get());
  source->Play();
  RunTrace::Write("music", {{"track", key}});
}

void SoundManager::SetBGMVolume(float volume) {
  bgmVolume_ = volume;
  ApplySoundSetting();
}

void SoundManager::ApplySoundSetting() {
  engine::AudioSource* source = bgmSource.Get();
  if (!source) return;
  bool on = !SaveManager::Instance || SaveManager::Instance->GetSounds();
  // Muting sets the volume to zero instead of stopping, so the track keeps its place and
  // bgmVolume_ keeps the level to restore.
  source->volume = on ? bgmVolume_ : 0.0f;
}

void SoundManager::StopBGM() {
  if (engine::AudioSource* source = bgmSource.Get()) source->Stop();
  // Forgets the name, so no track counts as current after a stop.
  bgmKey_.clear();
}

}  // namespace game
