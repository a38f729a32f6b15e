// The camera director's switching.
#include "game/flow/CameraManager.h"

#include "game/dev/RunTrace.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"

namespace game {

// Tracks the live virtual camera by index and switches views by turning camera objects off and on.
// Lookups go through CameraAt, which gives null for an index outside the list. ActionCamChange
// finds the next camera before it touches anything, so a failed switch leaves the current view
// live and the index unchanged.
SS_DEFINE_TYPE(CameraManager);

CameraManager* CameraManager::Instance = nullptr;

CameraManager::CameraManager() { receivesFrameUpdates_ = false; }

void CameraManager::Fields(engine::FieldVisitor& v) {
  v("virtualCameras", virtualCameras);
  v("cameraBrain", cameraBrain);
  v("mainCamera", mainCamera);
}

void CameraManager::OnCreate() { Instance = this; }

void CameraManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::VirtualCamera* CameraManager::CameraAt(int index) const {
  if (index < 0 || index >= static_cast<int>(virtualCameras.size())) return nullptr;
  return virtualCameras[static_cast<size_t>(index)].Get();
}

engine::VirtualCamera* CameraManager::GetCurrentVirtualCamera() const { return CameraAt(currentRenderCamera); }

engine::VirtualCamera* CameraManager::GetVirtualCamera(CameraType type) const {
  return CameraAt(static_cast<int>(type));
}

void CameraManager::ActionCamChange(CameraType type, float actionSpeed, engine::BlendStyle style) {
  int index = static_cast<int>(type);
  // Asking for the live view again must not reset the rig's blend or write another trace line.
  if (index == currentRenderCamera) return;
  engine::VirtualCamera* next = CameraAt(index);
  if (!next) {
    engine::Log::Error(engine::Format("[Camera] No virtual camera at index {0}; the scene needs one per view", index));
    return;
  }
  if (engine::CameraBrain* brain = cameraBrain.Get()) brain->SetDefaultBlend(style, actionSpeed);
  // The outgoing camera is found through currentRenderCamera, so the index may change only after
  // this.
  if (engine::VirtualCamera* live = GetCurrentVirtualCamera()) live->gameObject().SetActive(false);
  next->gameObject().SetActive(true);
  currentRenderCamera = index;
  RunTrace::Write("camera", {{"camera", engine::EnumName(type)}, {"blend", actionSpeed}});
}

}  // namespace game
