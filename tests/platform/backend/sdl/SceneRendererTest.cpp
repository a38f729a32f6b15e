// The 3D pass in a real window: known boxes come out in their colours at the pixels the camera
// projects them to, the material overlays tint them, and see-through boxes blend over the rest.
#include "platform/backend/sdl/SceneRenderer.h"

#include "platform/backend/sdl/WindowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vec3;
using testing_support::ColorNear;

class SceneRendererTest : public testing_support::WindowTest {
 protected:
  engine::Camera& MakeCamera() {
    engine::GameObject* object = scene().CreateObject("Camera");
    object->transform().SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::Black();
    return *camera;
  }

  engine::Material& Box(const char* name, Vec3 position, const char* shader, const char* colorName, Color color) {
    engine::GameObject* object = scene().CreateObject(name);
    object->transform().SetPosition(position);
    object->transform().SetLocalScale({2, 2, 2});
    object->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::CUBE);
    engine::Material& material = *object->AddComponent<engine::MeshRenderer>()->GetMaterial();
    material.SetShader(shader);
    material.SetColor(colorName, color);
    return material;
  }
};

TEST_F(SceneRendererTest, BoxesComeOutInTheirColoursWhereTheCameraSeesThem) {
  engine::Camera& camera = MakeCamera();
  struct Case {
    const char* name;
    Vec3 position;
    const char* shader;
    const char* colorName;
    Color color;
    // The overlay of a hit flash: its alpha blends its colour over the lit colour.
    Color solid;
    Color expected;
  };
  const Case cases[] = {
      {"unlit red", {-3, 2, 0}, "Unlit", "_Color", {1, 0, 0, 1}, Color::Clear(), {1, 0, 0, 1}},
      {"unlit green", {3, 2, 0}, "Unlit", "_Color", {0, 1, 0, 1}, Color::Clear(), {0, 1, 0, 1}},
      {"unlit blue behind an overlay", {-3, -3, 0}, "Unlit", "_Color", {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"unlit blue half flashed", {3, -3, 0}, "Unlit", "_Color", {0, 0, 1, 1}, {1, 1, 0, 0.5f}, {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) Box(c.name, c.position, c.shader, c.colorName, c.color).SetColor("_SolidColor", c.solid);
  testing_support::Picture picture = Screenshot();
  ASSERT_EQ(picture.width, WIDTH);
  for (const Case& c : cases) {
    Vec3 at = camera.WorldToScreenPoint(c.position);
    EXPECT_TRUE(ColorNear(picture.At(static_cast<int>(at.x), static_cast<int>(at.y)), c.expected)) << c.name;
  }
  // Between the boxes only the sky shows: from a black background, a neutral grey.
  Vec3 gap = camera.WorldToScreenPoint({0, 0, 0});
  Color between = picture.At(static_cast<int>(gap.x), static_cast<int>(gap.y));
  EXPECT_TRUE(ColorNear(between, {between.g, between.g, between.g, 1}, 0.03f));
}

TEST_F(SceneRendererTest, ASeeThroughBoxBlendsItsColourOverWhatLiesBehindIt) {
  engine::Camera& camera = MakeCamera();
  Box("behind", {0, 0, 4}, "Unlit", "_Color", {1, 0, 0, 1});
  Box("glass", {0, 0, 0}, "Unlit", "_Color", {0, 1, 0, 0.5f});
  testing_support::Picture picture = Screenshot();
  Vec3 at = camera.WorldToScreenPoint({0, 0, -1});
  EXPECT_TRUE(ColorNear(picture.At(static_cast<int>(at.x), static_cast<int>(at.y)), {0.5f, 0.5f, 0, 1}));
}

TEST_F(SceneRendererTest, ToonLightingShadesWithinTheMainColour) {
  engine::Camera& camera = MakeCamera();
  Color main{0.9f, 0.5f, 0.2f, 1};
  Box("Toon", {0, 0, 0}, "Toon", "_MainColor", main);
  testing_support::Picture picture = Screenshot();
  Vec3 at = camera.WorldToScreenPoint({0, 0, -1});
  Color seen = picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
  // Lit or in shadow, the face keeps the material's hue: red over green over blue, not black.
  EXPECT_GT(seen.r, seen.g) << seen.r << " " << seen.g;
  EXPECT_GT(seen.g, seen.b) << seen.g << " " << seen.b;
  EXPECT_GT(seen.r, 0.3f);
}

}  // namespace
