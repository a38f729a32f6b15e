// Lays out the active children of its box in a row, left to right.
#pragma once

#include "platform/render/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
  SS_OBJECT(HorizontalLayoutGroup, LayoutGroup)

 public:
  HorizontalLayoutGroup() { horizontal_ = true; }
};

}  // namespace engine
