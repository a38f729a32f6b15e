// A component with one field of every kind the data layer reads and writes, for the data tests.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Prefab.h"

#include <array>
#include <string>
#include <vector>

namespace testing_support {

// Gives the data tests a component whose members mix plain values, engine types, references and
// containers. The visitor walks the component's Fields, and each SampleRow lists its own members
// the same way.
enum class SampleKind { PHONE, NOTEBOOK, GOLD };
SS_ENUM(SampleKind, PHONE, NOTEBOOK, GOLD);

struct SampleRow {
  SampleKind kind = SampleKind::PHONE;
  int price = 0;
  engine::Ref<engine::GameObject> owner;
  void Fields(engine::FieldVisitor& v) {
    v("kind", kind);
    v("price", price);
    v("owner", owner);
  }
};

class FieldSample : public engine::Component {
  SS_OBJECT(FieldSample, engine::Component)

 public:
  bool flag = false;
  int count = 0;
  // Starts nonzero, so a load that skips the field can be told from one that stored 0.
  float speed = 1.5f;
  std::string label;
  engine::Vec3 offset;
  engine::Quat turn;
  engine::Color tint = engine::Color::White();
  engine::Bounds box;
  SampleKind kind = SampleKind::PHONE;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> hand;
  engine::Ref<FieldSample> partner;
  engine::Asset<engine::Prefab> spawn;
  std::vector<SampleRow> rows;
  // Three different defaults make a swapped or skipped element visible.
  std::array<float, 3> ratios{1, 2, 3};

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace testing_support
