// The climb layout.
#include "game/street/ClimbResize.h"

#include "platform/core/MathUtil.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Prefab.h"
#include "platform/engine/Engine.h"

namespace game {

SS_DEFINE_TYPE(ClimbResize);
SS_BIND_METHOD(ClimbResize, MidCreate);
SS_BIND_METHOD(ClimbResize, OnValidate);

void ClimbResize::Fields(engine::FieldVisitor& v) {
  v("length", length);
  v("startRender", startRender);
  v("midRender", midRender);
  v("endRender", endRender);
  v("midDup", midDup);
}

float ClimbResize::MidDepth() const {
  const engine::Transform& mid = midRender->transform();
  return (engine::Inverse(mid.GetRotation()) * midRender->GetBounds().size).z;
}

void ClimbResize::MidCreate() {
  if (!midRender) return;
  // Running the tool again replaces the copies instead of piling up a second set.
  for (const auto& copy : midDup) {
    if (engine::GameObject* old = copy.Get()) engine::DestroyImmediate(old);
  }
  midDup.clear();
  engine::GameObject& mid = midRender->gameObject();
  float d = MidDepth();
  // Every copy is made from the piece alone, before any copy hangs under it, so no copy
  // carries the others along.
  std::vector<engine::GameObject*> copies;
  for (int n = 1; n <= MID_COPY_COUNT; ++n) copies.push_back(engine::Instantiate(mid, nullptr));
  for (int n = 1; n <= MID_COPY_COUNT; ++n) {
    engine::GameObject* copy = copies[static_cast<size_t>(n - 1)];
    // Under the piece, in its own frame: the copies look exactly like it.
    copy->transform().SetParent(&mid.transform(), false);
    copy->transform().SetLocalPositionAndRotation({0.0f, 0.0f, -0.4f * d * static_cast<float>(n)},
                                                  engine::Quat::Identity());
    copy->transform().SetLocalScale(engine::Vec3::One());
    copy->SetActive(false);
    midDup.emplace_back(copy);
  }
}

void ClimbResize::OnValidate() {
  if (!midRender) return;
  float a = 0.4f * MidDepth();
  int c = engine::RoundHalfEven(length);
  // The tenth copy is never shown: the end piece stands where it would be.
  for (int k = 0; k < MID_COPY_COUNT - 1 && k < static_cast<int>(midDup.size()); ++k) {
    if (engine::GameObject* copy = midDup[static_cast<size_t>(k)].Get()) copy->SetActive(k + 1 < c);
  }
  engine::Transform& mid = midRender->transform();
  mid.SetLocalPosition({0.0f, 0.0f, a * static_cast<float>(c)});
  if (endRender) endRender->transform().SetLocalPosition(mid.GetLocalPosition());
}

}  // namespace game
