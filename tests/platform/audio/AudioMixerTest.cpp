// Mixing for the audio device: volume, pitch and rate conversion, channel layouts, looping
// and clamping of the sum.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioSource.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

class AudioMixerTest : public testing_support::EngineTest {
 protected:
  // Puts a new source on a new object at each call, so several calls give sounds that play
  // together. The settings are in place before Play is called.
  AudioSource* Playing(AudioClip& clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false) {
    AudioSource* source = scene().CreateObject("Source")->AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->volume = volume;
    source->pitch = pitch;
    source->loop = loop;
    source->Play();
    return source;
  }

  // `frames` frames mixed into `channels` channels at `rate`; the buffer starts as garbage.
  std::vector<float> Mix(int frames, int channels, int rate) {
    // The 7 lies outside the range of the output, so a mixer that added to the buffer or left part
    // of it untouched would be noticed.
    std::vector<float> out(static_cast<size_t>(frames * channels), 7.0f);
    AudioMixer::Current().Mix(out.data(), frames, channels, rate);
    return out;
  }

  // Samples are interleaved: with two channels, the first two values are the left and right of
  // frame 0.
  static void Clip(AudioClip& clip, int rate, int channels, std::vector<float> samples) {
    clip.SetData("Test", rate, channels, std::move(samples));
  }
};

TEST_F(AudioMixerTest, NothingPlayingIsSilence) { EXPECT_EQ(Mix(4, 2, 1000), std::vector<float>(8, 0.0f)); }

TEST_F(AudioMixerTest, VolumeScalesAndTheSumIsClamped) {
  AudioClip clip;
  Clip(clip, 1000, 1, std::vector<float>(8, 0.5f));
  AudioSource* quiet = Playing(clip, 0.5f);
  EXPECT_EQ(Mix(2, 1, 1000), (std::vector<float>{0.25f, 0.25f}));
  // Stopped so that the next buffer holds the following source alone.
  quiet->Stop();

  Playing(clip, 1.2f);  // a volume above 1 plays at 1
  EXPECT_EQ(Mix(2, 1, 1000), (std::vector<float>{0.5f, 0.5f}));
  Playing(clip, 1.0f);
  Playing(clip, 1.0f);
  EXPECT_EQ(Mix(2, 1, 1000), (std::vector<float>{1.0f, 1.0f})) << "three at 0.5 clamp to 1";

  AudioClip low;
  Clip(low, 1000, 1, std::vector<float>(8, -0.9f));
  // The three sources from above still add 1.5. Five at -0.9 add -4.5, which makes -3 in all, well
  // past the lower limit of -1.
  Playing(low);
  Playing(low);
  Playing(low);
  Playing(low);
  Playing(low);
  EXPECT_EQ(Mix(1, 1, 1000), (std::vector<float>{-1.0f}));
}

TEST_F(AudioMixerTest, PitchAndTheDeviceRateChangeTheStepThroughTheClip) {
  // A ramp, so each output sample shows where in the clip it was read.
  std::vector<float> ramp;
  // Frame i holds i / 16, so an output sample times 16 is the clip position it was read from.
  for (int i = 0; i < 16; ++i) ramp.push_back(static_cast<float>(i) / 16.0f);
  const struct {
    const char* name;
    int clipRate;
    int deviceRate;
    float pitch;
    std::vector<float> expected;  // × 16
  } cases[] = {
      {"as recorded", 1000, 1000, 1.0f, {0, 1, 2, 3}},
      {"pitch 2 skips", 1000, 1000, 2.0f, {0, 2, 4, 6}},
      {"pitch 0.5 interpolates", 1000, 1000, 0.5f, {0, 0.5f, 1, 1.5f}},
      {"a faster device", 1000, 2000, 1.0f, {0, 0.5f, 1, 1.5f}},
      {"a slower device with pitch", 1000, 500, 1.5f, {0, 3, 6, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClip clip;
    Clip(clip, c.clipRate, 1, ramp);
    AudioSource* source = Playing(clip, 1.0f, c.pitch);
    std::vector<float> out = Mix(4, 1, c.deviceRate);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i] * 16.0f, c.expected[i]) << "sample " << i;
    // A source left playing would be added to the output of the next case, and its clip ends with
    // this pass of the loop.
    source->Stop();
  }
}

// A mono sample goes to both device channels unchanged. Stereo on a mono device is averaged rather
// than summed: (0.2 + 0.6) / 2 = 0.4 and (-0.2 - 0.4) / 2 = -0.3.
TEST_F(AudioMixerTest, ChannelsAreSpreadOrFoldedToTheDevice) {
  AudioClip mono;
  Clip(mono, 1000, 1, {0.25f, 0.5f});
  AudioClip stereo;
  Clip(stereo, 1000, 2, {0.2f, 0.6f, -0.2f, -0.4f});

  AudioSource* source = Playing(mono);
  EXPECT_EQ(Mix(2, 2, 1000), (std::vector<float>{0.25f, 0.25f, 0.5f, 0.5f}));
  source->Stop();

  source = Playing(stereo);
  EXPECT_EQ(Mix(2, 2, 1000), (std::vector<float>{0.2f, 0.6f, -0.2f, -0.4f}));
  // Playing again goes back to the first frame, so the fold is measured on the same two frames as
  // the stereo output.
  source->Play();
  std::vector<float> folded = Mix(2, 1, 1000);
  EXPECT_FLOAT_EQ(folded[0], 0.4f);
  EXPECT_FLOAT_EQ(folded[1], -0.3f);
}

TEST_F(AudioMixerTest, AClipEndsOrWrapsInsideOneBuffer) {
  AudioClip clip;
  Clip(clip, 1000, 1, {0.1f, 0.2f, 0.3f});
  AudioSource* once = Playing(clip);
  // Three frames fill the start of the buffer, and the other two must be silence rather than the
  // old contents.
  EXPECT_EQ(Mix(5, 1, 1000), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f, 0.0f}));
  once->Stop();
  Playing(clip, 1.0f, 1.0f, true);
  // The wrap happens in the middle of the buffer, with frame 0 following frame 2 directly and no
  // gap between them.
  EXPECT_EQ(Mix(5, 1, 1000), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f}));
}

TEST_F(AudioMixerTest, BuffersFollowOnFromEachOther) {
  std::vector<float> ramp;
  for (int i = 0; i < 1000; ++i) ramp.push_back(static_cast<float>(i) / 1000.0f);
  AudioClip clip;
  Clip(clip, 1000, 1, ramp);
  Playing(clip);
  // The backend asks for as much sound as each frame took.
  for (int frame = 0; frame < 3; ++frame) {
    // 0.01 s at 1000 frames a second is 10 frames, exactly the size of the buffer mixed next. Time
    // moves before the first Mix, yet that buffer still starts at clip frame 0, the second at 10
    // and the third at 20.
    Step(1, 0.01f);
    std::vector<float> out = Mix(10, 1, 1000);
    EXPECT_FLOAT_EQ(out[0] * 1000.0f, static_cast<float>(frame * 10)) << "frame " << frame;
    EXPECT_FLOAT_EQ(out[9] * 1000.0f, static_cast<float>(frame * 10 + 9)) << "frame " << frame;
  }
}

}  // namespace
