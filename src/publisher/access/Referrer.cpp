// The referrer slot: nothing to wait for.
#include "publisher/access/Referrer.h"

namespace publisher {

void Referrer::initialize() {
  isReferrerReady = true;
  if (onReferrerReady) onReferrerReady();
}

}  // namespace publisher
