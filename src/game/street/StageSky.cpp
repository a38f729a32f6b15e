// Setting the sky when a stage starts.
#include "game/street/StageSky.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/Camera.h"

namespace game {

SS_DEFINE_TYPE(StageSky);

void StageSky::Fields(engine::FieldVisitor& v) { v("skyColor", skyColor); }

void StageSky::OnStart() {
  if (engine::Camera* camera = engine::Camera::Main()) camera->backgroundColor = skyColor;
}

}  // namespace game
