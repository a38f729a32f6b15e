// The cross-promotion list asset ("VideoList"): the publisher's other games with their videos,
// weights and store links.
#pragma once

#include "platform/core/Object.h"
#include "publisher/VideoAndUrl.h"

#include <vector>

namespace publisher {

class CPVideoList : public engine::Object {
  SS_OBJECT(CPVideoList, engine::Object)

 public:
  static constexpr const char* PATH = "VideoList";

  void Fields(engine::FieldVisitor& v) override;

  VideoAndUrl& operator[](size_t i) { return list[i]; }
  const VideoAndUrl& operator[](size_t i) const { return list[i]; }
  int count() const { return static_cast<int>(list.size()); }

  std::vector<VideoAndUrl> list;
};

}  // namespace publisher
