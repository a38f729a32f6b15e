// Materials: shader defaults and set values, loading as data assets, and a renderer's own copy
// that leaves the shared material alone.
#include "platform/render/Material.h"

#include "platform/data/Prefab.h"
#include "platform/engine/Engine.h"
#include "platform/render/AssetFolder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Vec2;

// Checks how a material answers for its colours and texture placement, and which material a
// renderer ends up drawing with. A value set on the material wins over the default its shader
// declares. A renderer draws with its own copy if it has one, else with its shared material, else
// with the render world's default. The fixture writes one material and a prefab with two renderers
// using it, which the tests load through Resources. The last test runs outside the fixture, with
// its own engine on the game's asset folder.
class MaterialTest : public testing_support::EngineTest {
 protected:
  // The files are written before any test body runs, so a test can load them straight away. They
  // end in .json on disk but are asked for without it. Here engine is the base fixture's member;
  // before :: the same name still finds the namespace, because that lookup ignores variables.
  MaterialTest() : assets(engine.GetResources()) {
    assets.Write("Materials/Glass.json", R"({"type": "Material", "shader": "Toon",
        "colors": [{"name": "_MainColor", "value": "#4887a4"}],
        "textures": [{"name": "_MainTex", "scale": [2, 3]}]})");
    // Both renderers name the same material path, which is what lets the tests check sharing.
    assets.Write("Prefabs/Panes.json", R"({"name": "Panes", "children": [
        {"name": "Left", "components": [{"type": "MeshFilter", "mesh": "Primitives/Cube"},
                                        {"type": "MeshRenderer", "material": "Materials/Glass"}]},
        {"name": "Right", "components": [{"type": "MeshFilter", "mesh": "Primitives/Cube"},
                                         {"type": "MeshRenderer", "material": "Materials/Glass"}]}]})");
  }

  testing_support::AssetFolder assets;
};

TEST_F(MaterialTest, ShaderKindsDeclareTheirPropertiesAndDefaults) {
  struct Case {
    const char* shader;
    const char* property;
    bool declared;
    Color value;
  };
  // GetColor gives Clear for a name that has no colour, whether it is undeclared or, like
  // _MainTex, declared as a texture. HasProperty is therefore the way to tell whether a name
  // exists. An unknown shader such as Mystery yields a material with no such property, not a
  // failure.
  const Case cases[] = {
      {"Toon", "_MainColor", true, Color::White()},
      {"Toon", "_SolidColor", true, {1, 1, 1, 0}},
      {"Toon", "_ShadowColor", true, {0.55f, 0.55f, 0.65f, 1}},
      {"Toon", "_Color", false, Color::Clear()},
      {"Toon", "_MainTex", true, Color::Clear()},
      {"Unlit", "_Color", true, Color::White()},
      {"Unlit", "_MainColor", false, Color::Clear()},
      {"Transparent", "_SolidColor", true, {1, 1, 1, 0}},
      {"Mystery", "_Color", false, Color::Clear()},
  };
  for (const Case& c : cases) {
    Material m(c.shader);
    EXPECT_EQ(m.HasProperty(c.property), c.declared) << c.shader << " " << c.property;
    EXPECT_EQ(m.GetColor(c.property), c.value) << c.shader << " " << c.property;
  }
  EXPECT_TRUE(Material("Transparent").IsTransparent());
  EXPECT_FALSE(Material("Toon").IsTransparent());
}

TEST_F(MaterialTest, SetValuesOverrideDefaultsAndNewNamesAreKept) {
  Material m("Toon");
  m.SetColor("_SolidColor", {1, 0, 0, 0.5f});
  m.SetColor("_SolidColor", {1, 0, 0, 0.25f});
  EXPECT_EQ(m.GetColor("_SolidColor"), Color(1, 0, 0, 0.25f));
  // Colors() holds only values that were set; Toon's own defaults aren't counted.
  EXPECT_EQ(m.Colors().size(), 1u) << "setting a name twice keeps one entry";
  // Toon doesn't declare this name, yet setting it is enough to make it a property.
  m.SetColor("_Rim", Color::Blue());
  EXPECT_TRUE(m.HasProperty("_Rim"));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1, 1));
  m.SetTextureScale("_MainTex", {4, 2});
  m.SetTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(4, 2));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
  // A Toon material isn't transparent by its shader, so here the queue alone makes it so.
  m.renderQueue = 3100;
  EXPECT_TRUE(m.IsTransparent());
}

TEST_F(MaterialTest, MaterialsLoadAsDataAssets) {
  // Has to exist before the load, or errors logged during it would be missed.
  engine::LogCapture log;
  Material* glass = engine::Resources::Get<Material>("Materials/Glass");
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(glass->GetShader(), "Toon");
  Color expected = *engine::ParseHtmlColor("#4887a4");
  EXPECT_EQ(glass->GetColor("_MainColor"), expected);
  EXPECT_EQ(glass->GetColor("_ShadowColor"), Color(0.55f, 0.55f, 0.65f, 1)) << "unset values keep the shader's";
  EXPECT_EQ(glass->GetTextureScale("_MainTex"), Vec2(2, 3));
}

TEST_F(MaterialTest, ARenderersOwnCopyLeavesTheSharedMaterialAndOtherRenderersAlone) {
  engine::GameObject* panes = engine::Resources::Get<engine::Prefab>("Prefabs/Panes")->Instantiate();
  auto* left = panes->FindChild("Left")->GetComponent<MeshRenderer>();
  auto* right = panes->FindChild("Right")->GetComponent<MeshRenderer>();
  Material* shared = left->GetSharedMaterial();
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(shared, right->GetSharedMaterial());
  // Asking what to draw with makes no copy, so this check must come before GetMaterial().
  EXPECT_EQ(&left->GetRenderMaterial(), shared);

  // This call is what splits the renderer from the shared material. Code that only reads should
  // use GetSharedMaterial() or GetRenderMaterial().
  Material* own = left->GetMaterial();
  ASSERT_NE(own, shared);
  EXPECT_EQ(left->GetMaterial(), own) << "the copy is made once";
  own->SetColor("_SolidColor", {1, 0, 0, 0.5f});
  own->SetTextureScale("_MainTex", {8, 8});
  EXPECT_EQ(shared->GetColor("_SolidColor"), Color(1, 1, 1, 0));
  EXPECT_EQ(shared->GetTextureScale("_MainTex"), Vec2(2, 3));
  EXPECT_EQ(&left->GetRenderMaterial(), own);
  EXPECT_EQ(&right->GetRenderMaterial(), shared);
  // _MainColor was never set on the copy, so the match shows the asset's value was carried over.
  EXPECT_EQ(own->GetColor("_MainColor"), shared->GetColor("_MainColor")) << "the copy starts as the shared one";

  // A new shared material replaces the copy.
  Material other("Unlit");
  left->SetSharedMaterial(&other);
  EXPECT_FALSE(left->HasOwnMaterial());
  EXPECT_EQ(&left->GetRenderMaterial(), &other);
}

TEST_F(MaterialTest, ARendererWithoutAMaterialDrawsAndCopiesTheDefault) {
  engine::GameObject* object = scene().CreateObject("Plain");
  auto* renderer = object->AddComponent<MeshRenderer>();
  Material& fallback = engine::RenderWorld::Current().DefaultMaterial();
  EXPECT_EQ(renderer->GetSharedMaterial(), nullptr);
  EXPECT_EQ(&renderer->GetRenderMaterial(), &fallback);
  // The default serves every renderer without a material, so the write has to land on a copy;
  // otherwise all of them would turn red.
  renderer->GetMaterial()->SetColor("_Color", Color::Red());
  EXPECT_EQ(fallback.GetColor("_Color"), Color::White());
}

TEST_F(MaterialTest, AMissingMaterialAssetReadsAsNone) {
  engine::LogCapture log;
  engine::GameObject* object = scene().CreateObject("Lost");
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->material.SetPath("Materials/Nowhere");
  EXPECT_EQ(renderer->GetSharedMaterial(), nullptr);
  EXPECT_EQ(&renderer->GetRenderMaterial(), &engine::RenderWorld::Current().DefaultMaterial());
  // The capture began before the path was set, so the error counts whichever call triggers the
  // lookup.
  EXPECT_GT(log.Count(engine::LogLevel::Error), 0u);
}

TEST(MaterialAssetsTest, TheGamesMaterialFilesLoadCleanly) {
  // Resources::Get is static and works through the running engine, so this must exist before the
  // loads below.
  engine::Engine running;
  running.GetResources().SetRoot(SS_ASSETS_DIR);
  std::filesystem::path folder = std::filesystem::path(SS_ASSETS_DIR) / "Materials";
  // Stops here on a missing folder, for which directory_iterator would throw.
  ASSERT_TRUE(std::filesystem::exists(folder));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    // Turns a file such as Glass.json into the asset path Materials/Glass. Subfolders aren't
    // searched.
    std::string path = "Materials/" + entry.path().stem().string();
    // A fresh capture for each file, so a message is blamed on the file that caused it.
    engine::LogCapture log;
    EXPECT_NE(engine::Resources::Get<Material>(path), nullptr) << path;
    // Stricter than counting errors: a log line of any level fails the file.
    EXPECT_EQ(log.Lines().size(), 0u) << path;
  }
}

}  // namespace
