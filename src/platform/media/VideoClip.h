// A video asset, read from a data file {"type": "VideoClip", "file": ..., "length": ...}. No
// frames are decoded on this machine; the length is what a player plays for.
#pragma once

#include <string>

#include "platform/core/Object.h"

namespace engine {

class VideoClip : public Object {
  SS_OBJECT(VideoClip, Object)

 public:
  void Fields(FieldVisitor& v) override;

  // The movie file beside the asset, for a backend that can play it.
  std::string file;
  // Seconds.
  float length = 0.0f;
  int width = 0;
  int height = 0;
};

}  // namespace engine
