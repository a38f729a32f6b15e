// libFuzzer entry for the template reader: any bytes are parsed as a template file and built
// into an object tree, from the full parser's tree and from simdjson's document (links resolve
// against the game's assets). Nothing may crash, hang or grow without bound; bad data is only
// reported.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/data/Resources.h"
#include "platform/data/TemplateReader.h"
#include "platform/engine/Engine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reports are the expected outcome; printing them would only slow the search.
  engine::Log::SetConsoleLevel(engine::LogLevel::Exception);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine* game = [] {
    auto* e = new engine::Engine();
    e->GetResources().SetRoot(SS_ASSETS_DIR);
    return e;
  }();
  (void)game;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<nlohmann::json> parsed = engine::ParseJsonText(text, "fuzz.json");
  if (!parsed) return 0;
  std::unique_ptr<engine::GameObject> tree = engine::TemplateReader("fuzz.json").Build(*parsed);
  engine::TemplateReader("fuzz.json").BuildRoots(*parsed);
  // The same read in place from simdjson's document, as the game reads its templates.
  if (std::optional<engine::JsonDocument> document = engine::JsonDocument::ParseStrict(text)) {
    engine::TemplateReader("fuzz.json").Build(document->Root());
  }
  return 0;
}
