// A scene loading in the background. Its file is read and parsed on a worker thread; the
// scene is built and activated on the main thread, at the end of the first frame in which the
// reading is done and `allowSceneActivation` is set. Until then the running scene goes on.
#pragma once

#include "platform/data/JsonDocument.h"

#include <future>
#include <optional>
#include <string>

namespace engine {

class AsyncOperation {
 public:
  AsyncOperation(std::string path, std::string file);
  ~AsyncOperation();
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  // Set to let the scene become active once it is read.
  bool allowSceneActivation = false;

  const std::string& ScenePath() const { return path_; }
  // 0 while reading, 0.9 once read and held back, 1 once active.
  float Progress() const;
  // True once the scene has been activated (or its load has failed).
  bool IsDone() const { return done_; }

  // The main thread's part, once a frame: true when the scene was activated (or failed) now.
  bool Poll();

 private:
  bool IsRead() const;
  void Activate();

  std::string path_;
  std::string file_;
  // The parsed file, or none when it could not be read or parsed.
  std::future<std::optional<JsonDocument>> reading_;
  bool done_ = false;
};

}  // namespace engine
