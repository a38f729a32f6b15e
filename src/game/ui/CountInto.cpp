/*
 * Both public overloads pass their numbers to one template, which runs a count tween that formats
 * each step straight into the text's string.
 */
#include "game/ui/CountInto.h"

#include "platform/core/Ref.h"
#include "platform/core/TextFormat.h"
#include "platform/motion/Tweens.h"

namespace game {

namespace {

template <class T>
engine::Tween Count(engine::Text& text, T from, T to, float duration, const char* format) {
  // Every step looks the text up through this Ref and skips the write once it is empty. `format`
  // is held as a bare pointer, so it must outlive the tween.
  engine::Ref<engine::Text> target(&text);
  return engine::Tweens::Count(from, to, duration,
                               [target, format](T value) {
                                 if (engine::Text* t = target.Get()) engine::FormatInto(t->text, format, {value});
                               })
      .SetLink(&text);
}

}  // namespace

engine::Tween CountInto(engine::Text& text, int from, int to, float duration, const char* format) {
  return Count(text, from, to, duration, format);
}

engine::Tween CountInto(engine::Text& text, float from, float to, float duration, const char* format) {
  return Count(text, from, to, duration, format);
}

}  // namespace game
