// Keeps its scene object alive across scene loads.
#pragma once

#include "platform/core/Component.h"

namespace publisher {

class DontDestroyObj : public engine::Component {
  SS_OBJECT(DontDestroyObj, engine::Component)

 public:
  DontDestroyObj();

 protected:
  void OnCreate() override;
};

}  // namespace publisher
