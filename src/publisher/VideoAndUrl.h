// One promoted game of the cross-promotion list: its name (for the log), its looping video,
// its relative chance of being shown and its store links.
#pragma once

#include "platform/data/AssetRef.h"
#include "platform/media/VideoClip.h"

#include <string>

namespace engine {
class FieldVisitor;
}

namespace publisher {

class VideoAndUrl {
 public:
  void Fields(engine::FieldVisitor& v);

  // The link this build opens: the Android store's (this machine stands in for Android).
  const std::string& url() const { return androidUrl; }

  std::string name;
  engine::Asset<engine::VideoClip> videoClip;
  float weight = 1.0f;
  std::string iosUrl;
  std::string androidUrl;
};

}  // namespace publisher
