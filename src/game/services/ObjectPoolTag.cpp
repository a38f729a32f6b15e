// The pool marker.
#include "game/services/ObjectPoolTag.h"

namespace game {

SS_DEFINE_TYPE(ObjectPoolTag);

}  // namespace game
