// Run-time type information for engine objects: a name for data files, a base for "is a"
// tests without dynamic_cast, a factory for loading by name, and methods that scene data can
// bind to by name (button presses, trigger events).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

struct MethodInfo {
  std::string name;
  // Calls the method on `self`; `arg` is the event's argument (maybe none).
  std::function<void(Object& self, Object* arg)> call;
};

class TypeInfo {
 public:
  using Factory = Object* (*)();

  TypeInfo(const char* name, const TypeInfo* base, Factory factory);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const char* Name() const { return name_; }
  const TypeInfo* Base() const { return base_; }
  bool IsAbstract() const { return factory_ == nullptr; }
  Object* Create() const { return factory_ ? factory_() : nullptr; }

  // Constant time: each type knows its chain of bases by depth.
  bool IsA(const TypeInfo& other) const { return other.depth_ <= depth_ && chain_[other.depth_] == &other; }

  void AddMethod(std::string name, std::function<void(Object&, Object*)> call) const;
  // Looks the method up on this type and then its bases.
  const MethodInfo* FindMethod(std::string_view name) const;

 private:
  static constexpr size_t kMaxDepth = 12;

  const char* name_;
  const TypeInfo* base_;
  Factory factory_;
  size_t depth_ = 0;
  const TypeInfo* chain_[kMaxDepth] = {};
  mutable std::vector<MethodInfo> methods_;
};

// Every concrete type registers itself by name so data files can create it.
class TypeRegistry {
 public:
  static void Register(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view name);
};

struct TypeRegistrar {
  explicit TypeRegistrar(const TypeInfo& type) { TypeRegistry::Register(type); }
};

struct MethodRegistrar {
  MethodRegistrar(const TypeInfo& type, const char* name, std::function<void(Object&, Object*)> call) {
    type.AddMethod(name, std::move(call));
  }
};

}  // namespace engine

// In a class body: declares the type's run-time information. `Base` is its direct base.
#define SS_OBJECT(Type, BaseType)                                             \
 public:                                                                      \
  using Super = BaseType;                                                     \
  static const ::engine::TypeInfo& StaticType();                              \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
                                                                              \
 private:

// In the class's source file: defines and registers a concrete type.
#define SS_DEFINE_TYPE(Type)                                                                \
  const ::engine::TypeInfo& Type::StaticType() {                                            \
    static const ::engine::TypeInfo info(#Type, &Type::Super::StaticType(),                 \
                                         []() -> ::engine::Object* { return new Type(); }); \
    return info;                                                                            \
  }                                                                                         \
  static const ::engine::TypeRegistrar ssTypeRegistrar##Type(Type::StaticType())

// Defines the run-time information of a type that is never created from data.
#define SS_DEFINE_ABSTRACT_TYPE(Type)                                                 \
  const ::engine::TypeInfo& Type::StaticType() {                                      \
    static const ::engine::TypeInfo info(#Type, &Type::Super::StaticType(), nullptr); \
    return info;                                                                      \
  }                                                                                   \
  static const ::engine::TypeRegistrar ssTypeRegistrar##Type(Type::StaticType())

// Makes a parameterless method callable from scene data by its name.
#define SS_BIND_METHOD(Type, Method)                             \
  static const ::engine::MethodRegistrar ssMethod##Type##Method( \
      Type::StaticType(), #Method,                               \
      [](::engine::Object& self, ::engine::Object*) { static_cast<Type&>(self).Method(); })

// Makes a method taking one object of type Arg (maybe none) callable from scene data.
#define SS_BIND_METHOD_ARG(Type, Method, Arg)                                                     \
  static const ::engine::MethodRegistrar ssMethod##Type##Method(                                  \
      Type::StaticType(), #Method, [](::engine::Object& self, ::engine::Object* arg) {            \
        Arg* a = arg && arg->GetType().IsA(Arg::StaticType()) ? static_cast<Arg*>(arg) : nullptr; \
        static_cast<Type&>(self).Method(a);                                                       \
      })
