// The cross-promotion button: the weighted pick, the list clean-up and order, focus, and the
// store link.
#include "publisher/CPButton.h"

#include "game/support/GameTest.h"
#include "platform/core/Log.h"
#include "platform/render/ui/Button.h"
#include "platform/services/StoreLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using publisher::CPButton;

class CPButtonTest : public game_testing::GameTest {
 protected:
  CPButtonTest() {
    // Links are collected here instead of being opened.
    engine::StoreLinks::SetOpener([this](const std::string& url) { opened.push_back(url); });
  }
  // The opener captures this fixture, so it is taken out before the fixture goes.
  ~CPButtonTest() override { engine::StoreLinks::SetOpener({}); }

  // A button (with its video player and a pressable child) showing the list at `path`.
  CPButton* MakeButton(const std::string& path) {
    engine::GameObject* object = scene().CreateObject("promo");
    // Kept inactive while it is put together, so that the button wakes with its list path, video
    // player and pressable child already in place.
    object->SetActive(false);
    object->AddComponent<engine::VideoPlayer>()->playOnAwake = false;
    scene().CreateObject("Press", &object->transform())->AddComponent<engine::Button>();
    auto made = std::make_unique<CPButton>();
    made->_videoList.SetPath(path);
    CPButton* button = made.get();
    object->AddComponent(std::move(made));
    object->SetActive(true);
    return button;
  }

  std::vector<std::string> opened;
};

TEST_F(CPButtonTest, WeightsThreeOneAndZeroShowTheFirstThreeTimesInFourAndTheLastNever) {
  // A fixed seed makes the draws the same on every run, so the tolerance below cannot fail by
  // chance now and then.
  engine.GetRandom().Seed(12345);
  CPButton* button = MakeButton("Publisher/Weighted List");
  int shown[3] = {0, 0, 0};
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    button->shuffleVideo();
    ++shown[button->_mediaIndex];
  }
  // The weights add up to 3 + 1 + 0 = 4, which gives 3/4 and 1/4. Over 4000 draws the spread is
  // about 0.007, so 0.03 leaves ample room.
  EXPECT_NEAR(shown[0] / static_cast<double>(draws), 0.75, 0.03);
  EXPECT_NEAR(shown[1] / static_cast<double>(draws), 0.25, 0.03);
  EXPECT_EQ(shown[2], 0);
  EXPECT_TRUE(button->_vp->IsPlaying());
  EXPECT_EQ(button->_vp->GetClip(), button->_videoList->list[static_cast<size_t>(button->_mediaIndex)].videoClip.Get());
}

TEST_F(CPButtonTest, EntriesWithoutALinkOrAVideoAreDroppedAndTheRestSortedHeaviestFirstKeepingTies) {
  engine::LogCapture log;
  CPButton* button = MakeButton("Publisher/Incomplete List");
  EXPECT_TRUE(log.Contains("Removing NoLink because it does not contain store url or video"));
  EXPECT_TRUE(log.Contains("Removing NoVideo because it does not contain store url or video"));
  std::vector<std::string> names;
  for (const auto& entry : button->_videoList->list) names.push_back(entry.name);
  // The order goes by weight and not by name: Middle is at least as heavy as Heavy, and entries of
  // equal weight stay as the list had them.
  EXPECT_EQ(names, (std::vector<std::string>{"Middle", "Heavy", "Light"}));
}

TEST_F(CPButtonTest, AListWithNothingLeftDestroysTheButton) {
  engine::LogCapture log;
  CPButton* button = MakeButton("Publisher/Useless List");
  EXPECT_TRUE(log.Contains("No CP video and url found!"));
  EXPECT_TRUE(button->gameObject().IsDestroyed());
}

TEST_F(CPButtonTest, ThePressOpensTheStoreLinkOfTheEntryShownAndFocusPicksAgain) {
  engine.GetRandom().Seed(7);
  CPButton* button = MakeButton("Publisher/Weighted List");
  engine::Button* press = button->gameObject().GetComponentInChildren<engine::Button>();
  // Repeated so that the pick has many chances to change. The link must follow the current
  // _mediaIndex, not the entry shown first.
  for (int i = 0; i < 20; ++i) {
    scene().BroadcastFocus(false);
    EXPECT_FALSE(button->_vp->IsPlaying());
    scene().BroadcastFocus(true);
    EXPECT_TRUE(button->_vp->IsPlaying());
    press->Press();
    EXPECT_EQ(opened.back(), button->_videoList->list[static_cast<size_t>(button->_mediaIndex)].androidUrl);
  }
  // Switching the object off stops the video just as losing focus does.
  button->gameObject().SetActive(false);
  EXPECT_FALSE(button->_vp->IsPlaying());
}

TEST(StoreLinks, OnlyWholeWebLinksAreHandedOn) {
  EXPECT_TRUE(engine::StoreLinks::IsWebLink("https://play.google.com/store/apps/details?id=com.quorvane.x"));
  EXPECT_TRUE(engine::StoreLinks::IsWebLink("http://example.com/"));
  EXPECT_FALSE(engine::StoreLinks::IsWebLink("file:///etc/passwd"));
  // The link has to be whole: a space inside it or a character before the scheme rules it out,
  // even when the rest is well formed.
  EXPECT_FALSE(engine::StoreLinks::IsWebLink("https://a.example/ --flag"));
  EXPECT_FALSE(engine::StoreLinks::IsWebLink("-https://a.example/"));
  EXPECT_FALSE(engine::StoreLinks::IsWebLink(""));
}

}  // namespace
