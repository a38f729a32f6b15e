// A picture on a canvas: a sprite, or a shape drawn without one (a box, a rounded box, a
// circle, a star), tinted by its colour. Part of it can be shown (a filling bar or a radial
// timer) and a sprite can keep its proportions inside its box.
#pragma once

#include "platform/data/AssetRef.h"
#include "platform/data/EnumInfo.h"
#include "platform/render/ui/Graphic.h"
#include "platform/render/ui/Sprite.h"

namespace engine {

enum class ImageShape { RECT, ROUNDED_RECT, CIRCLE, STAR };
SS_ENUM(ImageShape, RECT, ROUNDED_RECT, CIRCLE, STAR);
// Filled from the left, from the bottom, or clockwise from the top.
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_360 };
SS_ENUM(FillMethod, HORIZONTAL, VERTICAL, RADIAL_360);

class Image : public Graphic {
  SS_OBJECT(Image, Graphic)

 public:
  Image() = default;
  void Fields(FieldVisitor& v) override;

  // The sprite shown, or none (the shape is drawn in plain colour).
  Sprite* GetSprite() const { return sprite.Get(); }
  // A sprite's size in pixels; without one the current size.
  float GetPreferredWidth() const override;
  float GetPreferredHeight(float width) const override;
  // Sizes the box to the sprite's pixels.
  void SetNativeSize();
  const TexturePixels* GetTexture() const override;

  // Designer data.
  Asset<Sprite> sprite;
  ImageShape shape = ImageShape::RECT;
  float cornerRadius = 16.0f;
  bool preserveAspect = false;
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::HORIZONTAL;

 protected:
  void Populate(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() const override;
  void RememberMeshInputs() override;

 private:
  Rect DrawnRect(const Rect& rect) const;

  struct Inputs {
    const Sprite* sprite = nullptr;
    ImageShape shape = ImageShape::RECT;
    float cornerRadius = 0.0f;
    bool preserveAspect = false;
    float fillAmount = 0.0f;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs() const;
  Inputs meshInputs_;
};

}  // namespace engine
