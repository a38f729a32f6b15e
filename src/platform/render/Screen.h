// The size of the screen in pixels. The window backend sets it when the window opens or is
// resized; headless runs keep the portrait default of 720 x 1280.
#pragma once

#include "platform/core/Vec2.h"

namespace engine {

class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 720;
  static constexpr int DEFAULT_HEIGHT = 1280;

  static int Width();
  static int Height();
  static Vec2 Size();
  // Sizes below one pixel are taken as one pixel, so aspect ratios stay finite.
  static void SetSize(int width, int height);
  static void ResetSize() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }
};

}  // namespace engine
