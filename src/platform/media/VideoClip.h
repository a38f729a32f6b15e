// A video asset, read from a data file {"type": "VideoClip", "file": ..., "length": ...}: the
// movie file a player decodes in a window, its length (what a player plays for, headless
// too) and the size its pictures are shown at.
#pragma once

#include "platform/core/Object.h"

#include <string>

namespace engine {

class VideoClip : public Object {
  SS_OBJECT(VideoClip, Object)

 public:
  void Fields(FieldVisitor& v) override;

  // The movie file, as a path under the assets folder ("Videos/Promo1.webm").
  std::string file;
  // Seconds.
  float length = 0.0f;
  int width = 0;
  int height = 0;
};

}  // namespace engine
