// A good.
#include "game/runner/Stuff.h"

namespace game {

SS_DEFINE_TYPE(Stuff);

}  // namespace game
