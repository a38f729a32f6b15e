// Material values, with the shader kinds' declared properties as defaults.
#include "platform/render/Material.h"

#include "platform/data/FieldVisitor.h"

#include <array>

namespace engine {

// Stores a material's shader name, queue, colours and texture placement, and answers lookups by
// property name. A value set on the material wins over the shader kind's default, and a fixed
// fallback answers when there is neither. Defaults are looked up by the current shader name on
// each call and never copied into the material, so changing `shader` changes every colour that was
// not set. The setters reuse an entry of the same name before adding one.
SS_DEFINE_TYPE(Material);

namespace {

struct ShaderDefault {
  std::string_view shader;
  std::string_view property;
  Color value;
};

constexpr Color kNoTint{1, 1, 1, 0};

// The count is part of the type, so adding a row means raising it.
constexpr std::array<ShaderDefault, 10> kColorDefaults = {{
    {"Toon", "_MainColor", Color::White()},
    {"Toon", "_ShadowColor", {0.55f, 0.55f, 0.65f, 1.0f}},
    {"Toon", "_SolidColor", kNoTint},
    {"Unlit", "_Color", Color::White()},
    {"Unlit", "_SolidColor", kNoTint},
    {"Standard", "_Color", Color::White()},
    {"Standard", "_SolidColor", kNoTint},
    {"Transparent", "_Color", Color::White()},
    {"Transparent", "_SolidColor", kNoTint},
    {"", "", {}},
}};

constexpr std::array<std::string_view, 4> kTexturedShaders = {"Toon", "Unlit", "Standard", "Transparent"};
constexpr std::string_view kMainTex = "_MainTex";

// Null means the shader declares no such colour. Otherwise the pointer is into the constant table
// and stays valid for the whole run.
const Color* ShaderColor(std::string_view shader, std::string_view property) {
  for (const ShaderDefault& d : kColorDefaults) {
    if (!d.shader.empty() && d.shader == shader && d.property == property) return &d.value;
  }
  return nullptr;
}

bool ShaderHasTexture(std::string_view shader, std::string_view property) {
  if (property != kMainTex) return false;
  for (std::string_view s : kTexturedShaders) {
    if (s == shader) return true;
  }
  return false;
}

}  // namespace

void Material::ColorProperty::Fields(FieldVisitor& v) {
  v("name", name);
  v("value", value);
}

void Material::TextureProperty::Fields(FieldVisitor& v) {
  v("name", name);
  v("scale", scale);
  v("offset", offset);
}

void Material::Fields(FieldVisitor& v) {
  v("shader", shader);
  v("texture", texture);
  v("renderQueue", renderQueue);
  v("colors", colors);
  v("textures", textures);
}

std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>();
  copy->CopyValuesFrom(*this);
  return copy;
}

void Material::CopyValuesFrom(const Material& other) {
  // Copying onto itself would change no value, only reserve more room.
  if (this == &other) return;
  shader = other.shader;
  texture = other.texture;
  renderQueue = other.renderQueue;
  // A copy is made to be changed (a flash, a fade): room for a few colours it did not set yet.
  constexpr size_t kRoomForMoreColors = 2;
  // Reserved before the assignment, which keeps capacity that is already large enough: copying 3
  // colours leaves room for 5, so the next two new ones need no reallocation.
  colors.reserve(other.colors.size() + kRoomForMoreColors);
  colors = other.colors;
  textures = other.textures;
}

bool Material::HasProperty(std::string_view name) const {
  // True for declared defaults too, so "_MainTex" exists on a Toon material that has no texture
  // entry.
  return FindColor(name) || FindTexture(name) || ShaderColor(shader, name) || ShaderHasTexture(shader, name);
}

Color Material::GetColor(std::string_view name) const {
  if (const ColorProperty* p = FindColor(name)) return p->value;
  if (const Color* d = ShaderColor(shader, name)) return *d;
  // An unknown name gives the same result as a property set to clear; HasProperty tells them
  // apart.
  return Color::Clear();
}

void Material::SetColor(std::string_view name, Color value) {
  if (ColorProperty* p = FindColor(name)) {
    p->value = value;
    return;
  }
  // May reallocate `colors`, so pointers from FindColor must not be kept across a call that adds a
  // name.
  colors.push_back({std::string(name), value});
}

Vec2 Material::GetTextureScale(std::string_view name) const {
  const TextureProperty* p = FindTexture(name);
  return p ? p->scale : Vec2{1.0f, 1.0f};
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) { TextureFor(name).scale = scale; }

Vec2 Material::GetTextureOffset(std::string_view name) const {
  const TextureProperty* p = FindTexture(name);
  return p ? p->offset : Vec2{};
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) { TextureFor(name).offset = offset; }

int Material::GetRenderQueue() const {
  // Any negative queue means choose by shader; 0 counts as an explicit queue.
  if (renderQueue >= 0) return renderQueue;
  return shader == "Transparent" ? QUEUE_TRANSPARENT : QUEUE_GEOMETRY;
}

Material::ColorProperty* Material::FindColor(std::string_view name) {
  for (ColorProperty& p : colors) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Material::ColorProperty* Material::FindColor(std::string_view name) const {
  // Shares the non-const search, which changes nothing itself.
  return const_cast<Material*>(this)->FindColor(name);
}

Material::TextureProperty* Material::FindTexture(std::string_view name) {
  for (TextureProperty& p : textures) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Material::TextureProperty* Material::FindTexture(std::string_view name) const {
  return const_cast<Material*>(this)->FindTexture(name);
}

// A new entry starts at scale 1 and offset 0, so setting one leaves the other neutral. The
// reference lasts only until `textures` next grows, so the setters write through it at once.
Material::TextureProperty& Material::TextureFor(std::string_view name) {
  if (TextureProperty* p = FindTexture(name)) return *p;
  textures.push_back({std::string(name), {1.0f, 1.0f}, {}});
  return textures.back();
}

}  // namespace engine
