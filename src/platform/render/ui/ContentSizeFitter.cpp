// Fields of the content size fitter, and its place in the list of boxes the canvases rebuild;
// LayoutRebuilder applies it.
#include "platform/render/ui/ContentSizeFitter.h"

#include "platform/data/FieldVisitor.h"
#include "platform/render/ui/CanvasSystem.h"

namespace engine {

SS_DEFINE_TYPE(ContentSizeFitter);

ContentSizeFitter::ContentSizeFitter() { receivesFrameUpdates_ = false; }

void ContentSizeFitter::OnEnable() { CanvasSystem::Current().AddLayout(*this); }

void ContentSizeFitter::OnDisable() { CanvasSystem::Current().RemoveLayout(*this); }

void ContentSizeFitter::Fields(FieldVisitor& v) {
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

}  // namespace engine
