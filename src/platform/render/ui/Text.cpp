// Measuring, best fit and glyph geometry of a text.
#include "platform/render/ui/Text.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Measures a text, chooses its drawn size and builds its glyph quads. All measuring shares
// layout_, which each break overwrites, so a result must be read before the next measurement.
// Populate picks the size, has the layout add the quads and then marks them, leaving the size in
// drawnSize_. The design is compared with the remembered copy to tell whether the geometry is out
// of date.
SS_DEFINE_TYPE(Text);

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("fontStyle", fontStyle);
  v("fontSize", fontSize);
  v("alignment", alignment);
  v("horizontalOverflow", horizontalOverflow);
  v("verticalOverflow", verticalOverflow);
  v("lineSpacing", lineSpacing);
  v("bestFit", bestFit);
  v("minSize", minSize);
  v("maxSize", maxSize);
  v("outlineColor", outlineColor);
  v("outlineWidth", outlineWidth);
}

TextSettings Text::SettingsAt(float size) const {
  TextSettings s;
  s.font = GetFont();
  s.fontSize = size;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  return s;
}

float Text::GetPreferredWidth() const {
  TextSettings s = SettingsAt(static_cast<float>(fontSize));
  // With overflow on, no line is wrapped and the width of 0 passed below is ignored; line feeds
  // still start new lines.
  s.horizontalOverflow = HorizontalWrapMode::OVERFLOW;
  layout_.Break(text, s, 0.0f);
  return layout_.Width();
}

// Measures at `fontSize` even with best fit on, so the result can differ from the height of the
// drawn text.
float Text::GetPreferredHeight(float width) const {
  TextSettings s = SettingsAt(static_cast<float>(fontSize));
  layout_.Break(text, s, width);
  return layout_.Height(s);
}

float Text::GetPreferredHeight() const { return GetPreferredHeight(GetRectTransform().GetRect().width); }

bool Text::Fits(float size, const Rect& rect) {
  TextSettings s = SettingsAt(size);
  s.verticalOverflow = VerticalWrapMode::OVERFLOW;
  layout_.Break(text, s, rect.width);
  // The width test matters for unwrapped lines and for a character wider than the box. The small
  // margin absorbs float rounding.
  return layout_.Height(s) <= rect.height + 0.01f && layout_.Width() <= rect.width + 0.01f;
}

int Text::FitSize(const Rect& rect) {
  // Swapped or tiny limits still give a valid range: a minimum of 40 with a maximum of 20 leaves
  // only size 20, and a minimum of 0 becomes 1.
  int lo = std::max(1, std::min(minSize, maxSize));
  int hi = std::max(lo, maxSize);
  if (!Fits(static_cast<float>(lo), rect)) return lo;
  // The largest size that fits: sizes that fit form a prefix, so halve the gap.
  while (lo < hi) {
    // Rounds up so that mid is above lo. With 10 and 11, rounding down would try 10 again and
    // never end.
    int mid = lo + (hi - lo + 1) / 2;
    if (Fits(static_cast<float>(mid), rect)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

int Text::GetDrawnFontSize() {
  // Populate sets drawnSize_, so the mesh is asked for before the size is read.
  GetMesh();
  return drawnSize_;
}

const TexturePixels* Text::GetTexture() const {
  Font* font = GetFont();
  return font ? &font->Atlas() : nullptr;
}

void Text::Populate(UiMesh& mesh, const Rect& rect) {
  drawnSize_ = bestFit ? FitSize(rect) : fontSize;
  float size = static_cast<float>(drawnSize_);
  if (!GetFont() || size <= 0.0f) return;
  // The mesh may already hold vertices; those before this index keep their kind and outline.
  size_t first = mesh.Vertices().size();
  layout_.Place(text, SettingsAt(size), rect, mesh);
  // Dividing by the size turns canvas units into a share of the em, which is then scaled to
  // distance field units: a width of 2 at size 32 is 0.0625 em. The early return above rules out
  // dividing by zero.
  float outline = outlineColor.a > 0.0f && outlineWidth > 0.0f
                      ? std::min(0.45f, outlineWidth / size * Font::FieldUnitsPerEm())
                      : 0.0f;
  // The quads were just added; mark them as glyphs with this text's outline.
  std::vector<UiVertex>& vertices = mesh.Vertices();
  for (size_t i = first; i < vertices.size(); ++i) {
    vertices[i].kind = static_cast<float>(UiShapeKind::GLYPH);
    vertices[i].radius = outline;
    vertices[i].outline = outlineColor;
  }
}

// Compared in place, so a still text costs no string copy; kept by assignment, which reuses the
// string's storage.
bool Text::MeshInputsChanged() const { return !(Design() == meshInputs_); }

void Text::RememberMeshInputs() { meshInputs_ = Design(); }

}  // namespace engine
