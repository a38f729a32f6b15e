// A select gate across the street: two glass panes side by side, each with a field of goods of
// one kind behind it and a sign over it showing the kind and the count (or a mystery sign for a
// hidden side). Running through a pane chooses its side, once per gate: the pane shatters, its
// sign flies up towards the camera and that side's goods pop up on the street to be taken as
// loose goods. The other side's goods never appear.
//
// When the gate first becomes active it shows both signs and colours both panes' glass (golden
// for a hidden side, blue for an open one). The goods are made by a level tool and wait
// inactive at scale zero.
#pragma once

#include "game/runner/Stuff.h"
#include "game/runner/StuffType.h"
#include "game/street/StreetSelectObject.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <array>
#include <vector>

namespace game {

class StreetSelect : public engine::Component {
  SS_OBJECT(StreetSelect, engine::Component)

 public:
  static constexpr int STUFF_LINE = 3;

  // One side of the gate.
  struct SelectData {
    game::StuffType StuffType = game::StuffType::PHONE;
    int Layer = 1;
    int Count = 0;
    bool Hide = false;
    // Shown while the side is open (0) or hidden (1).
    std::array<engine::Ref<engine::GameObject>, 2> Particle;
    engine::Ref<StreetSelectObject> Object;
    // The sign, with the children "Hide", "Stuff" (the kind's icon) and "Count".
    engine::Ref<engine::Transform> Canvas;
    std::vector<engine::Ref<engine::Rigidbody>> Frag;
    std::vector<engine::Ref<Stuff>> Stuffs;
    void Fields(engine::FieldVisitor& v);
  };

  StreetSelect() { receivesFrameUpdates_ = false; }

  void Fields(engine::FieldVisitor& v) override;

  bool IsSelect() const { return isSelect; }
  // Chooses the side whose pane is `area`; a gate chooses once.
  void Select(StreetSelectObject* area);

  // Where good `index` of a side lies, from the goods' root: rows of three, 10 units apart,
  // starting `emptyLength` past the gate.
  engine::Vec3 GetStuffPosition(int index) const;

  // Level tools.
  void OnValidate();
  void GenerateStuff();
  // Guides while editing: the empty stretch and the goods' stretch past the gate, and the goods.
  void OnDrawGizmos();

  float placeLength = 60.0f;
  float emptyLength = 20.0f;
  engine::Ref<engine::Transform> stuffRoot;
  SelectData leftData;
  SelectData rightData;

 protected:
  void OnStart() override;

 private:
  static void UpdateView(SelectData& side);
  static void UpdateMaterial(const SelectData& side);
  static void ShowSign(const SelectData& side, bool open);
  void Reveal(SelectData& side);
  void Generate(SelectData& side);
  void DrawStretch(float depth, float height) const;

  bool isSelect = false;
};

}  // namespace game
