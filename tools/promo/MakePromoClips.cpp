// Records the cross-promotion button's clips: a few seconds of our own stages, run through the
// game's renderer in a window (under xvfb-run without a display) and encoded as small VP9
// movies. make-promo-clips ASSETS_DIR writes ASSETS_DIR/Videos/Promo1.webm to Promo3.webm.
#include "WebmWriter.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerUnit.h"
#include "platform/backend/sdl/SdlBackendFactory.h"
#include "platform/core/GameObject.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/engine/Engine.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Clip {
  const char* file;
  int stage;
};
constexpr Clip kClips[] = {{"Promo1.webm", 3}, {"Promo2.webm", 9}, {"Promo3.webm", 17}};
constexpr int kWindowWidth = 360;
constexpr int kWindowHeight = 640;
constexpr int kClipSize = 180;
constexpr int kClipFps = 20;
constexpr float kClipSeconds = 3.0f;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kStepsPerPicture = 3;

// The game scene without its ads (a promotion clip shows no ad of its own), running.
bool StartStage(engine::Engine& engine, int stage) {
  game::GameManager::SetFirstStage(stage);
  if (!engine.GetSceneManager().LoadScene("Scenes/Game")) return false;
  for (const char* root : {"AdsManager", "Ad Test"}) {
    if (engine::GameObject* object = engine.GetScene().FindRoot(root)) engine::DestroyImmediate(object);
  }
  // Nor the cross-promotion button, which would read the clips being written.
  if (engine::GameObject* canvas = engine.GetScene().FindRoot("Canvas")) {
    if (engine::GameObject* button = canvas->FindChild("Lobby/promo")) engine::DestroyImmediate(button);
  }
  engine.Step(kStep);
  if (!game::GameManager::Instance) return false;
  game::GameManager::Instance->GameStart();
  return true;
}

void Steer(float t) {
  game::PlayerUnit* player = game::GameManager::Instance ? game::GameManager::Instance->GetPlayerUnit() : nullptr;
  if (!player) return;
  engine::Vec3 p = player->transform().GetLocalPosition();
  p.x = 12.0f * std::sin(t * 1.7f);
  player->transform().SetLocalPosition(p);
}

// The square in the middle of the window's lower part, where the runner is.
bool Record(engine::Engine& engine, engine::Backend& backend, promo::WebmWriter& movie) {
  float t = 0.0f;
  for (int i = 0; i < 30; ++i, t += kStep) engine.Step(kStep);  // the chase camera settles
  const int pictures = static_cast<int>(kClipSeconds * kClipFps);
  for (int picture = 0; picture < pictures; ++picture) {
    for (int s = 0; s < kStepsPerPicture; ++s, t += kStep) {
      Steer(t);
      engine.Step(kStep);
    }
    backend.CaptureNextFrame();
    backend.Present(engine);
    int width = 0;
    int height = 0;
    const std::vector<uint8_t>& rgba = backend.CapturedPixels(width, height);
    const int side = std::min(width, height);
    const int stride = width * 4;
    // Bottom-up rows: the square's top row, walked downwards with a negative stride.
    const int top = height / 2 + side / 2 - height / 10;
    const uint8_t* first = rgba.data() + static_cast<size_t>(top - 1) * static_cast<size_t>(stride) +
                           static_cast<size_t>((width - side) / 2) * 4;
    if (!movie.Add(first, side, side, -stride)) return false;
  }
  return movie.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-promo-clips ASSETS_DIR   (needs a display: xvfb-run -a make-promo-clips ...)\n");
    return 2;
  }
  const std::string assets = argv[1];
  std::filesystem::create_directories(assets + "/Videos");
  for (const Clip& clip : kClips) {
    engine::Engine engine;
    engine.GetResources().SetRoot(assets);
    std::unique_ptr<engine::Backend> window = engine::MakeSdlBackend();
    engine::Backend& backend = *window;
    engine::BackendOptions options;
    options.width = kWindowWidth;
    options.height = kWindowHeight;
    options.vsync = false;
    if (!backend.Open(options)) return 1;
    const std::string file = assets + "/Videos/" + clip.file;
    promo::WebmWriter movie(file, kClipSize, kClipSize, kClipFps);
    const bool ok = movie.IsOpen() && StartStage(engine, clip.stage) && Record(engine, backend, movie);
    backend.Close();
    if (!ok) {
      std::fprintf(stderr, "make-promo-clips: %s failed\n", file.c_str());
      return 1;
    }
    std::printf("%s: stage %d, %.0f s, %llu bytes\n", file.c_str(), clip.stage, static_cast<double>(kClipSeconds),
                static_cast<unsigned long long>(std::filesystem::file_size(file)));
  }
  return 0;
}
