// Writes declared fields to a JSON object. References are written as template paths from
// `refRoot` ("a/b", or "a/b#n" for the n-th component where the first of its type is not
// meant); a target outside `refRoot`'s tree is written as {"outside": true, "slot", "generation"},
// a marker the template writer drops with a warning.
#pragma once

#include "platform/data/FieldVisitor.h"
#include "platform/data/JsonValues.h"

namespace engine {

class GameObject;

class JsonWriteVisitor final : public FieldVisitor {
 public:
  JsonWriteVisitor(json::Json& out, const GameObject* refRoot) : out_(out), refRoot_(refRoot) {}

  // True when some reference pointed outside the root's tree.
  bool WroteOutsideReference() const { return outside_; }

  void Value(std::string_view name, bool& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, int& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, float& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, std::string& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, Vec2& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, Vec3& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, Quat& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, Color& v) override { Put(name, json::ToJson(v)); }
  void Value(std::string_view name, Bounds& v) override { Put(name, json::ToJson(v)); }
  void Enum(std::string_view name, int& value, const EnumInfo& info) override;
  void Reference(std::string_view name, ObjectRef& ref, const TypeInfo& type) override;
  void Asset(std::string_view name, AssetRefBase& asset) override;
  void List(std::string_view name, ListAccess& list) override;
  void Record(std::string_view name, RecordAccess& record) override;

 private:
  void Put(std::string_view name, json::Json value);

  json::Json& out_;
  const GameObject* refRoot_;
  bool outside_ = false;
};

// The fields of `object` that differ from a freshly made object of its type.
json::Json WriteChangedFields(Object& object, const GameObject* refRoot, bool* outside = nullptr);
// Every field of `object`.
json::Json WriteAllFields(Object& object, const GameObject* refRoot, bool* outside = nullptr);

}  // namespace engine
