// Loads one scene of the build order in the background when it first becomes active, holds
// its activation, and lets it become active on `Transfer()`.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/AsyncOperation.h"

#include <memory>

namespace publisher {

class AsyncSceneTransfer : public engine::Component {
  SS_OBJECT(AsyncSceneTransfer, engine::Component)

 public:
  AsyncSceneTransfer();
  void Fields(engine::FieldVisitor& v) override;

  // Lets the loaded scene become active, if a load is in progress.
  void Transfer();

  // Designer data: the build index of the scene to load.
  int sceneIndex = 1;
  std::shared_ptr<engine::AsyncOperation> asyncOp;

 protected:
  void OnStart() override;
};

}  // namespace publisher
