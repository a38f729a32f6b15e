// Images: sprites read from PNG files by resource path, partial fills, kept proportions, kept
// geometry that follows its inputs, and the drawing order of a canvas.
#include "platform/render/ui/Image.h"

#include "platform/core/Log.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/CanvasSystem.h"
#include "platform/render/ui/Sprite.h"
#include "platform/render/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::FillMethod;
using engine::Image;
using engine::Rect;
using engine::Sprite;

// Vertices 0 and 2 are taken as the lowest and highest corners of the first quad, so the mesh must
// not be empty and further quads are ignored.
Rect QuadRect(const engine::UiMesh& mesh) {
  const auto& v = mesh.Vertices();
  return Rect::MinMax({v[0].position.x, v[0].position.y}, {v[2].position.x, v[2].position.y});
}

class ImageTest : public testing_support::UiTest {
 protected:
  // Each call makes a canvas of its own. The mesh is measured from the pivot in the middle of the
  // box, so a width of 200 runs from -100 to 100.
  Image& MakeImage(engine::Vec2 size) {
    engine::Canvas& canvas = MakeCanvas();
    return Add<Image>(MakeRect("Image", canvas, {0.5f, 0.5f}, {0, 0}, size));
  }
};

TEST_F(ImageTest, SpritesLoadFromPngsBottomRowFirst) {
  const Sprite* sprite = engine::Resources::Get<Sprite>("UI/Test Corners");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetSize(), engine::Vec2(2, 2));
  const auto& p = sprite->GetPixels().pixels;
  // Two by two pixels at four bytes each, in the order red, green, blue, alpha.
  ASSERT_EQ(p.size(), 16u);
  // The file's bottom row (blue, half-transparent white) comes first.
  EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 8), (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 128}));
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 8, p.end()), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
  // Both lookups give null, but only the file that exists and cannot be decoded has its message
  // checked.
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Get<Sprite>("UI/Broken"), nullptr);
  EXPECT_EQ(engine::Resources::Get<Sprite>("UI/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("UI/Broken.png cannot be read"));
}

TEST_F(ImageTest, FillsCutTheQuadOrLeaveItToTheShader) {
  struct Case {
    FillMethod method;
    // A quarter of the 200 width leaves 50 from the left edge, and half of the 100 height leaves
    // 50 from the bottom. An amount of 7 is held to 1 and gives the full box.
    float amount;
    Rect quad;
    // The fill handed on in the vertices. It stays 1 when the quad itself has been cut, so the
    // fill is not applied twice; a radial fill keeps the full quad and passes its amount on.
    float shaderFill;
  };
  // A 200 x 100 box centred on its pivot.
  const Case cases[] = {
      {FillMethod::HORIZONTAL, 0.25f, {-100, -50, 50, 100}, 1.0f},
      {FillMethod::VERTICAL, 0.5f, {-100, -50, 200, 50}, 1.0f},
      {FillMethod::RADIAL_360, 0.3f, {-100, -50, 200, 100}, 0.3f},
      {FillMethod::HORIZONTAL, 7.0f, {-100, -50, 200, 100}, 1.0f},
  };
  // One image serves all the cases, so each change of method or amount also has to replace the
  // geometry kept from the case before.
  Image& image = MakeImage({200, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.method)) + " " + std::to_string(c.amount));
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    const engine::UiMesh& mesh = image.GetMesh();
    ASSERT_EQ(mesh.QuadCount(), 1u);
    testing_support::ExpectRectNear(QuadRect(mesh), c.quad);
    EXPECT_FLOAT_EQ(mesh.Vertices()[0].fill, c.shaderFill);
    // The shape is always laid over the whole box, so a filling bar keeps its round ends.
    EXPECT_EQ(mesh.Vertices()[0].halfSize, engine::Vec2(100, 50));
  }
  // Nothing to show means no quad at all rather than one of zero width, so callers must check for
  // an empty mesh before reading its vertices.
  image.fillAmount = 0.0f;
  EXPECT_TRUE(image.GetMesh().Empty());
}

TEST_F(ImageTest, PreserveAspectCentresTheSpriteInItsBox) {
  Image& image = MakeImage({300, 100});
  image.sprite.SetPath("UI/Test Corners");
  image.preserveAspect = true;
  // The square 2 x 2 sprite can grow 150 times in width but only 50 times in height. The smaller
  // factor wins, giving 100 x 100 in the middle of the box.
  testing_support::ExpectRectNear(QuadRect(image.GetMesh()), {-50, -50, 100, 100});
  image.SetNativeSize();
  EXPECT_EQ(image.GetRectTransform().GetSize(), engine::Vec2(2, 2));
}

TEST_F(ImageTest, KeptGeometryFollowsEveryChangeOfItsInputs) {
  Image& image = MakeImage({100, 100});
  // This first call builds the geometry that is then kept. Without it the checks below would see a
  // first build and could not show that old geometry is replaced.
  image.GetMesh();
  // Colour and tint are applied when drawing.
  image.color = engine::Color::Red();
  image.SetTint({0.5f, 0.5f, 0.5f, 1});
  // Colour and tint multiply channel by channel: (1, 0, 0, 1) x (0.5, 0.5, 0.5, 1).
  EXPECT_EQ(image.GetDrawColor(), engine::Color(0.5f, 0, 0, 1));
  image.shape = engine::ImageShape::CIRCLE;
  EXPECT_FLOAT_EQ(image.GetMesh().Vertices()[0].kind, static_cast<float>(engine::UiShapeKind::CIRCLE));
  // This change goes through the rect transform and not the image, yet the kept quad has to follow
  // it as well.
  image.GetRectTransform().SetSizeDelta({50, 50});
  testing_support::ExpectRectNear(QuadRect(image.GetMesh()), {-25, -25, 50, 50});
}

TEST_F(ImageTest, DrawingOrderFollowsTheHierarchyWithGroupAlphaHandedDown) {
  engine::Canvas& canvas = MakeCanvas();
  auto& back = MakeRect("Back", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  Add<Image>(back);
  auto& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  Add<engine::CanvasGroup>(panel).alpha = 0.5f;
  auto& inner = MakeRect("Inner", panel, {0.5f, 0.5f}, {0, 0}, {10, 10});
  Add<engine::CanvasGroup>(inner).alpha = 0.5f;
  Add<Image>(inner);
  auto& hidden = MakeRect("Hidden", panel, {0.5f, 0.5f}, {0, 0}, {10, 10});
  Add<Image>(hidden);
  // Two ways of being left out are tested: here the whole object is inactive, while "Front" stays
  // active with only its image disabled.
  hidden.gameObject().SetActive(false);
  auto& front = MakeRect("Front", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
  Add<Image>(front).SetEnabled(false);
  Add<Image>(MakeRect("Top", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100}));
  std::vector<engine::CanvasSystem::DrawnGraphic> drawn;
  engine::CanvasSystem::Current().CollectGraphics(canvas, drawn);
  std::vector<std::string> names;
  for (const auto& d : drawn) names.push_back(d.graphic->gameObject().GetName());
  // Children come right after their parent and before its next sibling, so "Inner" precedes "Top".
  // "Panel" has no graphic and adds no entry of its own.
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Inner", "Top"}));
  // Nested groups multiply: 0.5 x 0.5. "Top" lies outside the panel, so the alpha must be back at
  // 1 once the panel's children are done.
  EXPECT_FLOAT_EQ(drawn[1].groupAlpha, 0.25f);
  EXPECT_FLOAT_EQ(drawn[2].groupAlpha, 1.0f);
}

}  // namespace
