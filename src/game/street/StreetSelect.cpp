// The select gate: its signs and glass, the choice and the level tool that lays out the goods.
#include "game/street/StreetSelect.h"

#include "game/dev/RunTrace.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/services/Util.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Guides.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/Text.h"

namespace game {

// Turns an entered pane into one side of the gate and plays that side's reveal, and also builds
// the goods the reveal shows. The goods come first: Generate leaves them inactive in a side's
// Stuffs, and UpdateView then takes the sign's icon from them. Select latches isSelect, finds the
// side that owns the pane and hands it to Reveal. Reveal only starts tweens and returns, so the
// later steps run from their delays and completion callbacks. Missing signs, shards and goods are
// skipped.
SS_DEFINE_TYPE(StreetSelect);
SS_BIND_METHOD_ARG(StreetSelect, Select, StreetSelectObject);
SS_BIND_METHOD(StreetSelect, OnValidate);
SS_BIND_METHOD(StreetSelect, GenerateStuff);
SS_BIND_METHOD(StreetSelect, OnDrawGizmos);

namespace {

constexpr const char* kStuffTemplate = "Prefabs/Stuff";
// The shrink waits 0.25 and takes 0.25, so the sign is gone at 0.5, before its flight of 0.6 has
// run out.
constexpr float kSignFlyTime = 0.6f;
constexpr float kSignShowTime = 0.25f;
constexpr float kSignShrinkTime = 0.25f;
// How far the chosen sign pops out sideways and down, and the height of its hop.
constexpr float kSignOut = 14.0f;
constexpr float kSignDrop = 4.0f;
constexpr float kSignJump = 3.0f;
constexpr float kShatterImpulse = 50.0f;
// Low enough that no piece rises to the camera's height.
constexpr float kShatterLift = 0.2f;
constexpr float kShatterShowTime = 0.25f;
constexpr float kShatterShrinkTime = 0.25f;
// Shared by the reveal and the editing guides, so a change here shows in both.
constexpr float kRevealScale = 1.2f;

void SetChildActive(engine::Transform& sign, const char* name, bool active) {
  if (engine::Transform* child = sign.Find(name)) child->gameObject().SetActive(active);
}

}  // namespace

void StreetSelect::SelectData::Fields(engine::FieldVisitor& v) {
  v("StuffType", StuffType);
  v("Layer", Layer);
  // Recomputed from Layer in UpdateView, so a value that comes in through the visitor doesn't
  // last.
  v("Count", Count);
  v("Hide", Hide);
  v("Particle", Particle);
  v("Object", Object);
  v("Canvas", Canvas);
  v("Frag", Frag);
  v("Stuffs", Stuffs);
}

// isSelect is left out: the choice belongs to the run, not to the level's data.
void StreetSelect::Fields(engine::FieldVisitor& v) {
  v("placeLength", placeLength);
  v("emptyLength", emptyLength);
  v("stuffRoot", stuffRoot);
  v("leftData", leftData);
  v("rightData", rightData);
}

void StreetSelect::OnStart() {
  UpdateView(leftData);
  UpdateView(rightData);
  UpdateMaterial(leftData);
  UpdateMaterial(rightData);
}

// Changes the sign's children but not the side's Hide, which lets Reveal open the sign of a side
// that still counts as hidden.
void StreetSelect::ShowSign(const SelectData& side, bool open) {
  engine::Transform* sign = side.Canvas.Get();
  if (!sign) return;
  SetChildActive(*sign, "Hide", !open);
  SetChildActive(*sign, "Stuff", open);
  SetChildActive(*sign, "Count", open);
}

// The particles and Count are settled before the sign is looked up, so a side without a sign still
// gets them. A Layer of 4 gives a Count of 4 * 3 = 12.
void StreetSelect::UpdateView(SelectData& side) {
  if (engine::GameObject* shown = side.Particle[0].Get()) shown->SetActive(!side.Hide);
  if (engine::GameObject* hidden = side.Particle[1].Get()) hidden->SetActive(side.Hide);
  side.Count = side.Layer * STUFF_LINE;
  ShowSign(side, !side.Hide);
  engine::Transform* sign = side.Canvas.Get();
  if (!sign) return;
  if (engine::Transform* count = sign->Find("Count")) {
    if (auto* text = count->GetComponent<engine::Text>()) text->text = engine::Format("{0}", side.Count);
  }
  if (engine::Transform* icon = sign->Find("Stuff")) {
    if (auto* image = icon->GetComponent<engine::Image>()) {
      // A side's goods are all made with one type, so the first one stands for them all. Without
      // it, or without its data, the icon's path is cleared.
      const Stuff* first = side.Stuffs.empty() ? nullptr : side.Stuffs.front().Get();
      const Stuff::StuffData* data = first ? first->Data() : nullptr;
      image->sprite.SetPath(data ? data->Icon.Path() : std::string());
    }
  }
}

// A hidden side's glass is golden, an open side's blue.
void StreetSelect::UpdateMaterial(const SelectData& side) {
  engine::Color main = side.Hide ? Util::ToColor("#bea64a", 0.85f) : Util::ToColor("#4887a4", 0.85f);
  engine::Color shadow = side.Hide ? Util::ToColor("#c0b0ac", 1.0f) : Util::ToColor("#467b9c", 1.0f);
  for (const auto& ref : side.Frag) {
    const engine::Rigidbody* frag = ref.Get();
    if (!frag) continue;
    auto* render = frag->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    if (!render) continue;
    render->GetMaterial()->SetColor("_MainColor", main);
    render->GetMaterial()->SetColor("_ShadowColor", shadow);
  }
}

// Called with the entered pane as argument. Once isSelect is set, touching the other pane or the
// same one again returns at once, so a second side can't be revealed.
void StreetSelect::Select(StreetSelectObject* area) {
  if (isSelect || !area) return;
  isSelect = true;
  if (SaveManager::Instance) SaveManager::Instance->Haptic(engine::HapticType::WARNING);
  bool left = area == leftData.Object.Get();
  if (!left && area != rightData.Object.Get()) return;
  RunTrace::Write("gate", {{"side", left ? "LEFT" : "RIGHT"}});
  Reveal(left ? leftData : rightData);
}

// Only the sign and the glass need the player; the goods pop up even when there is none.
void StreetSelect::Reveal(SelectData& side) {
  GameManager* game = GameManager::Instance;
  PlayerUnit* player = game ? game->GetPlayerUnit() : nullptr;
  if (engine::Transform* sign = side.Canvas.Get(); sign && player) {
    // The sign pops out to its own side of the street, shows what the side held and shrinks
    // away well before the camera reaches the gate: upwards it would rise into the camera's
    // path, which passes over the beam at about the sign's height.
    engine::Vec3 outward = sign->GetPosition() - transform().GetPosition();
    // Removing the forward part and then the height leaves the pure sideways direction, so no left
    // or right flag is needed. With the gate at the origin facing +z, a sign at (12, 20, 1) gives
    // (12, 0, 0) and the target (26, 16, 1).
    outward -= transform().Forward() * engine::Dot(outward, transform().Forward());
    outward.y = 0.0f;
    engine::Vec3 target =
        sign->GetPosition() + engine::Normalize(outward) * kSignOut + engine::Vec3::Down() * kSignDrop;
    engine::Tweens::Jump(*sign, target, kSignJump, 1, kSignFlyTime);
    // The callback runs after Reveal has returned, so it keeps a Ref and asks for the object again
    // instead of holding a raw pointer.
    engine::Ref<engine::GameObject> shown(&sign->gameObject());
    engine::Tweens::Scale(*sign, engine::Vec3::Zero(), kSignShrinkTime)
        .SetDelay(kSignShowTime)
        .SetEase(engine::Ease::IN_BACK)
        .OnComplete([shown] {
          if (engine::GameObject* gone = shown.Get()) gone->SetActive(false);
        });
    if (CameraManager::Instance) {
      if (engine::VirtualCamera* cam = CameraManager::Instance->GetCurrentVirtualCamera()) {
        engine::Tweens::Rotate(*sign, cam->transform().GetRotation(), kSignFlyTime);
      }
    }
  }
  if (player) {
    engine::Vec3 runner = player->transform().GetPosition();
    engine::Vec3 ahead = player->transform().Forward();
    for (const auto& ref : side.Frag) {
      engine::Rigidbody* frag = ref.Get();
      if (!frag) continue;
      // Out to the sides and a little up, never along with the runner, so the pieces fall
      // behind him; they shrink away before the camera, passing over the gate, reaches them.
      engine::Vec3 offset = frag->transform().GetPosition() - runner;
      // Measured from the runner, so pieces on his right fly right and those on his left fly left.
      // With him facing +z, an offset of (3, 4, 2) becomes (3, 0, 0), and the impulse is (50, 10,
      // 0).
      engine::Vec3 sideways = offset - ahead * engine::Dot(offset, ahead);
      sideways.y = 0.0f;
      engine::Vec3 away = engine::Normalize(sideways) + engine::Vec3::Up() * kShatterLift;
      // Has to come before the push, since a kinematic body doesn't react to forces.
      frag->SetKinematic(false);
      frag->AddForce(away * kShatterImpulse, engine::ForceMode::IMPULSE);
      engine::Ref<engine::GameObject> piece(&frag->gameObject());
      engine::Tweens::Scale(frag->transform(), engine::Vec3::Zero(), kShatterShrinkTime)
          .SetDelay(kShatterShowTime)
          .OnComplete([piece] {
            if (engine::GameObject* gone = piece.Get()) gone->SetActive(false);
          });
    }
  }
  // Swapped at once, while the shrink still waits, so the player has a moment to read what the
  // side held.
  if (side.Hide) ShowSign(side, true);
  for (size_t i = 0; i < side.Stuffs.size(); ++i) {
    Stuff* good = side.Stuffs[i].Get();
    if (!good) continue;
    // Row by row.
    float delay = static_cast<float>(static_cast<int>(i) / STUFF_LINE) * 0.1f;
    engine::Transform& t = good->transform();
    // The good is still at scale zero, so nothing shows until its delay is over. Good 7 is in row
    // 7 / 3 = 2 and waits 0.2.
    good->gameObject().SetActive(true);
    engine::Tweens::Scale(t, kRevealScale, 0.2f).SetEase(engine::Ease::OUT_BACK).SetDelay(delay);
    // Relative and played there and back: 5 up in 0.2, then down in 0.2, so the good ends where it
    // was laid.
    engine::Tweens::LocalMove(t, engine::Vec3::Up() * 5.0f, 0.2f)
        .SetRelative()
        .SetEase(engine::Ease::IN_OUT_SINE)
        .SetLoops(2, engine::LoopType::YOYO)
        .SetDelay(delay);
  }
}

// ---------------------------------------------------------------------------------------------
// Level tools
// ---------------------------------------------------------------------------------------------

void StreetSelect::OnValidate() {
  // Leaves the glass alone; its colours are set in OnStart.
  UpdateView(leftData);
  UpdateView(rightData);
}

// The views come after Generate because the icon is read from the first of the new goods.
void StreetSelect::GenerateStuff() {
  Generate(leftData);
  Generate(rightData);
  UpdateView(leftData);
  UpdateView(rightData);
}

// Three columns at -10, 0 and +10 across the street, rows 10 units apart, 5 units up, along the
// gate's own axes (turned into the goods' root, should the root itself be turned).
engine::Vec3 StreetSelect::GetStuffPosition(int index) const {
  // With emptyLength at 20, index 7 is row 2, column 1: 40 forward, 0 sideways and 5 up.
  int row = index / STUFF_LINE;
  int column = index % STUFF_LINE;
  engine::Vec3 forward = transform().Forward();
  engine::Vec3 right = transform().Right();
  engine::Vec3 offset = forward * emptyLength + forward * (10.0f * static_cast<float>(row)) +
                        right * (10.0f * static_cast<float>(column)) - right * 10.0f + engine::Vec3::Up() * 5.0f;
  const engine::Transform* root = stuffRoot.Get();
  // The root's rotation is applied again to a local position, so it is taken out here to keep the
  // rows along the gate.
  return root ? engine::Inverse(root->GetRotation()) * offset : offset;
}

// Running it again replaces the goods instead of adding to them. Both sides use the same places on
// the street, which works because only the chosen side's goods are ever switched on.
void StreetSelect::Generate(SelectData& side) {
  for (const auto& ref : side.Stuffs) {
    if (Stuff* old = ref.Get()) engine::DestroyImmediate(&old->gameObject());
  }
  side.Stuffs.clear();
  for (int i = 0; i < side.Layer * STUFF_LINE; ++i) {
    engine::GameObject* made = Util::InstantiatePrafab(kStuffTemplate, stuffRoot.Get());
    Stuff* good = made ? made->GetComponent<Stuff>() : nullptr;
    if (!good) continue;
    good->ChangeType(side.StuffType);
    engine::Transform& t = good->transform();
    // Placed by i and not by the list's size, so a good that couldn't be made leaves a gap and the
    // others keep their places.
    t.SetLocalPosition(GetStuffPosition(i));
    t.SetLocalRotation(good->GetStackRotation());
    t.SetLocalScale(engine::Vec3::Zero());
    made->SetActive(false);
    side.Stuffs.emplace_back(good);
  }
}

void StreetSelect::OnDrawGizmos() {
  if (!Util::IsEditing()) return;
  const StreetSelectObject* pane = leftData.Object.Get();
  float height = pane && pane->boxCol ? pane->boxCol->GetBounds().size.y : 0.0f;
  DrawStretch(emptyLength, height);
  // Also measured from the gate, not from the end of the empty stretch. With the defaults, rows at
  // 20, 30, 40, 50 and 60 reach its end; Generate doesn't stop there when Layer is larger.
  DrawStretch(placeLength, height);
  for (const SelectData* side : {&leftData, &rightData}) {
    for (const auto& ref : side->Stuffs) {
      const Stuff* good = ref.Get();
      const engine::MeshRenderer* render = good ? good->GetMeshRenderer() : nullptr;
      if (!render) continue;
      // The waiting goods have scale zero, so the size comes from the local bounds and the reveal
      // scale.
      engine::Guides::DrawWireBox(good->transform().GetPosition(), render->GetLocalBounds().size * kRevealScale,
                                  engine::Color::White());
    }
  }
}

// A box across the street's width, `depth` deep from the gate, turned with the gate.
void StreetSelect::DrawStretch(float depth, float height) const {
  const engine::Transform& t = transform();
  engine::Vec3 center = t.GetPosition() + engine::Vec3::Up() * (height * 0.5f) + t.Forward() * (depth * 0.5f);
  engine::Vec3 half[3] = {t.Right() * (GameManager::STREET_WIDTH * 0.5f), t.Up() * (height * 0.5f),
                          t.Forward() * (depth * 0.5f)};
  // Each bit of i picks a side: 1 right, 2 up, 4 forward. Corner 5 is right, down and forward.
  auto corner = [&](int i) {
    return center + half[0] * ((i & 1) ? 1.0f : -1.0f) + half[1] * ((i & 2) ? 1.0f : -1.0f) +
           half[2] * ((i & 4) ? 1.0f : -1.0f);
  };
  // The twelve edges: pairs of corners that differ along one axis.
  for (int i = 0; i < 8; ++i) {
    for (int axis = 1; axis < 8; axis <<= 1) {
      // Drawn only from the end whose bit is clear, so no edge is drawn twice. Corner 5 gives just
      // the line to corner 7.
      if (!(i & axis)) engine::Guides::DrawLine(corner(i), corner(i | axis), engine::Color::Green());
    }
  }
}

}  // namespace game
