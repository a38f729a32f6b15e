// How a surface is drawn: a shader kind by name and the values it reads — named colours
// ("_MainColor", "_ShadowColor", "_SolidColor", "_Color"), named texture scale and offset
// ("_MainTex"), a texture by resource path and a render queue. Materials are data assets:
//   {"type": "Material", "shader": "Toon", "texture": "Textures/Street",
//    "colors": [{"name": "_MainColor", "value": "#4887a4"}],
//    "textures": [{"name": "_MainTex", "scale": [2, 1], "offset": [0, 0]}]}
//
// Shader kinds and the properties each declares (with their defaults):
//   "Toon"         _MainColor white, _ShadowColor (0.55, 0.55, 0.65), _SolidColor (1, 1, 1, 0), _MainTex
//   "Unlit"        _Color white, _SolidColor (1, 1, 1, 0), _MainTex
//   "Standard"     _Color white, _SolidColor (1, 1, 1, 0), _MainTex
//   "Transparent"  _Color white, _SolidColor (1, 1, 1, 0), _MainTex; drawn after the opaque queue
// "_SolidColor" tints the whole model by its alpha (0: no tint; the hit flash raises it).
// A value set for a name the shader does not declare is kept and reported by HasProperty.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Vec2.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material : public Object {
  SS_OBJECT(Material, Object)

 public:
  static constexpr int QUEUE_GEOMETRY = 2000;
  static constexpr int QUEUE_TRANSPARENT = 3000;

  struct ColorProperty {
    std::string name;
    Color value = Color::White();
    void Fields(FieldVisitor& v);
  };
  struct TextureProperty {
    std::string name;
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset;
    void Fields(FieldVisitor& v);
  };

  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  void Fields(FieldVisitor& v) override;

  // A separate material with the same values (a renderer's own copy).
  std::unique_ptr<Material> Clone() const;
  // Takes every value of `other` (shader, texture, queue, colours, textures), keeping this
  // material's storage where it is large enough.
  void CopyValuesFrom(const Material& other);

  const std::string& GetShader() const { return shader; }
  void SetShader(std::string name) { shader = std::move(name); }

  // True when the shader declares the property or a value was set for it.
  bool HasProperty(std::string_view name) const;

  // The colour set for `name`, else the shader's default, else clear (0, 0, 0, 0).
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);

  // Scale and offset of a texture property; (1, 1) and (0, 0) unless set.
  Vec2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vec2 scale);
  Vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vec2 offset);

  const std::string& GetTexturePath() const { return texture; }
  void SetTexturePath(std::string path) { texture = std::move(path); }

  // The queue it is drawn in: `renderQueue` when set (>= 0), else the shader's.
  int GetRenderQueue() const;
  bool IsTransparent() const { return GetRenderQueue() >= QUEUE_TRANSPARENT; }

  // The values set on this material (not the shader defaults), for the renderer's uniforms.
  const std::vector<ColorProperty>& Colors() const { return colors; }
  const std::vector<TextureProperty>& Textures() const { return textures; }

  // Designer data.
  std::string shader = "Toon";
  std::string texture;
  int renderQueue = -1;
  std::vector<ColorProperty> colors;
  std::vector<TextureProperty> textures;

 private:
  ColorProperty* FindColor(std::string_view name);
  const ColorProperty* FindColor(std::string_view name) const;
  TextureProperty* FindTexture(std::string_view name);
  const TextureProperty* FindTexture(std::string_view name) const;
  TextureProperty& TextureFor(std::string_view name);
};

}  // namespace engine
