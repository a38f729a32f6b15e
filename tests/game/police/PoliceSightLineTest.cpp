// Police units stay out of the camera's sight line to the runner: the rule on a place, and a
// chase at grade 5 with the runner steering across the street, where no unit nearer the camera
// than the runner covers him on the screen, and the helicopters at grades 4 and 5 show below
// the HUD in the closest view.
#include "game/police/PoliceSightLine.h"

#include "game/flow/CameraFraming.h"
#include "game/flow/CameraManager.h"
#include "game/police/PoliceObject.h"
#include "game/support/StealingTest.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ui/Rect.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::PoliceSightLine;
using game::PoliceType;

TEST(PoliceSightLineTest, APlaceNearTheLineFromTheCameraToTheRunnerMovesOutToItsOwnSide) {
  struct Case {
    engine::Vec3 place;
    engine::Vec3 runner;
    engine::Vec3 eye;
    engine::Vec3 expected;
  };
  const float c = PoliceSightLine::CLEARANCE;
  const engine::Vec3 behind{0, 26, -30};
  const Case cases[] = {
      {{0, 0, -15}, {0, 0, 0}, behind, {c, 0, -15}},               // right behind: out to the right
      {{-2, 5, -6}, {0, 0, 0}, behind, {-c, 5, -6}},               // left of the line: out to the left, height kept
      {{3, 0, 2}, {0, 0, 0}, behind, {c, 0, 2}},                   // level with him
      {{0, 0, 10}, {0, 0, 0}, behind, {0, 0, 10}},                 // ahead: clear
      {{-12, 0, -10}, {0, 0, 0}, behind, {-12, 0, -10}},           // far enough aside: clear
      {{10, 0, -15}, {18, 0, 0}, {6, 26, -30}, {12 - c, 0, -15}},  // half way along a slanted line
  };
  for (const Case& k : cases) {
    testing_support::ExpectNear(PoliceSightLine(k.runner, k.eye).Clear(k.place), k.expected, "place");
  }
}

class PoliceChaseViewTest : public game_testing::StealingTest {
 protected:
  // The screen box around the corners of world box `box` in front of the camera, and its
  // nearest depth.
  static engine::Rect ScreenBox(const engine::Camera& camera, const engine::Bounds& box, float& nearest) {
    engine::Vec2 lo{1e9f, 1e9f};
    engine::Vec2 hi{-1e9f, -1e9f};
    nearest = 1e9f;
    for (int corner = 0; corner < 8; ++corner) {
      engine::Vec3 e = box.Extents();
      engine::Vec3 p =
          box.center + engine::Vec3{corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y, corner & 4 ? e.z : -e.z};
      engine::Vec3 s = camera.WorldToScreenPoint(p);
      nearest = std::fmin(nearest, s.z);
      if (s.z < camera.nearClipPlane) continue;  // behind the camera: not drawn
      lo = {std::fmin(lo.x, s.x), std::fmin(lo.y, s.y)};
      hi = {std::fmax(hi.x, s.x), std::fmax(hi.y, s.y)};
    }
    return lo.x <= hi.x ? engine::Rect::MinMax(lo, hi) : engine::Rect{};
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
  }
};

TEST_F(PoliceChaseViewTest, AtGradeFiveNoUnitCoversTheRunnerFromNearerTheCamera) {
  StartGame();
  Game().GameStart();
  Step(40);  // past the blend from the lobby
  for (float stars : {20.0f, 80.0f, 100.0f, 100.0f, 100.0f}) Game().AddStar(stars);
  // Steering onto the officers' lanes and across the street.
  const float steering[] = {0, 8, 11, -8, -14, 18, -18, 0, 14};
  for (float x : steering) {
    engine::Vec3 p = Player().transform().GetLocalPosition();
    Player().transform().SetLocalPosition({x, p.y, p.z});
    for (int frame = 0; frame < 40; ++frame) {
      Step(1);
      const engine::Camera& camera = *game::CameraManager::Instance->GetMainCamera();
      engine::Vec3 feet = Player().transform().GetPosition();
      float runnerDepth = 0.0f;
      engine::Rect runner =
          ScreenBox(camera, engine::Bounds(feet + engine::Vec3{0, 3, 0}, {2.4f, 5.0f, 2.4f}), runnerDepth);
      for (PoliceType kind : {PoliceType::HUMAN, PoliceType::CAR, PoliceType::HELICOPTER}) {
        for (const auto& unit : Game().GetPoliceList(kind)) {
          std::vector<engine::Renderer*> renderers;
          unit->gameObject().GetComponentsInChildren(renderers, false);
          for (const engine::Renderer* r : renderers) {
            float depth = 0.0f;
            engine::Rect box = ScreenBox(camera, r->GetBounds(), depth);
            ASSERT_FALSE(depth < runnerDepth && Overlap(box, runner))
                << engine::EnumName(kind) << " covers the runner, steering " << x << ", frame " << frame;
          }
        }
      }
    }
  }
}

TEST_F(PoliceChaseViewTest, AtGradesFourAndFiveTheHelicoptersShowBelowTheHudInTheClosestView) {
  StartGame();
  Game().GameStart();
  Step(40);
  for (float stars : {20.0f, 80.0f, 100.0f, 100.0f}) Game().AddStar(stars);
  for (int grade : {4, 5}) {
    if (grade == 5) Game().AddStar(100.0f);
    Step(70);  // the helicopters have dropped in
    ASSERT_EQ(game::CameraManager::Instance->GetCurrentType(), game::CameraType::CRIME0);
    ASSERT_FALSE(Game().GetPoliceList(PoliceType::HELICOPTER).empty()) << "grade " << grade;
    const engine::Camera& camera = *game::CameraManager::Instance->GetMainCamera();
    for (const auto& unit : Game().GetPoliceList(PoliceType::HELICOPTER)) {
      engine::Vec3 centre = game::CameraFraming::ScreenFraction(camera, unit->transform().GetPosition());
      EXPECT_TRUE(centre.z > 0.0f && centre.x > 0.0f && centre.x < 1.0f && centre.y > 0.0f)
          << "off screen at grade " << grade << ": " << centre.x << ", " << centre.y;
      std::vector<engine::Renderer*> renderers;
      unit->gameObject().GetComponentsInChildren(renderers, false);
      for (const engine::Renderer* r : renderers) {
        float depth = 0.0f;
        engine::Rect box = ScreenBox(camera, r->GetBounds(), depth);
        float top = box.YMax() / engine::Screen::Size().y;
        EXPECT_LT(top, game::CameraFraming::HARD_TOP) << "under the HUD at grade " << grade;
      }
    }
  }
}

TEST_F(PoliceChaseViewTest, AtGradeOneTheOfficersComeUpBesideTheRunnerOnScreen) {
  StartGame();
  Game().GameStart();
  Step(40);
  Game().AddStar(20.0f);
  Step(120);
  const engine::Camera& camera = *game::CameraManager::Instance->GetMainCamera();
  int seen = 0;
  for (const auto& unit : Game().GetPoliceList(PoliceType::HUMAN)) {
    engine::Vec3 s = game::CameraFraming::ScreenFraction(camera, unit->transform().GetPosition());
    if (s.z > 0.0f && s.x > 0.0f && s.x < 1.0f && s.y > 0.0f && s.y < 1.0f) ++seen;
  }
  EXPECT_GE(seen, 2) << "of " << Game().GetPoliceList(PoliceType::HUMAN).size();
}

// The line of this frame is worked out again when the camera, the runner or the path root
// moves between two asks, with no frame in between.
TEST_F(PoliceChaseViewTest, TheLineOfThisFrameFollowsEveryMoveOfTheCameraTheRunnerAndThePath) {
  StartGame();
  Game().GameStart();
  Step(40);
  engine::Transform& frame = *Player().GetPathRoot();
  engine::Transform& camera = game::CameraManager::Instance->GetMainCamera()->transform();
  struct Move {
    const char* what;
    engine::Transform* moved;
    engine::Vec3 by;
  };
  const Move moves[] = {
      {"nothing moved", nullptr, {}},
      {"the camera", &camera, {3, 0, 0}},
      {"the runner", &Player().transform(), {0, 0, 2}},
      {"the path root", &frame, {0, 0, 5}},
  };
  for (const Move& move : moves) {
    if (move.moved) move.moved->SetPosition(move.moved->GetPosition() + move.by);
    const game::PoliceSightLine expected(frame.InverseTransformPoint(Player().transform().GetPosition()),
                                         frame.InverseTransformPoint(camera.GetPosition()));
    EXPECT_TRUE(game::PoliceSightLine::Now().SameAs(expected)) << move.what;
  }
}

}  // namespace
