// The passes measured by the driver, as the window benchmarks read them through the backend.
#include "platform/backend/sdl/GlPassQueries.h"

#include "platform/backend/sdl/WindowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

namespace {

using engine::DrawPass;

class GlPassQueriesTest : public testing_support::WindowTest {};

// A box in front of the sky: every pixel is written once, by the box or by the sky behind it,
// and the passes that draw nothing count nothing; the picture is the one drawn unmeasured.
TEST_F(GlPassQueriesTest, EachPassCountsThePixelsItWrote) {
  engine::GameObject* eye = scene().CreateObject("Camera");
  eye->transform().SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color::Black();
  engine::GameObject* box = scene().CreateObject("Box");
  box->transform().SetLocalScale({2, 2, 2});
  box->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::CUBE);
  engine::Material& material = *box->AddComponent<engine::MeshRenderer>()->GetMaterial();
  material.SetShader("Unlit");
  material.SetColor("_Color", {1, 0, 0, 1});
  testing_support::Picture unmeasured = Screenshot();

  backend.Close();
  engine::BackendOptions options;
  options.width = WIDTH;
  options.height = HEIGHT;
  options.vsync = false;
  options.measurePasses = true;
  ASSERT_TRUE(backend.Open(options));
  for (int i = 0; i < 3; ++i) Frame();  // the results come a few frames late
  testing_support::Picture measured = Screenshot();
  EXPECT_EQ(measured.rgba, unmeasured.rgba);

  engine::DrawStats drawn = backend.LastDrawStats();
  ASSERT_TRUE(drawn.passesMeasured);
  auto fragments = [&drawn](DrawPass pass) { return drawn.passes[static_cast<size_t>(pass)].fragments; };
  EXPECT_GT(fragments(DrawPass::OPAQUE_MESHES), 0.0);
  EXPECT_GT(fragments(DrawPass::SKY), 0.0);
  EXPECT_EQ(fragments(DrawPass::OPAQUE_MESHES) + fragments(DrawPass::SKY), static_cast<double>(WIDTH * HEIGHT));
  for (DrawPass pass : {DrawPass::TRANSPARENT_MESHES, DrawPass::PARTICLES, DrawPass::WORLD_CANVASES, DrawPass::GUIDES,
                        DrawPass::SCREEN_CANVASES}) {
    EXPECT_EQ(fragments(pass), 0.0) << static_cast<int>(pass);
  }
  for (const engine::PassCost& cost : drawn.passes) EXPECT_GE(cost.gpuMs, 0.0);
}

}  // namespace
