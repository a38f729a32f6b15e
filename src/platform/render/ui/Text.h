// A text on a canvas: DejaVu Sans at a size in canvas units, a colour, alignment in its box,
// wrapping and truncation, an optional outline for readability over the 3D scene, and an
// optional best fit that shrinks the size until the text fits its box.
#pragma once

#include "platform/render/ui/Font.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/TextLayout.h"

#include <string>

namespace engine {

// What a designer sets on a text; also what its geometry is built from, so a text compares
// these with the ones its geometry was last built from.
struct TextDesign {
  std::string text;
  FontStyle fontStyle = FontStyle::NORMAL;
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::WRAP;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::TRUNCATE;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 64;
  Color outlineColor = Color::Clear();
  // In canvas units; the distance field reaches about FIELD_PADDING atlas pixels, so very wide
  // outlines on small texts are clipped to that.
  float outlineWidth = 0.0f;

  bool operator==(const TextDesign&) const = default;
};

class Text : public Graphic, public TextDesign {
  SS_OBJECT(Text, Graphic)

 public:
  Text() = default;
  void Fields(FieldVisitor& v) override;

  Font* GetFont() const { return Font::Get(fontStyle); }
  // The widest line, unwrapped.
  float GetPreferredWidth() const override;
  // The height of the lines as they wrap at `width`.
  float GetPreferredHeight(float width) const override;
  // ... as they wrap at the current width.
  float GetPreferredHeight() const;
  // The size the text is drawn at: `fontSize`, or with best fit the largest size from
  // `minSize` to `maxSize` that fits the box (`minSize` when none does).
  int GetDrawnFontSize();
  const TexturePixels* GetTexture() const override;

 protected:
  void Populate(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() const override;
  void RememberMeshInputs() override;

 private:
  const TextDesign& Design() const { return *this; }
  TextSettings SettingsAt(float size) const;
  bool Fits(float size, const Rect& rect);
  int FitSize(const Rect& rect);

  // The design the geometry was last built from.
  TextDesign meshInputs_;
  mutable TextLayout layout_;
  int drawnSize_ = 0;
};

}  // namespace engine
