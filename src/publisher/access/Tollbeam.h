// The publisher's daily access library: reports this device to the publisher's server at most
// once per UTC day (the first report ever an "install", later ones an "access") and gives the
// device a stable custom user id. It starts once per run, after the first scene has loaded or at
// the first ask for the user id; the report goes out when both the identifier and the referrer
// are ready.
#pragma once

#include "publisher/access/Accessor.h"
#include "publisher/access/Identifier.h"
#include "publisher/access/Referrer.h"

#include <memory>
#include <string>

namespace publisher {

class Tollbeam {
 public:
  // All none until initialize has run.
  static std::unique_ptr<Identifier> identifier;
  static std::unique_ptr<Referrer> referrer;
  static std::unique_ptr<Accessor> accessor;

  // The engine's start-up hook, once the first scene has loaded.
  static void AfterSceneLoad();
  static void initialize();
  // Starts the library if needed; the custom user id.
  static std::string CustomUserID();
  static bool IsReadyToAccess();

  // Forgets the library (a new engine: tests, or the end of the run).
  static void Shutdown();

 private:
  static void OnIdentifierReady();
  static void OnReferrerReady();
  static void OnAccessReady();
};

}  // namespace publisher
