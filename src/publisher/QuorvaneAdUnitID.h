// The ad unit ids of the publisher's account, per platform, with whether each ad kind is used.
// A data asset; exactly one must be loaded. This machine stands in for the Android build, so
// the AOS fields are the ones read; the iOS fields serve an iOS build the same way.
#pragma once

#include "platform/core/Object.h"

#include <string>

namespace publisher {

class QuorvaneAdUnitID : public engine::Object {
  SS_OBJECT(QuorvaneAdUnitID, engine::Object)

 public:
  void Fields(engine::FieldVisitor& v) override;

  // The fields of the platform this build runs on.
  bool HasInterstitial() const { return AOS_has_IS; }
  const std::string& InterstitialID() const { return AOS_IS_AdUnitID; }
  bool HasRewarded() const { return AOS_has_RV; }
  const std::string& RewardedID() const { return AOS_RV_AdUnitID; }
  bool HasBanner() const { return AOS_has_BN; }
  const std::string& BannerID() const { return AOS_BN_AdUnitID; }

  bool iOS_has_IS = false;
  std::string iOS_IS_AdUnitID;
  bool iOS_has_RV = false;
  std::string iOS_RV_AdUnitID;
  bool iOS_has_BN = false;
  std::string iOS_BN_AdUnitID;
  bool AOS_has_IS = false;
  std::string AOS_IS_AdUnitID;
  bool AOS_has_RV = false;
  std::string AOS_RV_AdUnitID;
  bool AOS_has_BN = false;
  std::string AOS_BN_AdUnitID;
};

}  // namespace publisher
