// A number counted into a text: every step of the count writes the value with `format` (such
// as "{0}" or "$ {0:F0}") into the text. The count is tied to the text and ends with it.
#pragma once

#include "platform/motion/Tween.h"
#include "platform/render/ui/Text.h"

namespace game {

engine::Tween CountInto(engine::Text& text, int from, int to, float duration, const char* format);
engine::Tween CountInto(engine::Text& text, float from, float to, float duration, const char* format);

}  // namespace game
