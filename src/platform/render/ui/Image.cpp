// Geometry of images: aspect, partial fills and shapes.
#include "platform/render/ui/Image.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Turns a sprite or plain shape into a single quad. Populate fits the box to the sprite's
// proportions, cuts it for a linear fill and writes the shape's values into the four vertices for
// the shader. The inputs remembered after each build let the base class skip the next one while
// nothing has changed.
SS_DEFINE_TYPE(Image);

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite);
  v("shape", shape);
  v("cornerRadius", cornerRadius);
  v("preserveAspect", preserveAspect);
  v("fillAmount", fillAmount);
  v("fillMethod", fillMethod);
}

float Image::GetPreferredWidth() const {
  if (const Sprite* s = GetSprite()) return s->GetSize().x;
  return Graphic::GetPreferredWidth();
}

float Image::GetPreferredHeight(float width) const {
  if (const Sprite* s = GetSprite()) return s->GetSize().y;
  return Graphic::GetPreferredHeight(width);
}

void Image::SetNativeSize() {
  if (const Sprite* s = GetSprite()) GetRectTransform().SetSizeDelta(s->GetSize());
}

const TexturePixels* Image::GetTexture() const {
  const Sprite* s = GetSprite();
  return s ? &s->GetPixels() : nullptr;
}

// Shrinks the side that is too long and keeps the centre: a square sprite in a 200 by 100 box is
// drawn 100 by 100, with 50 left free on either side.
Rect Image::DrawnRect(const Rect& rect) const {
  const Sprite* s = GetSprite();
  if (!preserveAspect || !s || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  float aspect = s->GetSize().x / s->GetSize().y;
  Vec2 size{rect.width, rect.height};
  if (size.x / size.y > aspect) {
    size.x = size.y * aspect;
  } else {
    size.y = size.x / aspect;
  }
  Vec2 c = rect.Center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

void Image::Populate(UiMesh& mesh, const Rect& rect) {
  Rect r = DrawnRect(rect);
  float fill = Clamp01(fillAmount);
  if (fill <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  Vec2 min = r.Min();
  Vec2 max = r.Max();
  Vec2 uvMax{1.0f, 1.0f};
  // Linear fills cut the quad; the radial fill is cut per pixel by the shader.
  if (fillMethod == FillMethod::HORIZONTAL) {
    // Position and texture are cut alike, so the sprite is cropped rather than squeezed: at 0.25 a
    // 200 wide box shows the sprite's left quarter, 50 wide.
    max.x = min.x + r.width * fill;
    uvMax.x = fill;
  } else if (fillMethod == FillMethod::VERTICAL) {
    max.y = min.y + r.height * fill;
    uvMax.y = fill;
  }
  UiVertex* quad = mesh.AddQuad(min, max, {0.0f, 0.0f}, uvMax);
  // Held to half the shorter side, so a radius of 16 on a 100 by 20 box becomes 10.
  float radius = std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
  for (int i = 0; i < 4; ++i) {
    // The shape is laid over the whole box even when a linear fill shows only part of it.
    quad[i].local = Vec2{quad[i].position.x, quad[i].position.y} - r.Center();
    quad[i].halfSize = r.Size() * 0.5f;
    quad[i].kind = static_cast<float>(static_cast<int>(shape));
    quad[i].radius = radius;
    quad[i].fill = fillMethod == FillMethod::RADIAL_360 ? fill : 1.0f;
  }
}

// A field that shapes the geometry must be listed here, or changing it leaves the old mesh in use.
Image::Inputs Image::CurrentInputs() const {
  return {GetSprite(), shape, cornerRadius, preserveAspect, fillAmount, fillMethod};
}

bool Image::MeshInputsChanged() const { return !(CurrentInputs() == meshInputs_); }

void Image::RememberMeshInputs() { meshInputs_ = CurrentInputs(); }

}  // namespace engine
