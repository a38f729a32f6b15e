// Registers the row layout group.
#include "platform/render/ui/HorizontalLayoutGroup.h"

namespace engine {

SS_DEFINE_TYPE(HorizontalLayoutGroup);

}  // namespace engine
