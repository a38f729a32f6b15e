// Sound effects through the growing source pool, the sound switch, and the background track.
#include "game/services/SoundManager.h"

#include "game/dev/RunTrace.h"
#include "game/services/SaveManager.h"
#include "game/support/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

using game::SoundManager;

// Builds a SoundManager by hand with three named clips and checks which of its pooled sources are
// busy or idle as effects start, end or are refused. The constructor puts a SaveManager in the
// scene first, because the sound switch lives there, and leaves both components in pointers for
// the tests. Idle counts come from the manager while Busy counts active child objects, so the two
// views check each other. The tests reach an effect's end by stepping past its clip's length. The
// last test uses the game scene's own sound table instead.
class SoundManagerTest : public game_testing::GameTest {
 protected:
  SoundManagerTest() {
    UseGameAssets();
    save = scene().CreateObject("Save")->AddComponent<game::SaveManager>();
    auto holder = std::make_unique<engine::GameObject>("Sound");
    sound = holder->AddComponent<SoundManager>();
    // The table is filled while the holder is still outside the scene, so it is complete before
    // Adopt and the first Step.
    for (const char* name : {"STEAL", "STACK", "BGM"}) {
      SoundManager::SoundData entry;
      entry.Name = name;
      entry.Clip.SetPath(std::string("Sounds/") + name);
      sound->initData.push_back(entry);
    }
    // Ownership moves into the scene and holder is left empty; the raw sound pointer stays usable
    // because the object itself lives on.
    scene().Adopt(std::move(holder), nullptr);
    Step();
  }

  // The sources playing an effect now.
  int Busy() const {
    int busy = 0;
    for (const auto& child : sound->gameObject().Children()) {
      // The background source's object is named BGM, so music does not count as a busy effect.
      if (child->GetName() == "SFX" && child->GetActiveSelf()) ++busy;
    }
    return busy;
  }
  float ClipLength(const char* name) {
    return engine::Resources::Get<engine::AudioClip>(std::string("Sounds/") + name)->GetLength();
  }

  game::SaveManager* save = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, StartsWithTwentyIdleSourcesAndALoopingBackgroundSource) {
  EXPECT_EQ(SoundManager::Instance, sound);
  EXPECT_EQ(sound->IdleSourceCount(), 20u);
  EXPECT_EQ(Busy(), 0);
  ASSERT_NE(sound->GetBGMSource(), nullptr);
  EXPECT_TRUE(sound->GetBGMSource()->loop);
  EXPECT_EQ(sound->GetBGMSource()->gameObject().GetName(), "BGM");
}

TEST_F(SoundManagerTest, NothingPlaysWhileSoundsAreOffOrForANameNotInTheTable) {
  save->SetSounds(false);
  sound->PlaySFX("STEAL", 0.5f, 1.0f);
  // The switch goes back on first, so that only the missing name can keep the second call silent.
  save->SetSounds(true);
  sound->PlaySFX("CRASH", 0.5f, 1.0f);
  EXPECT_EQ(sound->IdleSourceCount(), 20u);
  EXPECT_EQ(Busy(), 0);
}

TEST_F(SoundManagerTest, AnEffectPlaysOnAPooledSourceThatReturnsAfterTheClipsLength) {
  sound->PlaySFX("STACK", 1.2f, 0.5f);
  ASSERT_EQ(Busy(), 1);
  EXPECT_EQ(sound->IdleSourceCount(), 19u);
  const float length = ClipLength("STACK");
  // The cast cuts off a part frame: a clip of 0.255 s gives 25. After 23 steps the clock is at
  // 0.23 s, before the end, and after four more at 0.27 s, past it.
  const int frames = static_cast<int>(length / 0.01f);
  Step(frames - 2, 0.01f);
  EXPECT_EQ(Busy(), 1);
  Step(4, 0.01f);
  // At pitch 0.5 the sound would last twice as long; it is cut off when the source returns.
  EXPECT_EQ(Busy(), 0);
  EXPECT_EQ(sound->IdleSourceCount(), 20u);
}

TEST_F(SoundManagerTest, TheSourcePoolGrowsPastTwentyAndKeepsWhatItMade) {
  for (int i = 0; i < 21; ++i) sound->PlaySFX("STEAL", 0.5f, 1.0f);
  EXPECT_EQ(Busy(), 21);
  EXPECT_EQ(sound->IdleSourceCount(), 0u);
  // The three spare frames cover the cut-off part frame. All 21 sources come back, so the extra
  // one is kept, not destroyed.
  Step(static_cast<int>(ClipLength("STEAL") / 0.01f) + 3, 0.01f);
  EXPECT_EQ(sound->IdleSourceCount(), 21u);
}

TEST_F(SoundManagerTest, WhileTheGameIsFrozenNoSourceReturnsAndNewEffectsMakeNewSources) {
  for (int i = 0; i < 20; ++i) sound->PlaySFX("STEAL", 0.5f, 1.0f);
  engine::Time::SetTimeScale(0.0f);
  // Two seconds of steps at time scale 0 add no game time, so the pool stays empty and the next
  // effect needs a 21st source.
  Step(200, 0.01f);
  EXPECT_EQ(sound->IdleSourceCount(), 0u);
  sound->PlaySFX("STEAL", 0.5f, 1.0f);
  EXPECT_EQ(Busy(), 21);
  // The scale must be back at 1 before the wait, or the sources would still not return.
  engine::Time::SetTimeScale(1.0f);
  Step(static_cast<int>(ClipLength("STEAL") / 0.01f) + 3, 0.01f);
  EXPECT_EQ(sound->IdleSourceCount(), 21u);
}

TEST_F(SoundManagerTest, TheMusicStartsOnceAndIsSilentWhileSoundsAreOff) {
  const std::string traceFile = Path() + "/trace.jsonl";
  ASSERT_TRUE(game::RunTrace::Open(traceFile));
  // Unlike an effect, music asked for with sounds off does start, at volume 0, so switching sounds
  // on only has to restore the volume.
  save->SetSounds(false);
  sound->PlayBGM("NO SUCH TRACK", 0.3f);
  EXPECT_FALSE(sound->GetBGMSource()->IsPlaying());
  sound->PlayBGM("BGM", 0.3f);
  EXPECT_TRUE(sound->GetBGMSource()->IsPlaying());
  EXPECT_EQ(sound->GetBGMSource()->GetClip(), engine::Resources::Get<engine::AudioClip>("Sounds/BGM"));
  EXPECT_FLOAT_EQ(sound->GetBGMSource()->volume, 0.0f) << "sounds off: the music is silent";
  save->SetSounds(true);
  EXPECT_FLOAT_EQ(sound->GetBGMSource()->volume, 0.3f) << "and back at its volume";
  sound->SetBGMVolume(0.1f);
  EXPECT_FLOAT_EQ(sound->GetBGMSource()->volume, 0.1f);
  sound->PlayBGM("BGM", 0.2f);  // the next stage asks again: it plays on
  EXPECT_FLOAT_EQ(sound->GetBGMSource()->volume, 0.2f);
  sound->StopBGM();
  EXPECT_FALSE(sound->GetBGMSource()->IsPlaying());
  sound->PlayBGM("BGM", 0.2f);
  // The trace is closed before it is read back, so that the lines written so far are in the file.
  game::RunTrace::Close();
  std::ifstream in(traceFile);
  int starts = 0;
  for (std::string line; std::getline(in, line);) {
    // The two starts are the first BGM call and the one after StopBGM; the unknown track and the
    // repeat at 0.2 add none.
    if (line.find("\"music\", \"track\": \"BGM\"") != std::string::npos) ++starts;
  }
  EXPECT_EQ(starts, 2) << "traced when it starts, not when asked again while playing";
}

}  // namespace

namespace {

class GameSoundTableTest : public game_testing::GameSceneTest {};

// A name missing from the table, or a clip that does not load, would silently play nothing.
TEST_F(GameSoundTableTest, TheGameScenesTableHasAClipForEveryEffectTheGamePlays) {
  StartGame();
  SoundManager& sound = *SoundManager::Instance;
  for (const char* name : {"STEAL", "PICKUP", "JUMP", "GLASS", "SELL", "STACK", "STAR", "HIT", "DEATH", "DROP",
                           "UPGRADE", "SIREN", "TAP", "CLEAR"}) {
    SCOPED_TRACE(name);
    const auto entry = std::find_if(sound.initData.begin(), sound.initData.end(),
                                    [&](const SoundManager::SoundData& d) { return d.Name == name; });
    // This has to stop the test, since the next line reads through entry, which must not be end().
    ASSERT_NE(entry, sound.initData.end());
    ASSERT_NE(entry->Clip.Get(), nullptr);
    EXPECT_GT(entry->Clip.Get()->GetLength(), 0.05f);
    // Read afresh for each name, because no time passes in the loop and earlier effects still hold
    // their sources. The count is unsigned, so idle - 1 needs at least one idle source.
    const size_t idle = sound.IdleSourceCount();
    sound.PlaySFX(name, 0.5f, 1.0f);
    EXPECT_EQ(sound.IdleSourceCount(), idle - 1) << "the effect took a source";
  }
  EXPECT_TRUE(sound.GetBGMSource()->IsPlaying()) << "the music plays from the first stage on";
  EXPECT_TRUE(sound.GetBGMSource()->loop);
}

}  // namespace
