// The install-referrer slot of the daily access library: ready at once, kept for the day a
// store's referrer is read.
#pragma once

#include <functional>
#include <string>

namespace publisher {

class Referrer {
 public:
  explicit Referrer(std::function<void()> onReady) : onReferrerReady(std::move(onReady)) {}

  // Becomes ready and calls the callback.
  void initialize();
  bool IsReferrerReady() const { return isReferrerReady; }

  std::string referrer = "PREF_REFERRER";

 private:
  bool isReferrerReady = false;
  std::function<void()> onReferrerReady;
};

}  // namespace publisher
