// The fields of a cross-promotion entry.
#include "publisher/VideoAndUrl.h"

#include "platform/data/FieldVisitor.h"

namespace publisher {

void VideoAndUrl::Fields(engine::FieldVisitor& v) {
  v("name", name);
  v("videoClip", videoClip);
  v("weight", weight);
  v("iosUrl", iosUrl);
  v("androidUrl", androidUrl);
}

}  // namespace publisher
