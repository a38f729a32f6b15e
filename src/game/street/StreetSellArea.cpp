// The sell area's queries and level tools.
#include "game/street/StreetSellArea.h"

#include "game/services/Util.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/Guides.h"

#include <cmath>

namespace game {

SS_DEFINE_TYPE(StreetSellArea);
SS_BIND_METHOD(StreetSellArea, OnValidate);
SS_BIND_METHOD(StreetSellArea, OnDrawGizmos);
SS_BIND_METHOD(StreetSellArea, AutoBoundsSize);
SS_BIND_METHOD(StreetSellArea, WriteModelTransform);
SS_BIND_METHOD(StreetSellArea, ApplyModelTransform);

void StreetSellArea::Fields(engine::FieldVisitor& v) {
  StreetObject::Fields(v);
  v("boxCol", boxCol);
  v("dir", dir);
  v("sellRatio", sellRatio);
  v("signText", signText);
  v("sellStackTransform", sellStackTransform);
  v("policeBounds", policeBounds);
  v("modelPosLeft", modelPosLeft);
  v("modelRotLeft", modelRotLeft);
  v("modelPosRight", modelPosRight);
  v("modelRotRight", modelRotRight);
}

engine::Transform* StreetSellArea::GetNearestSellStackPosition(engine::Vec3 position) const {
  engine::Transform* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& ref : sellStackTransform) {
    engine::Transform* point = ref.Get();
    if (!point) continue;
    float distance = engine::Distance(point->GetPosition(), position);
    if (!best || distance < bestDistance) {
      best = point;
      bestDistance = distance;
    }
  }
  return best;
}

void StreetSellArea::OnValidate() {
  std::string label = engine::Format("Sell X{0:F0}", sellRatio);
  for (const auto& ref : signText) {
    if (engine::Text* text = ref.Get()) text->text = label;
  }
}

// The guides also draw in the playing game; the bounds are recomputed only while editing.
void StreetSellArea::OnDrawGizmos() {
  if (Util::IsEditing()) AutoBoundsSize();
  engine::Guides::DrawWireBox(policeBounds.center, policeBounds.size, engine::Color::Blue());
}

// The police box is twice as wide as the trigger volume and reaches that much further towards
// the street, and 2.2 times as deep, reaching well back towards where the runner comes from.
void StreetSellArea::AutoBoundsSize() {
  if (!boxCol) return;
  engine::Bounds volume = boxCol->GetBounds();
  engine::Vec3 s = volume.size;
  engine::Quat r = transform().GetRotation();
  engine::Quat inverse = engine::Inverse(r);
  engine::Vec3 size{2.0f * s.x, s.y, 2.2f * s.z};
  engine::Vec3 a = inverse * size;
  engine::Vec3 b = inverse * s;
  engine::Vec3 side = r * engine::Vec3::Right() * (0.5f * std::fabs(a.x - b.x));
  engine::Vec3 back = r * engine::Vec3::Back() * (0.4f * b.z);
  engine::Vec3 offset = side + back;
  if (dir == SellAreaDirection::RIGHT) offset = -offset;
  policeBounds = engine::Bounds(volume.center + offset, size);
}

void StreetSellArea::WriteModelTransform() {
  std::vector<engine::Vec3> positions;
  std::vector<engine::Vec3> rotations;
  for (const char* name : MODEL_NAMES) {
    const engine::Transform* model = transform().Find(name);
    positions.push_back(model ? model->GetLocalPosition() : engine::Vec3::Zero());
    rotations.push_back(model ? model->GetLocalEulerAngles() : engine::Vec3::Zero());
  }
  bool left = dir == SellAreaDirection::LEFT;
  (left ? modelPosLeft : modelPosRight) = std::move(positions);
  (left ? modelRotLeft : modelRotRight) = std::move(rotations);
}

// A side whose layout was never written (or holds the wrong count) leaves the models alone.
void StreetSellArea::ApplyModelTransform() {
  bool left = dir == SellAreaDirection::LEFT;
  const std::vector<engine::Vec3>& positions = left ? modelPosLeft : modelPosRight;
  const std::vector<engine::Vec3>& rotations = left ? modelRotLeft : modelRotRight;
  if (positions.size() != MODEL_NAMES.size() || rotations.size() != MODEL_NAMES.size()) return;
  for (size_t i = 0; i < MODEL_NAMES.size(); ++i) {
    engine::Transform* model = transform().Find(MODEL_NAMES[i]);
    if (!model) continue;
    model->SetLocalPosition(positions[i]);
    model->SetLocalEulerAngles(rotations[i]);
  }
}

}  // namespace game
