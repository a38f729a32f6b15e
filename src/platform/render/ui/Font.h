// A typeface for texts: DejaVu Sans from the folders the platform names, measured with
// stb_truetype.
// Metrics are in ems (multiply by the font size in pixels). Glyphs are rasterised on first
// use as signed distance fields into one atlas, so a single atlas draws every size sharply
// and can draw outlines; the atlas is plain pixels the window's renderer uploads.
#pragma once

#include "platform/core/Vec2.h"
#include "platform/data/EnumInfo.h"
#include "platform/render/ui/TexturePixels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FontStyle { NORMAL, BOLD };
SS_ENUM(FontStyle, NORMAL, BOLD);

class Font {
 public:
  // Pixels per em of the glyphs in the atlas, and the distance-field reach around them.
  static constexpr int ATLAS_EM_PIXELS = 48;
  static constexpr int FIELD_PADDING = 8;
  static constexpr int ATLAS_SIZE = 1024;

  struct Glyph {
    // The glyph's box relative to the pen on the baseline, in ems (y up), padding included.
    Vec2 min;
    Vec2 max;
    Vec2 uvMin;
    Vec2 uvMax;
    // Blank glyphs (a space) have no quad.
    bool blank = true;
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The shared face of this style, loaded on first use; none (reported once) when its file
  // cannot be read.
  static Font* Get(FontStyle style);
  // A face from a TrueType file, or none.
  static std::unique_ptr<Font> Load(const std::string& file);
  // The folders (each ending in '/') searched in order for the shared faces' files; the
  // platform's backend sets them, before the first face is asked for.
  static void SetFolders(std::vector<std::string> folders);

  float Ascent() const { return ascent_; }
  // Below the baseline, so negative.
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  float Advance(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;
  bool HasGlyph(uint32_t codepoint) const;

  // The glyph, rasterised into the atlas the first time it is asked for. A codepoint the font
  // lacks, or one that no longer fits the atlas, draws as '?'.
  const Glyph& GetGlyph(uint32_t codepoint);
  const TexturePixels& Atlas() const { return atlas_; }
  // One em of the distance field's range, in field units (0 to 1), for outline widths.
  static float FieldUnitsPerEm() { return static_cast<float>(ATLAS_EM_PIXELS) * FIELD_SCALE / 255.0f; }

 private:
  struct Face;
  static constexpr float FIELD_SCALE = 128.0f / FIELD_PADDING;

  Font();
  const Glyph* Rasterise(uint32_t codepoint);
  bool Reserve(int width, int height, int& x, int& y);

  std::unique_ptr<Face> face_;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  float emScale_ = 0.0f;
  std::vector<float> asciiAdvance_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  TexturePixels atlas_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool atlasFullReported_ = false;
};

}  // namespace engine
