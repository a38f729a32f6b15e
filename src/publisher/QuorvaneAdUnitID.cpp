// The ad unit id asset.
#include "publisher/QuorvaneAdUnitID.h"

#include "platform/data/FieldVisitor.h"

namespace publisher {

// Hands both platforms' ids and use flags to the visitor under fixed names, whichever platform
// runs. A field added to the class needs a line here too, or the visitor does not see it.
SS_DEFINE_TYPE(QuorvaneAdUnitID);

void QuorvaneAdUnitID::Fields(engine::FieldVisitor& v) {
  v("iOS_has_IS", iOS_has_IS);
  v("iOS_IS_AdUnitID", iOS_IS_AdUnitID);
  v("iOS_has_RV", iOS_has_RV);
  v("iOS_RV_AdUnitID", iOS_RV_AdUnitID);
  v("iOS_has_BN", iOS_has_BN);
  v("iOS_BN_AdUnitID", iOS_BN_AdUnitID);
  v("AOS_has_IS", AOS_has_IS);
  v("AOS_IS_AdUnitID", AOS_IS_AdUnitID);
  v("AOS_has_RV", AOS_has_RV);
  v("AOS_RV_AdUnitID", AOS_RV_AdUnitID);
  v("AOS_has_BN", AOS_has_BN);
  v("AOS_BN_AdUnitID", AOS_BN_AdUnitID);
}

}  // namespace publisher
