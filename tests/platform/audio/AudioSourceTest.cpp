// Audio sources: how long a sound plays (its length at its pitch, in real time), looping,
// one-shots, and what stops a sound.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Frames of 1/8 s keep the arithmetic exact.
constexpr float kFrame = 0.125f;

class AudioSourceTest : public testing_support::EngineTest {
 protected:
  // At 1000 frames a second, 1000 mono frames last one second and 500 last half a second, which is
  // 8 and 4 steps of kFrame.
  AudioSourceTest() {
    oneSecond.SetData("One", 1000, 1, std::vector<float>(1000, 0.1f));
    halfSecond.SetData("Half", 1000, 1, std::vector<float>(500, 0.1f));
    source = scene().CreateObject("SFX")->AddComponent<AudioSource>();
  }

  // Frames until the source stops playing, up to `limit`.
  int FramesUntilSilent(int limit = 100) {
    // Steps before it looks, so the smallest answer is 1, meaning the sound ended during the first
    // step.
    for (int frames = 1; frames <= limit; ++frames) {
      Step(1, kFrame);
      if (!source->IsPlaying()) return frames;
    }
    // Still playing at the limit: a sound that never ends fails the comparison instead of hanging
    // the test.
    return -1;
  }

  AudioClip oneSecond;
  AudioClip halfSecond;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForItsLengthAtItsPitch) {
  const struct {
    float pitch;
    // The count is 8 / pitch rounded up, since a sound that ends within a frame is seen to stop at
    // the end of it. Pitch 3 gives 2.67, so 3 frames; an unlimited pitch of 5 would give 1.6, so
    // 2, which is how the limit shows.
    int frames;  // of 1/8 s for a 1 s clip
  } cases[] = {{1.0f, 8}, {0.5f, 16}, {2.0f, 4}, {3.0f, 3}, {5.0f, 3} /* used as 3 */};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    source->SetClip(&oneSecond);
    source->pitch = c.pitch;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(FramesUntilSilent(), c.frames);
  }
}

TEST_F(AudioSourceTest, RealTimeMovesItWhileTheGameIsFrozen) {
  // At time scale 0 game time stands still, so the same 8 frames as at normal speed can come only
  // from real time.
  engine.GetClock().SetTimeScale(0.0f);
  source->SetClip(&oneSecond);
  source->Play();
  EXPECT_EQ(FramesUntilSilent(), 8);
}

TEST_F(AudioSourceTest, ALoopPlaysOnUntilItIsSwitchedOff) {
  source->SetClip(&halfSecond);
  source->loop = true;
  source->Play();
  Step(20, kFrame);  // 2.5 s: five times round
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
  // One frame into the sixth round, 0.125 s of the 0.5 s clip has been played. The 0.375 s left
  // are the 3 frames expected once looping is off.
  Step(1, kFrame);
  source->loop = false;
  EXPECT_EQ(FramesUntilSilent(), 3) << "the current round ends, then it stops";
}

// Counted in frames from the start, the main clip ends at 4, the second one-shot, started at 2,
// ends at 6, and the first one-shot ends at 8. The checks at 4 and 7 fall between these ends, and
// one more frame brings silence.
TEST_F(AudioSourceTest, OneShotsOverlapAndKeepTheSourcePlaying) {
  source->SetClip(&halfSecond);
  source->Play();
  source->PlayOneShot(&oneSecond, 0.5f);
  Step(2, kFrame);
  source->PlayOneShot(&halfSecond);
  Step(2, kFrame);  // the main clip has ended; both one-shots go on
  EXPECT_TRUE(source->IsPlaying());
  Step(3, kFrame);  // the second one-shot has ended
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(FramesUntilSilent(), 1);
  EXPECT_EQ(engine::AudioMixer::Current().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, StopDeactivationAndDestructionSilenceEverything) {
  const struct {
    const char* name;
    void (*silence)(AudioSource&);
  } cases[] = {
      {"Stop", [](AudioSource& s) { s.Stop(); }},
      {"disabling the source", [](AudioSource& s) { s.SetEnabled(false); }},
      {"deactivating its object", [](AudioSource& s) { s.gameObject().SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the case before did, since one leaves the source disabled. With playOnAwake off,
    // switching back on starts nothing by itself in the later cases.
    source->SetEnabled(true);
    source->gameObject().SetActive(true);
    source->playOnAwake = false;
    source->SetClip(&oneSecond);
    source->Play();
    // A one-shot runs beside the main clip, so a case that silenced just one of the two would
    // fail.
    source->PlayOneShot(&oneSecond);
    Step(1, kFrame);
    c.silence(*source);
    EXPECT_FALSE(source->IsPlaying());
    // IsPlaying must be false at once, while the mixer's count is read after one more frame.
    Step(1, kFrame);
    EXPECT_EQ(engine::AudioMixer::Current().PlayingCount(), 0u);
  }
  source->SetEnabled(true);
  source->Play();
  engine::DestroyImmediate(&source->gameObject());
  Step(1, kFrame);
  EXPECT_EQ(engine::AudioMixer::Current().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysFromTheStartEachTimeItIsActivated) {
  source->SetClip(&oneSecond);
  source->playOnAwake = true;
  // The object starts out active, so it is switched off first to make the next SetActive a real
  // activation.
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // Half of the clip is played before the object is switched off and on. Resuming would leave 4
  // frames, starting over leaves all 8.
  Step(4, kFrame);
  source->gameObject().SetActive(false);
  source->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
  EXPECT_EQ(FramesUntilSilent(), 8);
}

TEST_F(AudioSourceTest, AnInactiveSourceDoesNotPlayAndSaysSo) {
  source->SetClip(&oneSecond);
  source->gameObject().SetActive(false);
  // Capturing starts after the object is deactivated, so the exact count of two covers one warning
  // from Play and one from PlayOneShot.
  engine::LogCapture log;
  source->Play();
  source->PlayOneShot(&oneSecond);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
