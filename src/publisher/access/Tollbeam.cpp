// The daily access library's start and the join of its parts.
#include "publisher/access/Tollbeam.h"

#include "platform/core/Log.h"

namespace publisher {

// Owns the three parts of the library and joins their two ready callbacks. Each callback tests
// whether both sides are ready, so whichever comes last starts the daily check, in either order.
// The identifier pointer also serves as the mark that the library has started.
std::unique_ptr<Identifier> Tollbeam::identifier;
std::unique_ptr<Referrer> Tollbeam::referrer;
std::unique_ptr<Accessor> Tollbeam::accessor;

void Tollbeam::AfterSceneLoad() { initialize(); }

void Tollbeam::initialize() {
  if (identifier) {
    engine::Log::Info("[TOLLBEAM] Already initialized");
    return;
  }
  engine::Log::Info("[TOLLBEAM] INIT");
  // All three parts are made before either is started, because the callbacks can run inside the
  // initialize calls below and the last one uses accessor.
  identifier = std::make_unique<Identifier>(OnIdentifierReady);
  referrer = std::make_unique<Referrer>(OnReferrerReady);
  accessor = std::make_unique<Accessor>();
  identifier->initialize();
  referrer->initialize();
}

std::string Tollbeam::CustomUserID() {
  if (!identifier) initialize();
  return identifier->CustomUser();
}

bool Tollbeam::IsReadyToAccess() {
  return identifier && referrer && identifier->IsIdentifierReady() && referrer->IsReferrerReady();
}

void Tollbeam::OnIdentifierReady() {
  if (IsReadyToAccess()) OnAccessReady();
}

void Tollbeam::OnReferrerReady() {
  if (IsReadyToAccess()) OnAccessReady();
}

void Tollbeam::OnAccessReady() { accessor->Access(); }

void Tollbeam::Shutdown() {
  accessor.reset();
  referrer.reset();
  identifier.reset();
}

}  // namespace publisher
