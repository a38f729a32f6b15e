// The screen size, shared by every camera.
#include "platform/render/Screen.h"

namespace engine {

namespace {
int width = Screen::DEFAULT_WIDTH;
int height = Screen::DEFAULT_HEIGHT;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
Vec2 Screen::Size() { return {static_cast<float>(width), static_cast<float>(height)}; }

void Screen::SetSize(int newWidth, int newHeight) {
  width = newWidth < 1 ? 1 : newWidth;
  height = newHeight < 1 ? 1 : newHeight;
}

}  // namespace engine
