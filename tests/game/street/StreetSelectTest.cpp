// Select gates: the signs and glass of hidden and open sides, the choice of a side by running
// through its pane (once per gate), and the goods that pop up row by row.
#include "game/street/StreetSelect.h"

#include "game/dev/RunTrace.h"
#include "game/services/Util.h"
#include "game/street/StreetFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::Vec3;
using game::StreetSelect;

// Builds gates by hand from bare objects and cubes, then checks them through what they change:
// active flags, scales, body states, texts and a trace file. MakeGate wires both sides through
// MakeSide before a test runs any frame, because the gate dresses its signs and glass in its first
// one. A choice then arrives in one of two ways: the runner touches a pane, whose enter event
// calls the gate's Select by name, or a test calls Select directly with the pane. The static
// readers find sign parts by the same child names MakeSide gives them.
class StreetSelectTest : public street_testing::StreetTest {
 protected:
  // A gate 30 ahead: the left pane spans x -20..0, the right one 0..20.
  StreetSelect* MakeGate(int leftLayers, bool leftHidden, int rightLayers) {
    engine::GameObject* object = scene().CreateObject("Gate", &Stage());
    object->transform().SetPosition({0, 0, 30});
    auto* gate = object->AddComponent<StreetSelect>();
    // The goods root has to exist before either side is made, since MakeSide parents its goods to
    // it.
    gate->stuffRoot = &scene().CreateObject("Goods", &object->transform())->transform();
    MakeSide(*gate, gate->leftData, -10.0f, leftLayers, leftHidden);
    MakeSide(*gate, gate->rightData, 10.0f, rightLayers, false);
    return gate;
  }
  void MakeSide(StreetSelect& gate, StreetSelect::SelectData& side, float x, int layers, bool hidden) {
    engine::Transform& root = gate.transform();
    side.Layer = layers;
    side.Hide = hidden;
    engine::GameObject* pane = scene().CreateObject(x < 0 ? "Left Pane" : "Right Pane", &root);
    pane->transform().SetLocalPosition({x, 5, 0});
    pane->AddComponent<engine::BoxCollider>()->SetSize({20, 10, 1});
    auto* glass = pane->AddComponent<game::StreetSelectObject>();
    // The link names the component and method as text, so renaming either in the game breaks the
    // touch without a compile error here.
    glass->onEnterEvent.calls.push_back(
        {engine::Ref<engine::GameObject>(&gate.gameObject()), "StreetSelect", "Select"});
    side.Object = glass;
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* frag = scene().CreateObject("Frag", &pane->transform());
      frag->transform().SetLocalPosition({static_cast<float>(i) * 4.0f - 2.0f, 0, 0});
      frag->AddComponent<engine::MeshFilter>()->SetMeshPath("Primitives/Cube");
      frag->AddComponent<engine::MeshRenderer>();
      auto* body = frag->AddComponent<engine::Rigidbody>();
      // A kinematic body is not moved by physics, so a piece that has turned non-kinematic shows
      // that its pane was broken.
      body->SetKinematic(true);
      side.Frag.emplace_back(body);
    }
    side.Particle[0] = scene().CreateObject("Open Particle", &root);
    side.Particle[1] = scene().CreateObject("Hidden Particle", &root);
    engine::GameObject* sign = scene().CreateObject("Sign", &root);
    sign->transform().SetLocalPosition({x, 15, 0});
    scene().CreateObject("Hide", &sign->transform());
    scene().CreateObject("Stuff", &sign->transform())->AddComponent<engine::Image>();
    scene().CreateObject("Count", &sign->transform())->AddComponent<engine::Text>();
    side.Canvas = &sign->transform();
    for (int i = 0; i < layers * StreetSelect::STUFF_LINE; ++i) {
      game::Stuff* good = MakeGood(game::StuffType::GOLD, gate.stuffRoot.Get());
      // GetStuffPosition gives the spot in the gate's grid and x shifts it in line with the side's
      // pane. With three goods to a row, indices 0 to 2 are row 0 and 9 to 11 are row 3. Goods
      // start inactive and at zero scale, so a test can tell a revealed good (active) from one
      // that has popped up (scale).
      good->transform().SetLocalPosition(gate.GetStuffPosition(i) + Vec3{x, 0, 0});
      good->transform().SetLocalScale(Vec3::Zero());
      good->gameObject().SetActive(false);
      side.Stuffs.emplace_back(good);
    }
  }
  static bool Shown(const StreetSelect::SelectData& side, const char* child) {
    return side.Canvas->Find(child)->gameObject().GetActiveSelf();
  }
  static std::string CountText(const StreetSelect::SelectData& side) {
    return side.Canvas->Find("Count")->GetComponent<engine::Text>()->text;
  }
  static engine::Color GlassColor(const StreetSelect::SelectData& side) {
    return side.Frag.front()->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetColor("_MainColor");
  }
  static float Scale(const StreetSelect::SelectData& side, size_t i) {
    return side.Stuffs[i]->transform().GetLocalScale().x;
  }
};

// The sides get different layer counts, 4 × 3 = 12 goods against 2 × 3 = 6, so a mix-up between
// them would show.
TEST_F(StreetSelectTest, SignsAndGlassShowWhetherASideIsHidden) {
  StreetSelect* gate = MakeGate(4, true, 2);
  Step(1);
  EXPECT_TRUE(Shown(gate->leftData, "Hide"));
  EXPECT_FALSE(Shown(gate->leftData, "Stuff"));
  EXPECT_FALSE(Shown(gate->leftData, "Count"));
  EXPECT_FALSE(gate->leftData.Particle[0]->GetActiveSelf());
  EXPECT_TRUE(gate->leftData.Particle[1]->GetActiveSelf());
  // The number is already right while its label is switched off; the gate worked it out in the
  // first frame, as MakeSide sets neither the text nor Count.
  EXPECT_EQ(CountText(gate->leftData), "12");
  EXPECT_EQ(gate->leftData.Count, 12);
  EXPECT_EQ(GlassColor(gate->leftData), game::Util::ToColor("#bea64a", 0.85f)) << "golden glass";

  EXPECT_FALSE(Shown(gate->rightData, "Hide"));
  EXPECT_TRUE(Shown(gate->rightData, "Stuff"));
  EXPECT_EQ(CountText(gate->rightData), "6");
  EXPECT_EQ(GlassColor(gate->rightData), game::Util::ToColor("#4887a4", 0.85f)) << "blue glass";
  EXPECT_FALSE(gate->rightData.Canvas->Find("Stuff")->GetComponent<engine::Image>()->sprite.Path().empty())
      << "the kind's icon";
}

TEST_F(StreetSelectTest, RunningThroughAPaneRevealsOnlyThatSideRowByRowAndTheGateChoosesOnce) {
  const std::string file = Path() + "/trace.jsonl";
  ASSERT_TRUE(game::RunTrace::Open(file));
  StreetSelect* gate = MakeGate(4, true, 2);
  Run();
  // x = -8 is well inside the left pane's -20 to 0, so the runner meets the left glass and not the
  // right.
  Player().transform().SetLocalPosition({-8, 0, 0});
  Vec3 signFrom = gate->leftData.Canvas->GetPosition();
  // 30 ahead at 60 units a second: through the left pane within half a second.
  StepSeconds(0.5f);
  ASSERT_TRUE(gate->IsSelect());
  EXPECT_FALSE(Shown(gate->leftData, "Hide"));
  EXPECT_TRUE(Shown(gate->leftData, "Stuff"));
  EXPECT_TRUE(Shown(gate->leftData, "Count"));
  EXPECT_FALSE(gate->leftData.Frag.front()->IsKinematic()) << "the pane shatters";
  EXPECT_TRUE(gate->rightData.Frag.front()->IsKinematic());
  for (const auto& good : gate->leftData.Stuffs) EXPECT_TRUE(good->gameObject().GetActiveSelf());
  for (const auto& good : gate->rightData.Stuffs) EXPECT_FALSE(good->gameObject().GetActiveSelf());

  // The fourth row starts 0.3 s after the choice, so a further second lets every row reach its
  // full scale of 1.2.
  StepSeconds(1.0f);
  for (size_t i = 0; i < gate->leftData.Stuffs.size(); ++i) EXPECT_NEAR(Scale(gate->leftData, i), 1.2f, 1e-3f) << i;
  EXPECT_GT(engine::Distance(gate->leftData.Canvas->GetPosition(), signFrom), 10.0f) << "the sign flew out";
  // Gone before the camera, coming on behind the runner, reaches the gate.
  EXPECT_FALSE(gate->leftData.Canvas->gameObject().GetActiveSelf()) << "the sign";
  for (const auto& frag : gate->leftData.Frag) EXPECT_FALSE(frag->gameObject().GetActiveSelf()) << "a pane piece";

  // Brushing the right pane afterwards chooses nothing more.
  gate->rightData.Object->transform().SetPosition(RunnerPos() + Vec3{0, 2, 0});
  // A few frames give the contact with the moved pane time to be reported.
  Step(3);
  EXPECT_TRUE(gate->rightData.Frag.front()->IsKinematic());
  for (const auto& good : gate->rightData.Stuffs) EXPECT_FALSE(good->gameObject().GetActiveSelf());

  // One choice, and the glass at both touches.
  game::RunTrace::Close();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string trace = text.str();
  // The searches match the trace's exact text, spaces after the colons included. This one also
  // gives the next its worth: if the format changed, the search for RIGHT would find nothing and
  // pass, but this one would fail.
  EXPECT_NE(trace.find("\"event\": \"gate\", \"side\": \"LEFT\""), std::string::npos);
  EXPECT_EQ(trace.find("\"side\": \"RIGHT\""), std::string::npos);
  size_t first = trace.find("\"name\": \"GLASS\"");
  ASSERT_NE(first, std::string::npos);
  // Searching from one past the first hit keeps a lone GLASS entry from satisfying both checks.
  EXPECT_NE(trace.find("\"name\": \"GLASS\"", first + 1), std::string::npos);
}

// Time passes in single frames of 0.25 s, so each row is seen at a known moment. Row r starts r ×
// 0.1 s after the choice: at 0.25 s row 0 has had 0.25 s, row 1 has had 0.15 s and row 3 has not
// begun.
TEST_F(StreetSelectTest, RevealedRowsPopUpATenthOfASecondApart) {
  StreetSelect* gate = MakeGate(4, false, 1);
  // The gate gets its first frame before it is asked to choose; no runner or collision is involved
  // here.
  Step(1);
  gate->Select(gate->leftData.Object.Get());
  Step(1, 0.25f);
  EXPECT_NEAR(Scale(gate->leftData, 0), 1.2f, 1e-3f) << "row 0 is up";
  EXPECT_GT(Scale(gate->leftData, 3), 0.0f) << "row 1 is on its way";
  EXPECT_EQ(Scale(gate->leftData, 9), 0.0f) << "row 3 waits 0.3 s";
  // At 0.5 s row 3 has had 0.2 s, enough to bring it within 0.01 of full size.
  Step(1, 0.25f);
  EXPECT_NEAR(Scale(gate->leftData, 9), 1.2f, 1e-2f);
}

}  // namespace
