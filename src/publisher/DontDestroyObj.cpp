// Survival across scene loads.
#include "publisher/DontDestroyObj.h"

#include "platform/engine/Engine.h"

namespace publisher {

// Marks its scene object to survive scene loads at creation, and asks for no frame updates.
SS_DEFINE_TYPE(DontDestroyObj);

DontDestroyObj::DontDestroyObj() { receivesFrameUpdates_ = false; }

void DontDestroyObj::OnCreate() { engine::Engine::Current().GetScene().MarkSurvive(&gameObject()); }

}  // namespace publisher
