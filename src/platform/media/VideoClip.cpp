// Video clip assets.
#include "platform/media/VideoClip.h"

#include "platform/data/FieldVisitor.h"

namespace engine {

// Gives the visitor the clip's file, length and picture size under their data names.
SS_DEFINE_TYPE(VideoClip);

void VideoClip::Fields(FieldVisitor& v) {
  v("file", file);
  v("length", length);
  v("width", width);
  v("height", height);
}

}  // namespace engine
