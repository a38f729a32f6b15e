// One declaration of a type's designer-set fields serves loading, saving, editing and error
// messages. A type lists its fields in Fields(FieldVisitor& v) as v("name", field); the visitor
// sorts each field into one of the kinds below by its C++ type:
//   plain values (bool, int, float, string, Vec2, Vec3, Quat as Euler degrees, Color, Bounds),
//   named enumerations (SS_ENUM), references to objects and components of the same template
//   (Ref<T>, written as a path from the template root), assets by resource path (Asset<T>),
//   lists (std::vector, std::array) and records (any struct with its own Fields function).
#pragma once

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/data/AssetRef.h"
#include "platform/data/EnumInfo.h"

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class FieldVisitor;

// Access to a list field of any element type.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual size_t Size() const = 0;
  // Fixed-size lists refuse other sizes.
  virtual bool Resize(size_t size) = 0;
  // Visits element i as an unnamed field.
  virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

// Access to a nested record's fields.
class RecordAccess {
 public:
  virtual ~RecordAccess() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

template <class T>
concept FieldRecord = std::is_class_v<T> && requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // An empty name means "this value itself" (a list element).
  template <class T>
  void operator()(std::string_view name, T& value);

  virtual void Value(std::string_view name, bool& v) = 0;
  virtual void Value(std::string_view name, int& v) = 0;
  virtual void Value(std::string_view name, float& v) = 0;
  virtual void Value(std::string_view name, std::string& v) = 0;
  virtual void Value(std::string_view name, Vec2& v) = 0;
  virtual void Value(std::string_view name, Vec3& v) = 0;
  virtual void Value(std::string_view name, Quat& v) = 0;
  virtual void Value(std::string_view name, Color& v) = 0;
  virtual void Value(std::string_view name, Bounds& v) = 0;
  virtual void Enum(std::string_view name, int& value, const EnumInfo& info) = 0;
  // `type` is GameObject, Transform or a component type; the field holds a target of it.
  virtual void Reference(std::string_view name, ObjectRef& ref, const TypeInfo& type) = 0;
  virtual void Asset(std::string_view name, AssetRefBase& asset) = 0;
  virtual void List(std::string_view name, ListAccess& list) = 0;
  virtual void Record(std::string_view name, RecordAccess& record) = 0;
};

namespace detail {

template <class V>
class VectorAccess final : public ListAccess {
 public:
  explicit VectorAccess(V& v) : v_(v) {}
  size_t Size() const override { return v_.size(); }
  bool Resize(size_t size) override {
    v_.resize(size);
    return true;
  }
  void VisitElement(size_t i, FieldVisitor& visitor) override { visitor("", v_[i]); }

 private:
  V& v_;
};

template <class A>
class ArrayAccess final : public ListAccess {
 public:
  explicit ArrayAccess(A& a) : a_(a) {}
  size_t Size() const override { return a_.size(); }
  bool Resize(size_t size) override { return size == a_.size(); }
  void VisitElement(size_t i, FieldVisitor& visitor) override { visitor("", a_[i]); }

 private:
  A& a_;
};

template <class R>
class RecordAccessOf final : public RecordAccess {
 public:
  explicit RecordAccessOf(R& r) : r_(r) {}
  void VisitFields(FieldVisitor& v) override { r_.Fields(v); }

 private:
  R& r_;
};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
  if constexpr (std::is_enum_v<T>) {
    int raw = static_cast<int>(value);
    Enum(name, raw, EnumInfoOf<T>());
    value = static_cast<T>(raw);
  } else if constexpr (IsRef<T>::value) {
    Reference(name, value, T::Target::StaticType());
  } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
    Asset(name, value);
  } else if constexpr (IsVector<T>::value) {
    detail::VectorAccess<T> access(value);
    List(name, access);
  } else if constexpr (IsStdArray<T>::value) {
    detail::ArrayAccess<T> access(value);
    List(name, access);
  } else if constexpr (FieldRecord<T>) {
    detail::RecordAccessOf<T> access(value);
    Record(name, access);
  } else {
    Value(name, value);
  }
}

}  // namespace engine
