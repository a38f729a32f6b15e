// The tween load of a busy frame, shared by the tween and motion benchmarks: 2,000 endless
// tweens of moves, full turns, scale punches, getter/setter values and sequences, in the
// proportions the game's screens and street use them.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/motion/Sequence.h"
#include "platform/motion/Tweens.h"

#include <vector>

namespace bench {

struct TweenLoad {
  static constexpr int kTweens = 2000;

  explicit TweenLoad(engine::Engine& engine) : values(200, 0.0f) {
    using engine::Ease;
    using engine::LoopType;
    using engine::Tweens;
    targets.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) targets.push_back(&engine.GetScene().CreateObject("t")->transform());
    size_t next = 0;
    for (int i = 0; i < 1000; ++i) {
      Tweens::LocalMove(*targets[next++], {0, 2, 0}, 0.5f).SetEase(Ease::IN_OUT_SINE).SetLoops(-1, LoopType::YOYO);
    }
    for (int i = 0; i < 400; ++i) {
      Tweens::LocalRotate(*targets[next++], engine::Vec3{0, 0, 360}, 1.0f, engine::RotateMode::FAST_BEYOND_360)
          .SetEase(Ease::LINEAR)
          .SetLoops(-1);
    }
    for (int i = 0; i < 200; ++i) {
      Tweens::PunchScale(*targets[next++], {0.1f, 0.1f, 0.1f}, 0.4f, 7, 1).SetLoops(-1);
    }
    for (float& value : values) {
      float* v = &value;
      Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.75f).SetLoops(-1, LoopType::YOYO);
    }
    for (int i = 0; i < 100; ++i) {  // 100 sequences of two tweens each
      engine::Transform& t = *targets[next++];
      engine::Sequence s = engine::Sequence::Create();
      s.Append(Tweens::LocalMove(t, {0, 60, 0}, 0.3f).SetEase(Ease::OUT_CIRC));
      s.Join(Tweens::Scale(t, 1.1f, 0.3f).SetEase(Ease::OUT_CIRC));
      s.AppendInterval(0.2f);
      s.SetLoops(-1);
    }
  }

  std::vector<engine::Transform*> targets;
  std::vector<float> values;
};

}  // namespace bench
