// A running engine for a test: fresh scene, fixtures as the assets folder, a fixed frame time.
#pragma once

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { engine.GetResources().SetRoot(SS_FIXTURES_DIR); }

  engine::Scene& scene() { return engine.GetScene(); }
  // Runs frames of `dt` seconds each.
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }

  engine::Engine engine;
};

}  // namespace testing_support
