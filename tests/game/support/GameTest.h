// A running engine for a game test: a fresh data folder for saved progress (so no test sees
// another's store or the player's own), the game's shared tables reset, and the game's real
// assets on request.
#pragma once

#include "support/EngineTest.h"

#include <filesystem>
#include <string>

namespace game_testing {

// Made before the engine and removed after it, so the store's last commit still has its folder.
class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class GameTest : public TempDataDir, public testing_support::EngineTest {
 protected:
  GameTest();
  ~GameTest() override;

  // Resource paths read from the game's assets folder instead of the test fixtures.
  void UseGameAssets();
};

}  // namespace game_testing

namespace game_testing {

// The game scene from the game's own assets, started (the first stage is loaded).
class GameSceneTest : public GameTest {
 protected:
  // Loads the game scene and runs its first frame.
  void StartGame();
};

}  // namespace game_testing
