// Breaks a text into lines and places its glyphs in a box: explicit line breaks, wrapping at
// spaces (inside a word only when the word alone is too wide), alignment in nine positions and
// truncation of lines that do not fit. Measuring uses the same code as drawing, so a box sized
// to a text's measured size holds exactly that text. Texts are UTF-8.
#pragma once

#include "platform/data/EnumInfo.h"
#include "platform/render/ui/Rect.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class UiMesh;

enum class TextAnchor {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT
};
SS_ENUM(TextAnchor, UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT, LOWER_LEFT,
        LOWER_CENTER, LOWER_RIGHT);

enum class HorizontalWrapMode { WRAP, OVERFLOW };
SS_ENUM(HorizontalWrapMode, WRAP, OVERFLOW);
enum class VerticalWrapMode { TRUNCATE, OVERFLOW };
SS_ENUM(VerticalWrapMode, TRUNCATE, OVERFLOW);

struct TextSettings {
  Font* font = nullptr;
  float fontSize = 32.0f;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::WRAP;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::TRUNCATE;
};

class TextLayout {
 public:
  struct Line {
    // Byte range of the line in the text, without the spaces where it broke.
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
  };

  // Reads the next codepoint of UTF-8 text at `at` and moves past it; malformed bytes read as
  // U+FFFD one byte at a time.
  static uint32_t NextCodepoint(std::string_view text, size_t& at);

  // Lines of `text`, wrapped at `wrapWidth` when the settings wrap.
  void Break(std::string_view text, const TextSettings& settings, float wrapWidth);
  const std::vector<Line>& Lines() const { return lines_; }
  // The widest line.
  float Width() const;
  // From the top of the first line to the bottom of the last.
  float Height(const TextSettings& settings) const { return HeightOf(lines_.size(), settings); }
  static float HeightOf(size_t lineCount, const TextSettings& settings);
  // Lines that fit a box of this height (all of them when overflowing vertically).
  size_t FittingLines(float boxHeight, const TextSettings& settings) const;

  // Breaks `text` for `box` and appends one quad per visible glyph. Quads carry the glyph's
  // atlas coordinates; the caller sets colours and outlines.
  void Place(std::string_view text, const TextSettings& settings, const Rect& box, UiMesh& mesh);

  // The width of text[begin, end) on one line.
  static float Measure(std::string_view text, size_t begin, size_t end, const TextSettings& settings);

 private:
  void BreakParagraph(std::string_view text, size_t begin, size_t end, const TextSettings& settings, float wrapWidth);
  void AddLine(std::string_view text, size_t begin, size_t end, const TextSettings& settings);

  std::vector<Line> lines_;
};

}  // namespace engine
