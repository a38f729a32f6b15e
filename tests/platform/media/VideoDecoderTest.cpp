// Movie decoding: the pictures of a promotion clip, their times and the loop back to the start;
// a player decodes only while decoding is on.
#include "platform/media/VideoDecoder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/VideoPlayer.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Decodes a real clip from the assets directory, first through the decoder alone and then through
// a player component stepped by the engine. The decoder is driven by absolute times: DecodeTo
// answers whether the current picture changed, and a changed picture shows up as a higher revision
// in Frame. The player tests depend on a process-wide decoding switch, which has to be on before a
// player can show pictures and is put back to off after each test of that fixture.
const std::string kClip = std::string(SS_ASSETS_DIR) + "/Videos/Promo1.webm";

// An empty pixel buffer gives false, since any_of finds nothing in an empty range.
bool HasPicture(const engine::TexturePixels& frame) {
  return std::any_of(frame.pixels.begin(), frame.pixels.end(), [](uint8_t v) { return v > 16; });
}

TEST(VideoDecoder, DecodesPicturesForwardAndStartsOverWhenTimeGoesBack) {
  auto decoder = engine::VideoDecoder::Open(kClip, 90, 90);
  ASSERT_NE(decoder, nullptr);
  EXPECT_NEAR(decoder->Duration(), 3.0, 0.1);
  EXPECT_TRUE(decoder->DecodeTo(0.0));
  EXPECT_EQ(decoder->Frame().width, 90);
  EXPECT_EQ(decoder->Frame().pixels.size(), 90u * 90u * 4u);
  EXPECT_TRUE(HasPicture(decoder->Frame()));
  const uint32_t first = decoder->Frame().revision;
  EXPECT_FALSE(decoder->DecodeTo(0.0));  // the same picture
  EXPECT_TRUE(decoder->DecodeTo(1.5));
  EXPECT_GT(decoder->Frame().revision, first);
  EXPECT_TRUE(decoder->DecodeTo(0.1));   // a looping player went back to the start
  EXPECT_TRUE(decoder->DecodeTo(10.0));  // past the end: the last picture stays
  // The last picture is already current after the request for 10.0, so going further past the end
  // reports no change.
  EXPECT_FALSE(decoder->DecodeTo(11.0));
}

// Each failed Open returns null and logs one error, so two attempts must leave exactly two.
TEST(VideoDecoder, AFileThatIsNotAMovieIsReported) {
  engine::LogCapture log;
  EXPECT_EQ(engine::VideoDecoder::Open(std::string(SS_ASSETS_DIR) + "/Videos/Promo1.json", 0, 0), nullptr);
  EXPECT_EQ(engine::VideoDecoder::Open("/nonexistent/clip.webm", 0, 0), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

class VideoPlayerDecodingTest : public testing_support::EngineTest {
 protected:
  VideoPlayerDecodingTest() { engine.GetResources().SetRoot(SS_ASSETS_DIR); }
  // The switch is static and outlives the engine of this test, so leaving it on would change later
  // tests.
  ~VideoPlayerDecodingTest() override { engine::VideoDecoder::SetEnabled(false); }

  engine::VideoPlayer* MakePlayer() {
    auto* player = scene().CreateObject("Video")->AddComponent<engine::VideoPlayer>();
    player->SetClip(engine::Resources::Get<engine::VideoClip>("Videos/Promo1"));
    player->Play();
    return player;
  }
};

TEST_F(VideoPlayerDecodingTest, APlayerShowsPicturesOnlyWhileDecodingIsOn) {
  engine::VideoPlayer* headless = MakePlayer();
  Step(10);
  EXPECT_EQ(headless->GetFrame(), nullptr);
  // Ten frames of 1/60 s, less the one spent preparing, leave 9/60 = 0.15 s of playing time even
  // though nothing is decoded.
  EXPECT_NEAR(headless->GetTime(), 9.0 / 60.0, 1e-3);  // the first frame prepares it

  engine::VideoDecoder::SetEnabled(true);
  engine::VideoPlayer* shown = MakePlayer();
  Step(2);
  ASSERT_NE(shown->GetFrame(), nullptr);
  EXPECT_EQ(shown->GetFrame()->width, 180);
  const uint32_t revision = shown->GetFrame()->revision;
  // Thirty frames are half a second of the clip, enough for a later picture to replace the first.
  Step(30);
  EXPECT_GT(shown->GetFrame()->revision, revision);
}

}  // namespace
