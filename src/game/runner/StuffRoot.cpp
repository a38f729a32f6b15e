// The carried tower.
#include "game/runner/StuffRoot.h"

namespace game {

SS_DEFINE_TYPE(StuffRoot);

}  // namespace game
