// The cross-promotion list asset.
#include "publisher/CPVideoList.h"

#include "platform/data/FieldVisitor.h"

namespace publisher {

SS_DEFINE_TYPE(CPVideoList);

void CPVideoList::Fields(engine::FieldVisitor& v) { v("list", list); }

}  // namespace publisher
