// Animators: parameters, the trigger history, states entered by triggers and by time, the
// playback speed and state events.
#include "platform/render/Animator.h"

#include "platform/engine/Engine.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Animator;

// Counts the calls a state event makes.
class AnimatorTestListener : public engine::Component {
  SS_OBJECT(AnimatorTestListener, engine::Component)

 public:
  void OnFadeComplete() { ++fadeCompletes; }
  int fadeCompletes = 0;
};
SS_DEFINE_TYPE(AnimatorTestListener);
// Binds the method under its own name, which is how the state events below reach it: they give it
// as the string "OnFadeComplete".
SS_BIND_METHOD(AnimatorTestListener, OnFadeComplete);

// A power of two, so frame times add up without rounding: four frames are exactly 0.5 s, and a
// timed state ends on a predictable frame.
constexpr float kDt = 0.125f;

class AnimatorTest : public testing_support::EngineTest {
 protected:
  // Builds the animator on an inactive object, so its states and default state are in place before
  // it wakes. The object is returned still inactive; a test that wants the default state entered
  // activates it itself. `listener` then points at the new object's listener.
  Animator& Make(std::vector<Animator::State> states = {}, std::string defaultState = "") {
    engine::GameObject* object = scene().CreateObject("Model");
    object->SetActive(false);
    auto* animator = object->AddComponent<Animator>();
    listener = object->AddComponent<AnimatorTestListener>();
    animator->states = std::move(states);
    animator->defaultState = std::move(defaultState);
    return *animator;
  }

  AnimatorTestListener* listener = nullptr;
};

TEST_F(AnimatorTest, TriggerHistoryKeepsTheLatestInOrder) {
  Animator& anim = Make();
  EXPECT_EQ(anim.LastTrigger(), "");
  for (const char* name : {"Idle", "Run", "Jump", "Run"}) anim.SetTrigger(name);
  EXPECT_EQ(anim.RecentTriggers(), (std::vector<std::string>{"Idle", "Run", "Jump", "Run"}));
  EXPECT_EQ(anim.LastTrigger(), "Run");

  // Past the history's size the oldest fall out; the total still counts them.
  for (int i = 0; i < 40; ++i) anim.SetTrigger(i % 2 == 0 ? "Stack Idle" : "Dance");
  EXPECT_EQ(anim.TriggerHistoryCount(), Animator::TRIGGER_HISTORY_SIZE);
  EXPECT_EQ(anim.TriggerTotal(), 44u);
  // Of 44 triggers the oldest kept is at index 44 minus the size. That is "Stack Idle" because the
  // size is even and at most 40; changing the size can break this check.
  EXPECT_EQ(anim.TriggerHistoryAt(0), "Stack Idle");
  EXPECT_EQ(anim.LastTrigger(), "Dance");
  EXPECT_EQ(anim.TriggerHistoryAt(Animator::TRIGGER_HISTORY_SIZE), "");
}

TEST_F(AnimatorTest, ParametersKeepTheirLastValues) {
  Animator& anim = Make();
  anim.SetBool("Hold", true);
  anim.SetInteger("Idle", 1);
  anim.SetFloat("Blend", 0.25f);
  anim.SetBool("Hold", false);
  anim.SetInteger("Idle", 2);
  EXPECT_FALSE(anim.GetBool("Hold"));
  EXPECT_EQ(anim.GetInteger("Idle"), 2);
  EXPECT_FLOAT_EQ(anim.GetFloat("Blend"), 0.25f);
  EXPECT_TRUE(anim.HasParameter("Hold"));
  // Unknown parameters read as their kind's zero; a name used as another kind is reported.
  EXPECT_EQ(anim.GetInteger("Missing"), 0);
  EXPECT_FALSE(anim.HasParameter("Missing"));
  engine::LogCapture log;
  // The mismatch is logged, yet the write goes through: 3 is stored, and "Hold" still reads as
  // false when asked for a bool.
  anim.SetInteger("Hold", 3);
  EXPECT_TRUE(log.Contains("[Animator]"));
  EXPECT_EQ(anim.GetInteger("Hold"), 3);
  EXPECT_FALSE(anim.GetBool("Hold"));
}

TEST_F(AnimatorTest, WithoutStatesTriggersAndPlayNameTheState) {
  Animator& anim = Make();
  anim.SetTrigger("Run");
  EXPECT_EQ(anim.CurrentState(), "Run");
  EXPECT_FALSE(anim.IsTriggerSet("Run")) << "used up by entering the state";
  anim.Play("Dance");
  EXPECT_TRUE(anim.IsInState("Dance"));
}

TEST_F(AnimatorTest, TriggersEnterTheStateThatTakesThemAndOthersStaySet) {
  // A state's fields are its name, length in seconds, following state, entering trigger and
  // events. Length 0 sets no time limit. "Running" is entered by "Run", so the checks can tell
  // state names from trigger names.
  Animator& anim = Make({{"Idle", 0, "", "Idle", {}}, {"Running", 0, "", "Run", {}}}, "Idle");
  anim.gameObject().SetActive(true);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  anim.SetTrigger("Run");
  EXPECT_EQ(anim.CurrentState(), "Running");
  EXPECT_FALSE(anim.IsTriggerSet("Run"));
  anim.SetTrigger("Jump");
  EXPECT_EQ(anim.CurrentState(), "Running");
  EXPECT_TRUE(anim.IsTriggerSet("Jump")) << "no state takes it: it stays set";
  anim.ResetTrigger("Jump");
  EXPECT_FALSE(anim.IsTriggerSet("Jump"));
  engine::LogCapture log;
  anim.Play("Flying");
  EXPECT_EQ(anim.CurrentState(), "Running");
  EXPECT_TRUE(log.Contains("no state 'Flying'"));
}

TEST_F(AnimatorTest, TimedStatesHandOnAtTheirLengthScaledBySpeed) {
  Animator& anim =
      Make({{"Jump", 0.5f, "Land", "Jump", {}}, {"Land", 0.25f, "Run", "", {}}, {"Run", 0, "", "Run", {}}}, "Run");
  anim.gameObject().SetActive(true);
  struct Case {
    float speed;
    int framesToLand;  // frames of 0.125 s until "Land" is entered
  };
  // Jump lasts 0.5 s: 4 frames at speed 1, or 8 at speed 0.5, where a frame adds 0.0625 s. Land is
  // half as long, so it takes half the frames.
  for (Case c : {Case{1.0f, 4}, Case{0.5f, 8}}) {
    anim.speed = c.speed;
    anim.SetTrigger("Jump");
    Step(c.framesToLand - 1, kDt);
    EXPECT_EQ(anim.CurrentState(), "Jump") << "speed " << c.speed;
    Step(1, kDt);
    EXPECT_EQ(anim.CurrentState(), "Land") << "speed " << c.speed;
    Step(c.framesToLand / 2, kDt);
    EXPECT_EQ(anim.CurrentState(), "Run") << "speed " << c.speed;
  }
  anim.speed = 0.0f;
  anim.SetTrigger("Jump");
  Step(20, kDt);
  EXPECT_EQ(anim.CurrentState(), "Jump") << "speed 0 holds the pose";
}

TEST_F(AnimatorTest, StateEventsCallBoundMethodsOnceWhenTheirTimePasses) {
  // The later event is listed first, so the checks show that events fire by their time and not by
  // their place in the list.
  Animator::State fade{"Fade", 1.0f, "Shown", "", {{0.5f, "OnFadeComplete"}, {0.0f, "OnFadeComplete"}}};
  Animator& anim = Make({fade, {"Shown", 0, "", "", {}}}, "Fade");
  anim.gameObject().SetActive(true);
  EXPECT_EQ(listener->fadeCompletes, 1) << "an event at 0 fires on entry";
  // Three frames reach 0.375 s, short of the event at 0.5 s; the fourth lands on it.
  Step(3, kDt);
  EXPECT_EQ(listener->fadeCompletes, 1);
  Step(1, kDt);
  EXPECT_EQ(listener->fadeCompletes, 2);
  Step(8, kDt);
  EXPECT_EQ(listener->fadeCompletes, 2);
  EXPECT_EQ(anim.CurrentState(), "Shown");
  // "Shown" has no length, following state or events, so even ten seconds at once call nothing
  // more.
  anim.Advance(10.0f);
  EXPECT_EQ(listener->fadeCompletes, 2);
}

}  // namespace
