// The resource cache and the per-type loaders.
#include "platform/data/Resources.h"

#include "platform/core/Log.h"
#include "platform/core/Running.h"
#include "platform/data/AssetRef.h"
#include "platform/data/JsonFile.h"
#include "platform/data/JsonReadVisitor.h"

#include <cstdlib>
#include <vector>

#ifndef SS_DEFAULT_ASSETS_DIR
#define SS_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

// Loads assets by resource path and owns them until the cache is cleared. Load answers from the
// cache or calls Read, which picks the loader of the type or its nearest base and otherwise reads
// a data asset. Failures are cached like successes, so a broken file is not read again. Callers
// get plain pointers into the cache, and SetRoot and UnloadAll destroy the assets behind them.
struct LoaderEntry {
  const TypeInfo* type;
  std::string extension;
  Resources::Loader loader;
};

std::vector<LoaderEntry>& Loaders() {
  // A function-local static is built on first use, so registrars in other files can add to it
  // during static initialisation, in whatever order they run.
  static std::vector<LoaderEntry> loaders;
  return loaders;
}

// The loader registered for `type` or its nearest base.
const LoaderEntry* FindLoader(const TypeInfo& type) {
  // The type itself is tried against all loaders before its base is, so a loader for a subtype
  // wins over one for the base. Of two loaders for the same type, the one registered first is
  // used.
  for (const TypeInfo* t = &type; t; t = t->Base()) {
    for (const LoaderEntry& entry : Loaders()) {
      if (entry.type == t) return &entry;
    }
  }
  return nullptr;
}

// A data asset: {"type": "StageSetting", fields...}.
std::unique_ptr<Object> ReadDataAsset(const std::string& file, const TypeInfo& wanted) {
  std::optional<JsonDocument> data = ReadJsonDocument(file);
  if (!data) return nullptr;
  DataContext context{file, "", ""};
  std::string typeName = json::TextMember(data->Root(), "type", "");
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type || type->IsAbstract() || !type->IsA(wanted)) {
    context.Error("type", "expected a data asset of type " + std::string(wanted.Name()) + ", found '" + typeName + "'");
    return nullptr;
  }
  std::unique_ptr<Object> asset(type->Create());
  // Set only once the type is known to be good, so that later field errors name it.
  context.component = typeName;
  JsonReadVisitor fields(data->Root(), context, nullptr);
  asset->Fields(fields);
  // "type" was read directly and not through the visitor, so it must be named here or it would be
  // reported as unknown.
  fields.ReportUnknownKeys({"type"});
  return asset;
}

}  // namespace

Object* AssetRefBase::Resolve() const {
  if (path_.empty()) return nullptr;
  // The handle saves the lookup by path. After a failed load it holds nothing, so the next call
  // asks the cache again, which answers from the recorded failure.
  if (Object* cached = cached_.GetObject()) return cached;
  Object* asset = Resources::Current().Load(path_, AssetType());
  cached_.Set(asset);
  return asset;
}

Resources::Resources() {
  const char* fromEnvironment = std::getenv("SNATCH_STREET_ASSETS");
  // A variable that is set but empty counts as not set.
  root_ = fromEnvironment && *fromEnvironment ? fromEnvironment : SS_DEFAULT_ASSETS_DIR;
}

Resources::~Resources() = default;

void Resources::SetRoot(std::string root) {
  root_ = std::move(root);
  // The cache is keyed by path alone, so assets from the old folder would otherwise answer for the
  // new one.
  UnloadAll();
}

std::string Resources::FileOf(std::string_view path, std::string_view extension) const {
  return root_ + "/" + std::string(path) + std::string(extension);
}

Object* Resources::Load(std::string_view path, const TypeInfo& type) {
  auto it = cache_.find(path);
  if (it == cache_.end()) {
    Entry entry;
    entry.asset = Read(path, type);
    entry.failed = entry.asset == nullptr;
    // Added only after Read has returned, so loads made while reading cannot invalidate the
    // iterator used below.
    it = cache_.emplace(std::string(path), std::move(entry)).first;
  }
  Object* asset = it->second.asset.get();
  // The type asked for first decides how the file is read. A later call may want another type for
  // the same path, so the check is made on cached assets as well.
  if (asset && !asset->GetType().IsA(type)) {
    Log::Error("[Data] '" + std::string(path) + "' is a " + asset->GetType().Name() + ", not a " + type.Name());
    return nullptr;
  }
  return asset;
}

std::unique_ptr<Object> Resources::Read(std::string_view path, const TypeInfo& type) const {
  // A plain text search, so a harmless name such as "a..b" is refused too.
  if (path.find("..") != std::string_view::npos) {
    Log::Error("[Data] '" + std::string(path) + "': resource paths may not leave the assets folder");
    return nullptr;
  }
  if (const LoaderEntry* entry = FindLoader(type)) return entry->loader(FileOf(path, entry->extension), path);
  return ReadDataAsset(FileOf(path, ".json"), type);
}

void Resources::UnloadAll() { cache_.clear(); }

void Resources::FindLoaded(const TypeInfo& type, std::vector<Object*>& out) const {
  for (const auto& [path, entry] : cache_) {
    if (entry.asset && entry.asset->GetType().IsA(type)) out.push_back(entry.asset.get());
  }
}

Resources& Resources::Current() { return Running<Resources>::Get(); }

void Resources::RegisterLoader(const TypeInfo& type, std::string extension, Loader loader) {
  Loaders().push_back({&type, std::move(extension), std::move(loader)});
}

}  // namespace engine
