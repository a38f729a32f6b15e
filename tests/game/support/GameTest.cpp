// The game test fixture.
#include "game/support/GameTest.h"

#include "game/dev/RunTrace.h"
#include "game/services/PublisherLink.h"
#include "platform/data/SceneManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/services/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace game_testing {

TempDataDir::TempDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "snatch-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  path_ = made ? made : std::filesystem::temp_directory_path().string();
  engine::DataDirectory::Set(path_);
}

TempDataDir::~TempDataDir() {
  std::error_code ignored;
  if (path_ != std::filesystem::temp_directory_path().string()) std::filesystem::remove_all(path_, ignored);
}

GameTest::GameTest() {
  game::PublisherLink::Set(nullptr);
  // Frames driven by hand: the game scene's analytics check answers by its first frame, so its
  // start-up lines never come in the middle of a test.
  engine::AnalyticsService::Current().SetWaitForCheck(true);
}

GameTest::~GameTest() {
  game::RunTrace::Close();
  game::PublisherLink::Set(nullptr);
}

void GameTest::UseGameAssets() { engine.GetResources().SetRoot(SS_ASSETS_DIR); }

}  // namespace game_testing

namespace game_testing {

void GameSceneTest::StartGame() {
  UseGameAssets();
  ASSERT_TRUE(engine.GetSceneManager().LoadScene("Scenes/Game"));
  Step();
}

}  // namespace game_testing
