// The resource cache: assets by resource path under the assets folder ("Stage/3" is
// "<assets>/Stage/3.json"), each loaded once. A missing or broken asset is reported once and
// reads as none from then on. How a type is read from disk is registered per type; types
// without a loader of their own are data assets, JSON files {"type": ..., fields...}.
#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources {
 public:
  // Reads the asset at `file` (the full file name) that was asked for as `path`.
  using Loader = std::function<std::unique_ptr<Object>(const std::string& file, std::string_view path)>;

  Resources();
  ~Resources();

  // The folder that resource paths are relative to.
  void SetRoot(std::string root);
  const std::string& Root() const { return root_; }
  // The file name of a resource path with the given ending (".json", ".wav").
  std::string FileOf(std::string_view path, std::string_view extension) const;

  // The asset at `path` if it is a `type`; none (reported once) otherwise.
  Object* Load(std::string_view path, const TypeInfo& type);
  // Forgets every cached asset (the next load reads the files again).
  void UnloadAll();
  // Every asset already loaded that is a `type`, in no particular order.
  void FindLoaded(const TypeInfo& type, std::vector<Object*>& out) const;

  template <class T>
  static T* Get(std::string_view path) {
    return static_cast<T*>(Current().Load(path, T::StaticType()));
  }
  static Resources& Current();

  // Registers the reader of `type` and its subtypes, for files with this ending.
  static void RegisterLoader(const TypeInfo& type, std::string extension, Loader loader);

 private:
  struct Entry {
    std::unique_ptr<Object> asset;
    bool failed = false;
  };

  std::unique_ptr<Object> Read(std::string_view path, const TypeInfo& type) const;

  std::string root_;
  // Looked up by the caller's view of the path, so a cached asset costs no string copy.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const noexcept { return std::hash<std::string_view>{}(path); }
  };
  std::unordered_map<std::string, Entry, PathHash, std::equal_to<>> cache_;
};

// Registers a loader from a static initialiser.
struct LoaderRegistrar {
  LoaderRegistrar(const TypeInfo& type, std::string extension, Resources::Loader loader) {
    Resources::RegisterLoader(type, std::move(extension), std::move(loader));
  }
};

}  // namespace engine
