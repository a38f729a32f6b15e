// The legacy clip player: playing named clips for their length.
#include "platform/render/Animation.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/EngineTest.h"

namespace {

using engine::Animation;

constexpr float kDt = 0.125f;

class AnimationTest : public testing_support::EngineTest {
 protected:
  Animation& Make(bool playAutomatically = false) {
    engine::GameObject* object = scene().CreateObject("Drawer");
    object->SetActive(false);
    auto* animation = object->AddComponent<Animation>();
    animation->clips = {{"Setting Open", 0.5f, false}, {"Setting Close", 0.25f, false}, {"Spin", 1.0f, true}};
    animation->clip = "Setting Open";
    animation->playAutomatically = playAutomatically;
    object->SetActive(true);
    return *animation;
  }
};

TEST_F(AnimationTest, AClipPlaysForItsLength) {
  Animation& anim = Make();
  EXPECT_FALSE(anim.IsPlaying());
  ASSERT_TRUE(anim.Play("Setting Close"));
  EXPECT_TRUE(anim.IsPlaying("Setting Close"));
  EXPECT_FALSE(anim.IsPlaying("Setting Open"));
  Step(1, kDt);
  EXPECT_NEAR(anim.NormalizedTime(), 0.5f, 1e-5f);
  Step(1, kDt);
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(anim.CurrentClip(), "Setting Close");
  // Playing again starts over.
  anim.Play("Setting Close");
  EXPECT_TRUE(anim.IsPlaying());
  EXPECT_EQ(anim.PlayCount(), 2);
}

TEST_F(AnimationTest, LoopingClipsPlayUntilStopped) {
  Animation& anim = Make();
  anim.Play("Spin");
  Step(20, kDt);
  EXPECT_TRUE(anim.IsPlaying());
  EXPECT_NEAR(anim.ClipTime(), 0.5f, 1e-5f);
  anim.Stop();
  EXPECT_FALSE(anim.IsPlaying());
}

TEST_F(AnimationTest, TheDefaultClipPlaysAutomaticallyWhenAsked) {
  EXPECT_FALSE(Make(false).IsPlaying());
  Animation& automatic = Make(true);
  EXPECT_TRUE(automatic.IsPlaying("Setting Open"));
}

TEST_F(AnimationTest, AnUnknownClipIsReportedAndChangesNothing) {
  Animation& anim = Make();
  anim.Play("Setting Open");
  engine::LogCapture log;
  EXPECT_FALSE(anim.Play("Spring"));
  EXPECT_TRUE(log.Contains("no clip 'Spring'"));
  EXPECT_TRUE(anim.IsPlaying("Setting Open"));
}

}  // namespace

namespace {

// A clip with a scale motion moves its object's scale along its eased curve and ends on its
// target; a clip without one leaves the scale alone.
TEST_F(AnimationTest, AClipsScaleMotionFollowsItsCurveAndEndsOnItsTarget) {
  Animation& anim = Make();
  Animation::Clip fold{"Fold Out", 0.5f, false};
  fold.scales = true;
  fold.scaleFrom = {0, 0, 1};
  fold.scaleTo = {1, 2, 1};
  fold.ease = engine::Ease::LINEAR;
  anim.clips.push_back(fold);
  const engine::Transform& t = anim.transform();
  anim.Play("Fold Out");
  EXPECT_FLOAT_EQ(t.GetLocalScale().y, 0.0f) << "starts where the clip starts";
  Step(2, kDt);
  EXPECT_NEAR(t.GetLocalScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(t.GetLocalScale().y, 1.0f, 1e-4f);
  Step(4, kDt);
  EXPECT_TRUE(engine::Approximately(t.GetLocalScale(), {1, 2, 1}, 1e-5f));
  anim.Play("Setting Close");
  Step(4, kDt);
  EXPECT_TRUE(engine::Approximately(t.GetLocalScale(), {1, 2, 1}, 1e-5f));
}

}  // namespace
