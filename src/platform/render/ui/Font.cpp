// Loading DejaVu faces, their metrics, and the distance-field glyph atlas.
#include "platform/render/ui/Font.h"

#include "platform/core/Log.h"

#include <stb_truetype.h>

#include <array>
#include <fstream>
#include <iterator>

namespace engine {

// Loads a TrueType file, keeps its metrics in ems and draws characters on demand into one atlas of
// distance fields. Get loads each style once through Load, which fills the face, the vertical
// metrics and a table of ASCII advances. GetGlyph answers from a map and otherwise has Rasterise
// draw the character in space found by Reserve, falling back to '?' when that fails. The stb font
// info points into the file's bytes, so both are kept together in the face.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

namespace {

constexpr uint32_t kFallback = '?';

const char* FileNameOf(FontStyle style) { return style == FontStyle::BOLD ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

std::vector<std::string>& Folders() {
  static std::vector<std::string> folders;
  return folders;
}

bool ReadFile(const std::string& file, std::vector<unsigned char>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

}  // namespace

// Zero is what the field holds far outside an outline, so parts of the atlas not yet written read
// as empty.
Font::Font() : face_(std::make_unique<Face>()) {
  atlas_.width = ATLAS_SIZE;
  atlas_.height = ATLAS_SIZE;
  atlas_.channels = 1;
  atlas_.pixels.assign(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0);
}

// Defined here, where Face is complete, as the unique_ptr needs that to delete it.
Font::~Font() = default;

Font* Font::Get(FontStyle style) {
  struct Slot {
    std::unique_ptr<Font> font;
    bool tried = false;
  };
  static std::array<Slot, 2> slots;
  Slot& slot = slots[style == FontStyle::BOLD ? 1 : 0];
  if (!slot.tried) {
    // Set before loading, so a style that failed is neither searched for nor reported again, even
    // if the folders change later.
    slot.tried = true;
    for (const std::string& folder : Folders()) {
      slot.font = Load(folder + FileNameOf(style));
      if (slot.font) break;
    }
    if (!slot.font) {
      Log::Error(
          Format("[UI] The font {0} cannot be read from {1} (install fonts-dejavu-core); texts "
                 "draw nothing",
                 FileNameOf(style), Folders().empty() ? "no font folder" : Folders().front()));
    }
  }
  return slot.font.get();
}

void Font::SetFolders(std::vector<std::string> folders) { Folders() = std::move(folders); }

std::unique_ptr<Font> Font::Load(const std::string& file) {
  std::unique_ptr<Font> font(new Font());
  Face& face = *font->face_;
  if (!ReadFile(file, face.data)) return nullptr;
  // Index 0 takes the first face of a collection; a negative offset means the bytes are no font.
  int offset = stbtt_GetFontOffsetForIndex(face.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) return nullptr;
  // Font units times this give ems: with 2048 units to the em, an advance of 1024 becomes 0.5.
  font->emScale_ = stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
  font->ascent_ = static_cast<float>(ascent) * font->emScale_;
  font->descent_ = static_cast<float>(descent) * font->emScale_;
  font->lineGap_ = static_cast<float>(lineGap) * font->emScale_;
  font->asciiAdvance_.resize(128);
  for (uint32_t c = 0; c < 128; ++c) {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(c), &advance, &bearing);
    font->asciiAdvance_[c] = static_cast<float>(advance) * font->emScale_;
  }
  return font;
}

bool Font::HasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
}

float Font::Advance(uint32_t codepoint) const {
  if (codepoint < asciiAdvance_.size()) return asciiAdvance_[codepoint];
  // GetGlyph draws '?' for a character the font lacks, so the pen must move by the width of '?'.
  if (!HasGlyph(codepoint)) codepoint = kFallback;
  int advance = 0;
  int bearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * emScale_;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  int kern = stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(kern) * emScale_;
}

// Each outcome is stored under its codepoint, so a failed character is not tried again and shares
// the atlas area of '?'. If '?' itself fails, a blank is stored, which ends the recursion.
// References stay valid as the map grows, since unordered_map does not move its elements.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  if (const Glyph* made = Rasterise(codepoint)) return *made;
  // Not in the font, or no room left: the fallback, itself made on first use.
  if (codepoint != kFallback) {
    const Glyph& fallback = GetGlyph(kFallback);
    return glyphs_.emplace(codepoint, fallback).first->second;
  }
  return glyphs_.emplace(codepoint, Glyph{}).first->second;
}

const Font::Glyph* Font::Rasterise(uint32_t codepoint) {
  if (!HasGlyph(codepoint) && codepoint != ' ') return nullptr;
  float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(ATLAS_EM_PIXELS));
  int width = 0;
  int height = 0;
  int xoff = 0;
  int yoff = 0;
  // The outline lies at 128 and each pixel of distance changes the value by FIELD_SCALE, 128 / 8 =
  // 16, so the field reaches 0 at 8 pixels outside, just where the padding ends.
  unsigned char* field = stbtt_GetCodepointSDF(&face_->info, scale, static_cast<int>(codepoint), FIELD_PADDING, 128,
                                               FIELD_SCALE, &width, &height, &xoff, &yoff);
  if (!field) return &glyphs_.emplace(codepoint, Glyph{}).first->second;  // blank (a space)
  int x = 0;
  int y = 0;
  if (!Reserve(width, height, x, y)) {
    stbtt_FreeSDF(field, nullptr);
    if (!atlasFullReported_) {
      atlasFullReported_ = true;
      Log::Warning("[UI] The glyph atlas is full; further characters draw as '?'");
    }
    return nullptr;
  }
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      // The atlas is stored bottom row first, as OpenGL reads textures.
      size_t to = static_cast<size_t>(ATLAS_SIZE - 1 - (y + row)) * ATLAS_SIZE + static_cast<size_t>(x + col);
      atlas_.pixels[to] = field[row * width + col];
    }
  }
  stbtt_FreeSDF(field, nullptr);
  ++atlas_.revision;

  float em = static_cast<float>(ATLAS_EM_PIXELS);
  float size = static_cast<float>(ATLAS_SIZE);
  Glyph g;
  g.blank = false;
  // stb gives the box top-down from the baseline; ours is y up.
  g.min = {static_cast<float>(xoff) / em, -static_cast<float>(yoff + height) / em};
  // With yoff -36 and height 48, the top is 36 / 48 = 0.75 em and the bottom -12 / 48 = -0.25 em.
  g.max = {static_cast<float>(xoff + width) / em, -static_cast<float>(yoff) / em};
  g.uvMin = {static_cast<float>(x) / size, static_cast<float>(ATLAS_SIZE - (y + height)) / size};
  g.uvMax = {static_cast<float>(x + width) / size, static_cast<float>(ATLAS_SIZE - y) / size};
  return &glyphs_.emplace(codepoint, g).first->second;
}

bool Font::Reserve(int width, int height, int& x, int& y) {
  // Shelves: glyphs left to right in rows as tall as their tallest glyph. One pixel between
  // glyphs keeps smoothing from reading a neighbour.
  if (shelfX_ + width + 1 > ATLAS_SIZE) {
    // With shelfX_ at 990, a width of 40 needs 1031 pixels, so the glyph opens a new shelf below
    // the tallest one of this shelf.
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // The width test catches a glyph too wide even for an empty shelf. After a refusal a lower glyph
  // may still fit.
  if (shelfY_ + height + 1 > ATLAS_SIZE || width + 1 > ATLAS_SIZE) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + 1;
  if (height > shelfHeight_) shelfHeight_ = height;
  return true;
}

}  // namespace engine
