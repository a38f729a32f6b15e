// Fields of the content size fitter; LayoutRebuilder applies it.
#include "platform/render/ui/ContentSizeFitter.h"

#include "platform/data/FieldVisitor.h"

namespace engine {

SS_DEFINE_TYPE(ContentSizeFitter);

ContentSizeFitter::ContentSizeFitter() { receivesFrameUpdates_ = false; }

void ContentSizeFitter::Fields(FieldVisitor& v) {
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

}  // namespace engine
