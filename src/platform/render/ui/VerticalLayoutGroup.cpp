// Registers the column layout group.
#include "platform/render/ui/VerticalLayoutGroup.h"

namespace engine {

SS_DEFINE_TYPE(VerticalLayoutGroup);

}  // namespace engine
