// The headless video player: prepared a frame after Play, plays its clip's length in real
// time, then loops or stops; the events fire once per occasion.
#include "platform/media/VideoPlayer.h"

#include "platform/core/Log.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::VideoClip;
using engine::VideoPlayer;

// Steps a player through whole clips in quarter-second frames and counts its two callbacks. A
// quarter is exact in binary, so four frames add up to exactly the 1 s clip and the end falls on a
// known frame. Play starts a preparation that takes the first step; time advances from the second
// step on, so a clip needs 1 + 4 steps to reach its end.
constexpr float kFrame = 0.25f;

class VideoPlayerTest : public testing_support::EngineTest {
 protected:
  VideoPlayerTest() {
    clip.length = 1.0f;
    player = scene().CreateObject("CP Button")->AddComponent<VideoPlayer>();
    player->prepareCompleted = [this](VideoPlayer&) { ++prepared; };
    player->loopPointReached = [this](VideoPlayer&) { ++ends; };
  }

  VideoClip clip;
  VideoPlayer* player = nullptr;
  int prepared = 0;
  int ends = 0;
};

TEST_F(VideoPlayerTest, PlaysItsClipOnceWithoutLoop) {
  player->loop = false;
  player->SetClip(&clip);
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FALSE(player->IsPrepared());
  Step(1, kFrame);
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_EQ(prepared, 1);
  Step(3, kFrame);
  EXPECT_TRUE(player->IsPlaying());
  // The three steps before this reached 0.75 s; this one reaches 1.0 s, the end of the clip.
  Step(1, kFrame);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(ends, 1);
  Step(8, kFrame);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, ALoopReachesItsEndEachRound) {
  player->SetClip(&clip);
  player->Play();
  Step(1 + 12, kFrame);  // preparation, then three rounds
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(ends, 3);
  // The twelfth playing frame lands exactly on the end, and the time has wrapped to 0 within that
  // same frame.
  EXPECT_DOUBLE_EQ(player->GetTime(), 0.0);
}

TEST_F(VideoPlayerTest, StoppingOrANewClipNeedsANewPreparation) {
  player->SetClip(&clip);
  player->Play();
  Step(2, kFrame);
  player->gameObject().SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPrepared());
  // Turned off before reactivation, so that only the explicit Play below can start the clip again.
  player->playOnAwake = false;
  player->gameObject().SetActive(true);
  EXPECT_FALSE(player->IsPlaying());
  // The clip set earlier survives the deactivation, so Play needs no new SetClip, only a second
  // preparation.
  player->Play();
  Step(1, kFrame);
  EXPECT_EQ(prepared, 2);
  VideoClip other;
  other.length = 2.0f;
  player->SetClip(&other);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, WithoutASourceNothingPlays) {
  engine::LogCapture log;
  player->Play();
  Step(2, kFrame);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(log.Contains("[Video] "));
}

TEST_F(VideoPlayerTest, AUrlWithoutALengthPlaysUntilStopped) {
  player->url = "https://example.invalid/promo.mp4";
  player->loop = false;
  player->Play();
  // 25 s of play with looping off: without a known length there is no end to reach, so only Stop
  // ends it.
  Step(100, kFrame);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(ends, 0);
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
