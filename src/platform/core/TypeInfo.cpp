// The registry of types by name.
#include "platform/core/TypeInfo.h"

#include "platform/core/Assert.h"

#include <map>

namespace engine {

namespace {
// Types enter one map by name as registrars run, and lookups by name read it later. The map is a
// local static, built on the first call, so registrars in different source files can run in any
// order.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

void TypeInfo::AddMethod(std::string name, std::function<void(Object&, Object*)> call) const {
  methods_.push_back({std::move(name), std::move(call)});
}

TypeInfo::TypeInfo(const char* name, const TypeInfo* base, Factory factory)
    : name_(name), base_(base), factory_(factory) {
  if (base_) {
    depth_ = base_->depth_ + 1;
    SS_ASSERT(depth_ < kMaxDepth, "type hierarchy too deep");
    // Copying the base's chain puts each ancestor at its own depth: for A, then B, then C, C holds
    // A, B, C at 0, 1, 2, which IsA reads by index.
    for (size_t i = 0; i < depth_; ++i) chain_[i] = base_->chain_[i];
  }
  chain_[depth_] = this;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (const MethodInfo& m : t->methods_) {
      // The nearest type wins, so a derived type's method hides a base's of the same name.
      if (m.name == name) return &m;
    }
  }
  return nullptr;
}

void TypeRegistry::Register(const TypeInfo& type) {
  auto [it, inserted] = Types().emplace(type.Name(), &type);
  SS_ASSERT(inserted || it->second == &type, "two types share one name");
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

}  // namespace engine
