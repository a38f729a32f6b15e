// Copying a built template tree.
#include "platform/data/TreeCopy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>

namespace engine {

namespace {

// A recorded reference that is set once the copy is there (an empty one stays empty).
bool PointsSomewhere(const TreeCopy::Target& target) { return target.place >= 0 || target.outside.WasSet(); }

// Reads a component's declared values in visiting order.
class FieldRecorder final : public FieldVisitor {
 public:
  // Both references must outlive the recorder. `out` is an element of TreeCopy's growing list, so
  // a recorder is finished before the next element is added.
  FieldRecorder(std::vector<TreeCopy::Value>& out, const std::unordered_map<const Object*, int>& places)
      : out_(out), places_(places) {}

  void Value(std::string_view, bool& v) override { out_.emplace_back(v); }
  void Value(std::string_view, int& v) override { out_.emplace_back(v); }
  void Value(std::string_view, float& v) override { out_.emplace_back(v); }
  void Value(std::string_view, std::string& v) override { out_.emplace_back(v); }
  void Value(std::string_view, Vec2& v) override { out_.emplace_back(v); }
  void Value(std::string_view, Vec3& v) override { out_.emplace_back(v); }
  void Value(std::string_view, Quat& v) override { out_.emplace_back(v); }
  void Value(std::string_view, Color& v) override { out_.emplace_back(v); }
  void Value(std::string_view, Bounds& v) override { out_.emplace_back(v); }
  void Enum(std::string_view, int& value, const EnumInfo&) override { out_.emplace_back(value); }
  // An empty reference is recorded too, as a Target with place -1 and nothing outside, because the
  // filler expects one value for each visit.
  void Reference(std::string_view, ObjectRef& ref, const TypeInfo&) override {
    TreeCopy::Target target;
    if (Object* object = ref.GetObject()) {
      auto it = places_.find(object);
      if (it != places_.end()) {
        target.place = it->second;
      } else {
        // Not in the numbered tree, so the object itself is remembered and the copies will refer
        // to the same one.
        target.outside.Set(object);
      }
    }
    out_.emplace_back(target);
  }
  void Asset(std::string_view, AssetRefBase& asset) override { out_.emplace_back(asset.Path()); }
  // The length goes first so that the filler can size its list before reading on. A list of the
  // ints 4, 5 and 6 becomes four values: 3, 4, 5, 6.
  void List(std::string_view, ListAccess& list) override {
    out_.emplace_back(list.Size());
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
  }
  // A record adds no value of its own; its fields join the same flat sequence.
  void Record(std::string_view, RecordAccess& record) override { record.VisitFields(*this); }

 private:
  std::vector<TreeCopy::Value>& out_;
  const std::unordered_map<const Object*, int>& places_;
};

// Writes recorded values into a fresh component of the same type, in the same order.
class FieldFiller final : public FieldVisitor {
 public:
  // References to set once the whole copy is there.
  using Pending = std::vector<std::pair<ObjectRef*, const TreeCopy::Target*>>;
  FieldFiller(const std::vector<TreeCopy::Value>& values, Pending& pending) : values_(values), pending_(pending) {}

  void Value(std::string_view, bool& v) override { Take(v); }
  void Value(std::string_view, int& v) override { Take(v); }
  void Value(std::string_view, float& v) override { Take(v); }
  void Value(std::string_view, std::string& v) override { Take(v); }
  void Value(std::string_view, Vec2& v) override { Take(v); }
  void Value(std::string_view, Vec3& v) override { Take(v); }
  void Value(std::string_view, Quat& v) override { Take(v); }
  void Value(std::string_view, Color& v) override { Take(v); }
  void Value(std::string_view, Bounds& v) override { Take(v); }
  void Enum(std::string_view, int& value, const EnumInfo&) override { Take(value); }
  // Only notes the reference, since its target may be an object that has not been made yet. The
  // stored pointers lead into the new component and into the recorded values, so both must stay in
  // place until Make has set the references.
  void Reference(std::string_view, ObjectRef& ref, const TypeInfo&) override {
    const TreeCopy::Target* target = Next<TreeCopy::Target>();
    if (target && PointsSomewhere(*target)) pending_.emplace_back(&ref, target);
  }
  void Asset(std::string_view, AssetRefBase& asset) override {
    const std::string* path = Next<std::string>();
    if (path && asset.Path() != *path) asset.SetPath(*path);
  }
  void List(std::string_view, ListAccess& list) override {
    // Stays 0 when the recorded value is missing or is not a length; the list is then emptied, and
    // Next has already marked the fill as broken.
    size_t size = 0;
    Take(size);
    if (!list.Resize(size)) return;
    for (size_t i = 0; i < size; ++i) list.VisitElement(i, *this);
  }
  void Record(std::string_view, RecordAccess& record) override { record.VisitFields(*this); }

  // False when the component visited other fields than the original did.
  bool Complete() const { return !broken_ && next_ == values_.size(); }

 private:
  template <class T>
  const T* Next() {
    // The place advances even when the value is missing or of another type, and broken_ stays set
    // from then on. The caller's field keeps what it had.
    const T* value = next_ < values_.size() ? std::get_if<T>(&values_[next_]) : nullptr;
    ++next_;
    broken_ = broken_ || !value;
    return value;
  }
  template <class T>
  void Take(T& v) {
    if (const T* value = Next<T>()) v = *value;
  }

  const std::vector<TreeCopy::Value>& values_;
  Pending& pending_;
  size_t next_ = 0;
  bool broken_ = false;
};

// Every object and component of the tree numbered in walk order: an object, its components,
// then its children.
void Number(const GameObject& object, std::unordered_map<const Object*, int>& places) {
  // The size before insertion is the next free number. A root with one component besides its
  // Transform gets 0, the Transform 1, the component 2, and the first child 3. MakeObject must
  // fill `made` in this same order.
  places.emplace(&object, static_cast<int>(places.size()));
  for (const auto& c : object.Components()) places.emplace(c.get(), static_cast<int>(places.size()));
  for (const auto& child : object.Children()) Number(*child, places);
}

// Shared by the whole recursion of one copy. `component` runs on across objects, so it picks the
// right entry of `fields` only while MakeObject visits components in the order Record did.
struct CopyState {
  const std::vector<std::vector<TreeCopy::Value>>& fields;
  size_t component = 0;
  std::vector<Object*> made;  // in walk order, as numbered
  FieldFiller::Pending pending;
  bool complete = true;
};

std::unique_ptr<GameObject> MakeObject(const GameObject& original, CopyState& state) {
  auto object = std::make_unique<GameObject>(original.GetName());
  object->SetActive(original.GetActiveSelf());
  object->SetLayer(original.GetLayer());
  object->transform().CopyLocalPlacement(original.transform());
  // The link marks are copied as well, since TemplateWriter relies on them to write a copy as a
  // link with overrides.
  object->SetFromLink(original.IsFromLink());
  object->SetLinkPath(original.GetLinkPath());
  state.made.push_back(object.get());
  // The Transform comes with the new object and is not created below, but it was numbered, so it
  // takes its place here right after its object.
  state.made.push_back(&object->transform());
  object->ReserveComponents(original.Components().size());
  object->ReserveChildren(original.Children().size());
  for (size_t i = 1; i < original.Components().size(); ++i) {
    const Component& source = *original.Components()[i];
    // Create returns a new object of the source's own type, which the unique_ptr owns until
    // AddComponent takes it over.
    std::unique_ptr<Component> component(static_cast<Component*>(source.GetType().Create()));
    component->SetEnabled(source.IsEnabled());
    // The fields are filled before the component is attached. A failed fill does not stop the
    // walk; it clears `complete`, and Make then drops the whole tree.
    FieldFiller filler(state.fields[state.component++], state.pending);
    component->Fields(filler);
    state.complete = state.complete && filler.Complete();
    state.made.push_back(object->AddComponent(std::move(component)));
  }
  for (const auto& child : original.Children()) object->AppendChildOffScene(MakeObject(*child, state));
  return object;
}

}  // namespace

// The tree is recorded first and its ownership taken afterwards. Moving the pointer does not move
// the object, so original_ stays valid for as long as kept_ holds it.
TreeCopy::TreeCopy(std::unique_ptr<GameObject> original) : TreeCopy(*original) { kept_ = std::move(original); }

TreeCopy::TreeCopy(const GameObject& original) : original_(original) {
  std::unordered_map<const Object*, int> places;
  // Numbering is finished before any field is recorded, because a component may refer to an object
  // that comes later in the walk.
  Number(original_, places);
  Record(original_, places);
  places_ = places.size();
  for (const auto& values : fields_) {
    // Counts the references that FieldFiller will put off, using the same test, so that Make can
    // reserve exactly that many.
    references_ += static_cast<size_t>(std::count_if(values.begin(), values.end(), [](const Value& value) {
      const Target* target = std::get_if<Target>(&value);
      return target && PointsSomewhere(*target);
    }));
  }
}

// Defined here, where GameObject is a complete type, as kept_ needs one to delete its object.
TreeCopy::~TreeCopy() = default;

std::unique_ptr<GameObject> TreeCopy::Of(const GameObject& original) { return TreeCopy(original).Copy(); }

std::unique_ptr<GameObject> TreeCopy::Copy() const { return Make("copy of '" + original_.GetName() + "'"); }

// Adds one list per component, even for a component without fields, so that the lists stay in step
// with MakeObject's counter. The Transform at index 0 has none, as its placement is copied
// directly.
void TreeCopy::Record(const GameObject& object, const std::unordered_map<const Object*, int>& places) {
  for (size_t i = 1; i < object.Components().size(); ++i) {
    FieldRecorder recorder(fields_.emplace_back(), places);
    object.Components()[i]->Fields(recorder);
  }
  for (const auto& child : object.Children()) Record(*child, places);
}

// `file` only names the source in the error message. The recorded values are not changed, so one
// TreeCopy can make many copies.
std::unique_ptr<GameObject> TreeCopy::Make(const std::string& file) const {
  CopyState state{fields_, 0, {}, {}, true};
  state.made.reserve(places_);
  state.pending.reserve(references_);
  std::unique_ptr<GameObject> root = MakeObject(original_, state);
  if (!state.complete) {
    Log::Error("[Data] " + file + ": a component's fields changed shape while copying; the object is skipped");
    // The unfinished tree is destroyed with `root`, before any of its references have been set.
    return nullptr;
  }
  // All objects exist by now, so a reference may point forwards, backwards or at its own
  // component. Place 0 is the copy's root, and a target without a place is the outside object of
  // the original.
  for (auto [ref, target] : state.pending) {
    ref->Set(target->place >= 0 ? state.made[static_cast<size_t>(target->place)] : target->outside.GetObject());
  }
  return root;
}

}  // namespace engine
