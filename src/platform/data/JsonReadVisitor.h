// Reads declared fields from a JSON object. Fields missing from the file keep their defaults;
// fields of the wrong shape, unknown enumeration names and unknown keys are reported with
// the file, object and component, and keep their defaults. References are collected and
// resolved once the whole tree they point into has been built.
#pragma once

#include "platform/data/DataContext.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/JsonValues.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A reference read from a file, waiting for its tree; with where it was read, for a report.
struct PendingRef {
  ObjectRef* ref;
  std::string path;
  const TypeInfo* type;
  std::string objectPath;
  std::string component;
  std::string field;
};

// Resolves "a/b" (an object below `root`, "" for root itself) and "a/b#n" (its n-th
// component) as a `type`; none when there is no such target.
Object* ResolveTemplatePath(GameObject& root, const std::string& path, const TypeInfo& type);

class JsonReadVisitor final : public FieldVisitor {
 public:
  // `pending` receives the references; none means references are not allowed here.
  JsonReadVisitor(JsonView object, const DataContext& context, std::vector<PendingRef>* pending);

  // A member of the object, counted as known (as a declared field is); none when absent.
  std::optional<JsonView> Member(std::string_view name) { return Find(name); }
  // A member of the object without counting it as known.
  std::optional<JsonView> Peek(std::string_view name) const;

  // Reports every key of the object that no field declared (besides `ignored` ones).
  void ReportUnknownKeys(std::initializer_list<const char*> ignored = {}) const;

  void Value(std::string_view name, bool& v) override { Plain(name, v); }
  void Value(std::string_view name, int& v) override { Plain(name, v); }
  void Value(std::string_view name, float& v) override { Plain(name, v); }
  void Value(std::string_view name, std::string& v) override { Plain(name, v); }
  void Value(std::string_view name, Vec2& v) override { Plain(name, v); }
  void Value(std::string_view name, Vec3& v) override { Plain(name, v); }
  void Value(std::string_view name, Quat& v) override { Plain(name, v); }
  void Value(std::string_view name, Color& v) override { Plain(name, v); }
  void Value(std::string_view name, Bounds& v) override { Plain(name, v); }
  void Enum(std::string_view name, int& value, const EnumInfo& info) override;
  void Reference(std::string_view name, ObjectRef& ref, const TypeInfo& type) override;
  void Asset(std::string_view name, AssetRefBase& asset) override;
  void List(std::string_view name, ListAccess& list) override;
  void Record(std::string_view name, RecordAccess& record) override;

 private:
  // The JSON of a field (the object itself for an unnamed one), or none when absent.
  std::optional<JsonView> Find(std::string_view name);
  struct Entry;
  // The entry of `name` in `self`'s object, const or not.
  template <class Self>
  static auto* Lookup(Self& self, std::string_view name);
  void AddMember(std::string_view name, JsonView value);
  std::string FieldName(std::string_view name) const;
  // The fields of a list's element (`element` its place) or of a record, read within `parent`.
  JsonReadVisitor(JsonView object, const JsonReadVisitor& parent, std::string_view field, size_t element);
  std::string Prefix() const;

  template <class T>
  void Plain(std::string_view name, T& v) {
    std::optional<JsonView> j = Find(name);
    if (j && !json::FromJson(*j, v)) {
      context_.Error(FieldName(name), std::string("expected ") + json::ShapeName(&v) + ", found " + json::Excerpt(*j));
    }
  }

  JsonView object_;
  const DataContext& context_;
  std::vector<PendingRef>* pending_;
  // Where nested fields sit in their parent's, so that errors name the whole field ("list[2]",
  // "record."); the name is made only when a message needs it.
  static constexpr size_t kNotAnElement = SIZE_MAX;
  const JsonReadVisitor* parent_ = nullptr;
  std::string_view parentField_;
  size_t element_ = kNotAnElement;
  // The object's members, each marked once a field asks for it; the rest are unknown. Most
  // objects fit in the first few without an allocation.
  struct Entry {
    std::string_view name;
    JsonView value;
    bool asked = false;
  };
  static constexpr size_t kFewMembers = 12;
  std::array<Entry, kFewMembers> few_;
  std::vector<Entry> more_;
  size_t count_ = 0;
};

}  // namespace engine
