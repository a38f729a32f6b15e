// The order in which the ad manager brings up the three ad kinds: a 6-bit code of three 2-bit
// fields, bits 0-1 the first kind, bits 2-3 the second, bits 4-5 the third (0 banner,
// 1 interstitial, 2 rewarded).
#pragma once

#include "platform/data/EnumInfo.h"

namespace publisher {

enum class AdLoadingOrder {
  Inter_Reward_Banner = 9,
  Inter_Banner_Reward = 33,
  Reward_Inter_Banner = 6,
  Reward_Banner_Inter = 18,
  Banner_Inter_Reward = 36,
  Banner_Reward_Inter = 24,
};
SS_ENUM(AdLoadingOrder, Inter_Reward_Banner, Inter_Banner_Reward, Reward_Inter_Banner, Reward_Banner_Inter,
        Banner_Inter_Reward, Banner_Reward_Inter);

// The kind (0 banner, 1 interstitial, 2 rewarded) brought up at `step` (0, 1 or 2).
constexpr int AdKindAt(AdLoadingOrder order, int step) { return (static_cast<int>(order) >> (2 * step)) & 3; }

}  // namespace publisher
