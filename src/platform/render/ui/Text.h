// A text on a canvas: DejaVu Sans at a size in canvas units, a colour, alignment in its box,
// wrapping and truncation, an optional outline for readability over the 3D scene, and an
// optional best fit that shrinks the size until the text fits its box.
#pragma once

#include <string>

#include "platform/render/ui/Font.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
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

  // Designer data.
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

 protected:
  void Populate(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() const override;
  void RememberMeshInputs() override;

 private:
  struct Inputs {
    std::string text;
    FontStyle fontStyle = FontStyle::NORMAL;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UPPER_LEFT;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::WRAP;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::TRUNCATE;
    float lineSpacing = 0.0f;
    bool bestFit = false;
    int minSize = 0;
    int maxSize = 0;
    Color outlineColor;
    float outlineWidth = 0.0f;
  };
  Inputs CurrentInputs() const;
  TextSettings SettingsAt(float size) const;
  bool Fits(float size, const Rect& rect);
  int FitSize(const Rect& rect);

  Inputs meshInputs_;
  mutable TextLayout layout_;
  int drawnSize_ = 0;
};

}  // namespace engine
