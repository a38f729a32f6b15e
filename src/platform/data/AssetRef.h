// A field that names an asset by resource path ("Prefabs/Police", "Stage/Stage Setting").
// The asset is loaded on first use through the running engine's resource cache.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

#include <string>

namespace engine {

class AssetRefBase {
 public:
  AssetRefBase() = default;
  explicit AssetRefBase(std::string path) : path_(std::move(path)) {}
  virtual ~AssetRefBase() = default;

  const std::string& Path() const { return path_; }
  void SetPath(std::string path) {
    path_ = std::move(path);
    cached_.Reset();
  }
  bool IsSet() const { return !path_.empty(); }
  virtual const TypeInfo& AssetType() const = 0;

 protected:
  // The loaded asset, or none when the path is empty or the asset cannot be loaded.
  Object* Resolve() const;

 private:
  std::string path_;
  mutable ObjectRef cached_;
};

template <class T>
class Asset : public AssetRefBase {
 public:
  using AssetRefBase::AssetRefBase;
  T* Get() const { return static_cast<T*>(Resolve()); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  const TypeInfo& AssetType() const override { return T::StaticType(); }
};

}  // namespace engine
