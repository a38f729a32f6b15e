// The camera director: which of the scene's virtual cameras frames the game. One virtual camera
// per CameraType sits at its index; a switch deactivates the live one and activates the new one
// after setting the rig's default blend, and the rig on the main camera blends between them.
#pragma once

#include "game/flow/CameraType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBlend.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"

#include <vector>

namespace game {

class CameraManager : public engine::Component {
  SS_OBJECT(CameraManager, engine::Component)

 public:
  static CameraManager* Instance;

  CameraManager();

  void Fields(engine::FieldVisitor& v) override;

  // Blends to the camera of `type` over `actionSpeed` seconds; nothing when it is already live.
  void ActionCamChange(CameraType type, float actionSpeed = 0.5f,
                       engine::BlendStyle style = engine::BlendStyle::EASE_OUT);
  CameraType GetCurrentType() const { return static_cast<CameraType>(currentRenderCamera); }
  engine::VirtualCamera* GetCurrentVirtualCamera() const;
  engine::VirtualCamera* GetVirtualCamera(CameraType type) const;
  engine::Camera* GetMainCamera() const { return mainCamera.Get(); }

  // Designer data: one virtual camera per CameraType, at the index of its number.
  std::vector<engine::Ref<engine::VirtualCamera>> virtualCameras;
  engine::Ref<engine::CameraBrain> cameraBrain;
  engine::Ref<engine::Camera> mainCamera;

  // The live virtual camera's index; the scene starts with CRIME0's camera active.
  int currentRenderCamera = 0;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::VirtualCamera* CameraAt(int index) const;
};

}  // namespace game
