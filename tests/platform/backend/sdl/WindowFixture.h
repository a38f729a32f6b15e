// A running engine with a real SDL window for the window tests, and helpers to push the user's
// events and read back what was drawn. Without a display (run the tests under xvfb-run) every
// window test skips. Windows are small so a software renderer on a busy machine keeps up.
#pragma once

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Color.h"
#include "support/EngineTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A frame read back from a screenshot PNG, row 0 at the top as the file holds it.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // The colour at a pixel counted from the bottom left, as screen positions are.
  engine::Color At(int x, int y) const;
};

class WindowTest : public EngineTest {
 protected:
  static constexpr int WIDTH = 240;
  static constexpr int HEIGHT = 400;

  void SetUp() override;
  void TearDown() override;

  // One frame as the game runs it: events, a step, the drawing.
  void Frame();
  // Draws a frame, writes it as a screenshot and reads the file back.
  Picture Screenshot();

  // Pushes a left mouse button or motion event at a screen pixel (origin bottom left).
  void PushMouse(Uint32 type, float x, float y);

  engine::SdlBackend backend;
  std::string screenshotFile;
};

// True when each channel is within `tolerance` (0 to 1) of the expected colour.
::testing::AssertionResult ColorNear(engine::Color actual, engine::Color expected, float tolerance = 0.06f);

}  // namespace testing_support
