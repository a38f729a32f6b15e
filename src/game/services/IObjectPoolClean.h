// For pooled objects that need their own clean-up when the pool sweeps its temporary root.
// Clean() must take the object out of the temporary root (normally by returning it to the
// pool), or the sweep meets the same object again.
#pragma once

namespace game {

class IObjectPoolClean {
 public:
  virtual ~IObjectPoolClean() = default;
  virtual void Clean() = 0;
};

}  // namespace game
