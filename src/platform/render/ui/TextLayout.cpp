// Line breaking, measuring and glyph placement.
#include "platform/render/ui/TextLayout.h"

#include "platform/render/ui/Font.h"
#include "platform/render/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Breaks UTF-8 text into lines, measures them and adds a quad for each visible glyph. Break fills
// lines_ with byte ranges and widths, sending each paragraph through BreakParagraph when wrapping;
// either way AddLine trims and measures the result. The ranges are offsets into the caller's text,
// not copies, so Place breaks the text anew before it reads them. Font metrics are per em and are
// multiplied by the font size.
constexpr uint32_t kReplacement = 0xFFFD;
// Widths are sums of floats; a box sized to a text must still hold it.
constexpr float kFitSlack = 0.01f;

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }

// Comparing single bytes is enough, as UTF-8 does not use the space or tab byte inside a longer
// sequence.
size_t TrimSpacesBack(std::string_view text, size_t begin, size_t end) {
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return end;
}

size_t SkipSpaces(std::string_view text, size_t at, size_t end) {
  while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

}  // namespace

// `at` must lie inside the text. Each call moves it by at least one byte, so the loops over it
// end; a malformed sequence costs one byte and decoding resumes at the next.
uint32_t TextLayout::NextCodepoint(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
  uint32_t first = byte(at);
  if (first < 0x80) {
    ++at;
    return first;
  }
  int extra = (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : 0;
  // `at + extra` is the index of the last byte needed, so a sequence cut off by the end of the
  // text is caught before it is read.
  if (extra == 0 || at + static_cast<size_t>(extra) >= text.size()) {
    ++at;
    return kReplacement;
  }
  // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
  // leaving 2; adding six bits from each following byte gives 0x82 and then 0x20AC, the euro sign.
  uint32_t c = first & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) {
    uint32_t next = byte(at + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++at;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  at += static_cast<size_t>(extra) + 1;
  return c;
}

float TextLayout::Measure(std::string_view text, size_t begin, size_t end, const TextSettings& settings) {
  if (!settings.font) return 0.0f;
  float width = 0.0f;
  uint32_t previous = 0;
  for (size_t at = begin; at < end;) {
    uint32_t c = NextCodepoint(text, at);
    // Zero means no character came before, so the first one gets no kerning.
    if (previous) width += settings.font->Kerning(previous, c);
    width += settings.font->Advance(c);
    previous = c;
  }
  return width * settings.fontSize;
}

void TextLayout::Break(std::string_view text, const TextSettings& settings, float wrapWidth) {
  lines_.clear();
  if (!settings.font) return;
  bool wrap = settings.horizontalOverflow == HorizontalWrapMode::WRAP;
  size_t begin = 0;
  while (true) {
    size_t newline = text.find('\n', begin);
    size_t end = newline == std::string_view::npos ? text.size() : newline;
    // A carriage return before the line feed is part of the break, not of the line.
    size_t contentEnd = end > begin && text[end - 1] == '\r' ? end - 1 : end;
    if (wrap) {
      BreakParagraph(text, begin, contentEnd, settings, wrapWidth);
    } else {
      AddLine(text, begin, contentEnd, settings);
    }
    // Leaving only after the last piece gives an empty text one empty line, and a text ending in a
    // line feed an empty last line.
    if (newline == std::string_view::npos) break;
    begin = newline + 1;
  }
}

void TextLayout::BreakParagraph(std::string_view text, size_t begin, size_t end, const TextSettings& settings,
                                float wrapWidth) {
  Font& font = *settings.font;
  size_t lineStart = begin;
  size_t lastSpace = std::string_view::npos;
  float width = 0.0f;
  uint32_t previous = 0;
  for (size_t at = lineStart; at < end;) {
    size_t here = at;
    uint32_t c = NextCodepoint(text, at);
    float advance = (font.Advance(c) + (previous ? font.Kerning(previous, c) : 0.0f)) * settings.fontSize;
    if (IsSpace(c)) {
      // A space does not cause a break itself; one that runs past the edge is trimmed in AddLine.
      lastSpace = here;
    } else if (width + advance > wrapWidth + kFitSlack && here > lineStart) {
      // Without a usable space the word is cut before the character that did not fit. As `here` is
      // past the line's start, each line keeps at least one character, and even a box of width 0
      // makes progress.
      size_t nextStart = here;
      size_t lineEnd = here;
      // Breaking at a space that opens the line would only add an empty line.
      if (lastSpace != std::string_view::npos && lastSpace > lineStart) {
        lineEnd = lastSpace;
        nextStart = SkipSpaces(text, lastSpace, end);
      }
      AddLine(text, lineStart, lineEnd, settings);
      lineStart = nextStart;
      // Goes back to measure the carried part again. If the last b of "aaa bbb" does not fit, the
      // line takes bytes 0 to 3 and scanning resumes at 4.
      at = lineStart;
      lastSpace = std::string_view::npos;
      width = 0.0f;
      previous = 0;
      continue;
    }
    width += advance;
    previous = c;
  }
  // Adds the rest even when it is empty, so a blank paragraph still takes up a line.
  AddLine(text, lineStart, end, settings);
}

void TextLayout::AddLine(std::string_view text, size_t begin, size_t end, const TextSettings& settings) {
  // Trailing spaces are left out of the width, or they would shift centred and right-aligned
  // lines.
  end = TrimSpacesBack(text, begin, end);
  lines_.push_back({begin, end, Measure(text, begin, end, settings)});
}

float TextLayout::Width() const {
  float widest = 0.0f;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  return widest;
}

float TextLayout::HeightOf(size_t lineCount, const TextSettings& settings) {
  if (lineCount == 0 || !settings.font) return 0.0f;
  const Font& font = *settings.font;
  float glyphHeight = (font.Ascent() - font.Descent()) * settings.fontSize;
  float pitch = font.LineHeight() * settings.fontSize * settings.lineSpacing;
  return glyphHeight + pitch * static_cast<float>(lineCount - 1);
}

size_t TextLayout::FittingLines(float boxHeight, const TextSettings& settings) const {
  if (settings.verticalOverflow == VerticalWrapMode::OVERFLOW) return lines_.size();
  // Whole lines are dropped from the bottom. The count can reach 0, and then Place draws nothing.
  size_t count = lines_.size();
  while (count > 0 && HeightOf(count, settings) > boxHeight + kFitSlack) --count;
  return count;
}

void TextLayout::Place(std::string_view text, const TextSettings& settings, const Rect& box, UiMesh& mesh) {
  Break(text, settings, box.width);
  if (!settings.font) return;
  Font& font = *settings.font;
  size_t count = FittingLines(box.height, settings);
  // Only the lines that will be drawn count, so a truncated text is aligned by its visible part.
  float blockHeight = HeightOf(count, settings);
  int anchor = static_cast<int>(settings.alignment);
  int column = anchor % 3;
  int row = anchor / 3;
  // The top edge of the block. In a box from 0 to 100, a block 40 high set in the middle starts at
  // 70 and ends at 30.
  float top = row == 0 ? box.YMax() : row == 1 ? box.y + (box.height + blockHeight) * 0.5f : box.y + blockHeight;
  float pitch = font.LineHeight() * settings.fontSize * settings.lineSpacing;
  float size = settings.fontSize;
  for (size_t i = 0; i < count; ++i) {
    const Line& line = lines_[i];
    float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - line.width) * 0.5f : box.XMax() - line.width;
    float baseline = top - font.Ascent() * size - pitch * static_cast<float>(i);
    uint32_t previous = 0;
    for (size_t at = line.begin; at < line.end;) {
      uint32_t c = NextCodepoint(text, at);
      // Kerning and advance follow the same steps as Measure, so the glyphs fill the width the
      // line was aligned by.
      if (previous) x += font.Kerning(previous, c) * size;
      const Font::Glyph& g = font.GetGlyph(c);
      // A blank glyph adds no quad but still moves x on by its advance.
      if (!g.blank) {
        mesh.AddQuad({x + g.min.x * size, baseline + g.min.y * size}, {x + g.max.x * size, baseline + g.max.y * size},
                     g.uvMin, g.uvMax);
      }
      x += font.Advance(c) * size;
      previous = c;
    }
  }
}

}  // namespace engine
