// Lays out the active children of its box in a column, top to bottom.
#pragma once

#include "platform/render/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
  SS_OBJECT(VerticalLayoutGroup, LayoutGroup)

 public:
  VerticalLayoutGroup() { horizontal_ = false; }
};

}  // namespace engine
