// A good: its kind table, prices, stack rotation and straight position.
#include "game/runner/Stuff.h"

#include "game/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/MeshFilter.h"

#include <array>

namespace game {

// Finds a good's row in its own table by stuffType and takes price, look and hand placement from
// it. ChangeType copies the row onto the good, while ApplyTransformData writes the transform back
// into the row. Stacking does not use the table: positions come from the measured size and the
// good below, which StuffRoot sets beforehand, and rotations from fixed angles per kind.
SS_DEFINE_TYPE(Stuff);

void Stuff::StuffData::Fields(engine::FieldVisitor& v) {
  v("Type", Type);
  v("Model", Model);
  v("Material", Material);
  v("Icon", Icon);
  v("Price", Price);
  v("Position", Position);
  v("Rotation", Rotation);
}

void Stuff::Fields(engine::FieldVisitor& v) {
  v("stuffType", stuffType);
  v("price", price);
  v("meshRenderer", meshRenderer);
  v("stuffDatas", stuffDatas);
}

// Without a game manager the ratio is 1, so the base price comes back unchanged.
float Stuff::GetStagePrice() const {
  float ratio = GameManager::Instance ? GameManager::Instance->GetStageIncomeRatio() : 1.0f;
  return price * ratio;
}

const Stuff::StuffData* Stuff::Data() const {
  for (const StuffData& row : stuffDatas) {
    if (row.Type == stuffType) return &row;
  }
  return nullptr;
}

// The cast is sound because this method is not const, so the rows it reaches are not const either.
Stuff::StuffData* Stuff::MutableData() { return const_cast<StuffData*>(Data()); }

engine::Vec3 Stuff::GetStraitPos() const {
  const Stuff* below = bottomStuff.Get();
  // With nothing below, x and z are zero; StuffRoot adds its stack base to this height.
  if (!below) return {0.0f, 0.5f * size.y, 0.0f};
  return StraitPosOn(*below, below->transform().GetLocalPosition());
}

engine::Vec3 Stuff::StraitPosOn(const Stuff& below, engine::Vec3 belowPosition) const {
  // Positions are centres, so the step is half of each height: a good 2 high at y = 1 carries one
  // 1 high at 1 + 1 + 0.5 = 2.5.
  belowPosition.y += 0.5f * below.size.y + 0.5f * size.y;
  return belowPosition;
}

engine::Vec3 Stuff::StackEulerAngles(StuffType type) {
  switch (type) {
    case StuffType::PHONE: return {20.0f, -205.0f, -10.0f};
    case StuffType::NOTEBOOK: return {-13.0f, -208.0f, -1.0f};
    case StuffType::GOLD: return {180.0f, 90.0f, 210.0f};
    case StuffType::BAG: return {-58.0f, -165.0f, -19.0f};
    case StuffType::POPIT: return {40.0f, 180.0f, 0.0f};
    case StuffType::BASKET: return {0.0f, 0.0f, 0.0f};
  }
  return {};
}

engine::Quat Stuff::StackRotationOf(StuffType type) {
  // Worked out once per kind: the tower asks for every carried good every frame.
  static const std::array<engine::Quat, KINDS> rotations = [] {
    std::array<engine::Quat, KINDS> out;
    for (size_t kind = 0; kind < out.size(); ++kind) {
      out[kind] = engine::Quat::Euler(StackEulerAngles(static_cast<StuffType>(kind)));
    }
    return out;
  }();
  auto kind = static_cast<size_t>(type);
  // A value outside the enum gets a default quaternion instead of reading past the array.
  return kind < rotations.size() ? rotations[kind] : engine::Quat();
}

void Stuff::ChangeType(StuffType type) {
  // Set before the lookup, since Data() searches by stuffType. With no matching row the new kind
  // stays, but price, model and placement keep their old values.
  stuffType = type;
  const StuffData* row = Data();
  if (!row) return;
  if (engine::MeshRenderer* renderer = meshRenderer.Get()) {
    if (engine::MeshFilter* filter = renderer->GetMeshFilter()) filter->SetMeshPath(row->Model.Path());
    if (row->Material.IsSet()) renderer->material.SetPath(row->Material.Path());
  }
  price = row->Price;
  transform().SetLocalPositionAndRotation(row->Position, engine::Quat::Euler(row->Rotation));
}

void Stuff::OnCreate() {
  for (const StuffData& row : stuffDatas) {
    row.Model.Get();
    row.Material.Get();
    row.Icon.Get();
  }
}

void Stuff::OnValidate() {
  if (const StuffData* row = Data()) price = row->Price;
}

void Stuff::ApplyTransformData() {
  StuffData* row = MutableData();
  if (!row) return;
  row->Position = transform().GetLocalPosition();
  row->Rotation = transform().GetLocalEulerAngles();
}

}  // namespace game
