// The publisher's splash: the studio logo with its fade over the game scene that loads behind
// it. It keeps the splash alive across the game scene's activation and removes it at the end
// of the fade.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/CanvasGroup.h"
#include "platform/render/ui/Image.h"
#include "publisher/AsyncSceneTransfer.h"
#include "publisher/SplashFade.h"

namespace publisher {

class QuorvaneSplash : public engine::Component {
  SS_OBJECT(QuorvaneSplash, engine::Component)

 public:
  void Fields(engine::FieldVisitor& v) override;

  // The fade's bound calls: the game scene may become active; the splash goes away.
  void OnFadeComplete();
  void DestroyCanvas();

  // Designer data.
  engine::Ref<AsyncSceneTransfer> _sceneTransfer;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<SplashFade> _fadeAnimator;
  engine::Ref<engine::Image> _logoImage;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool activationSeen_ = false;
};

}  // namespace publisher
