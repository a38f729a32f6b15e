// The screen canvas's fields, its start-up wiring and the lobby: stage label, money counter,
// upgrade buttons and settings drawer.
#include "game/ui/GameCanvas.h"

#include "game/flow/Callback.h"
#include "game/flow/GameManager.h"
#include "game/services/PublisherLink.h"
#include "game/services/SaveManager.h"
#include "game/ui/CountInto.h"
#include "platform/core/TextFormat.h"
#include "platform/data/FieldVisitor.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "platform/render/ui/EventSystem.h"

#include <algorithm>

namespace game {

SS_DEFINE_TYPE(GameCanvas);
SS_BIND_METHOD(GameCanvas, SettingOpen);
SS_BIND_METHOD(GameCanvas, SettingHapticToggle);
SS_BIND_METHOD(GameCanvas, SettingSoundToggle);

namespace {

constexpr float kAlertRise = 60.0f;

void Haptic() {
  if (SaveManager::Instance) SaveManager::Instance->Haptic(engine::HapticType::LIGHT_IMPACT);
}

// An endless breathing of `target`'s scale to `scale` and back.
void Pulse(engine::Transform& target, float scale, float duration) {
  // One loop is one way only, so a duration of 0.5 makes a full breath of one second.
  engine::Tweens::Scale(target, scale, duration)
      .SetEase(engine::Ease::IN_OUT_SINE)
      .SetLoops(engine::kEndlessLoops, engine::LoopType::YOYO);
}

}  // namespace

// Only the designer's fields are visited; members the header marks as code, such as lastMoney and
// the tweens, stay out.
void GameCanvas::Fields(engine::FieldVisitor& v) {
  v("lobbyUpgradeRoot", lobbyUpgradeRoot);
  v("lobbyMoneyUpgrade", lobbyMoneyUpgrade);
  v("lobbySpeedUpgrade", lobbySpeedUpgrade);
  v("lobbyStageText", lobbyStageText);
  v("moneyText", moneyText);
  v("gameStarImageRoot", gameStarImageRoot);
  v("gameStarImage", gameStarImage);
  v("gameValueObject", gameValueObject);
  v("gameValueText", gameValueText);
  v("settingAnim", settingAnim);
  v("endingStarImage", endingStarImage);
  v("endingNextButton", endingNextButton);
  v("endingStarBack", endingStarBack);
  v("endingOtherRoot", endingOtherRoot);
  v("endingOtherPushRoot", endingOtherPushRoot);
  v("endingRankingOtherList", endingRankingOtherList);
  v("endingRankingPlayer", endingRankingPlayer);
  v("endingTitleText", endingTitleText);
  v("endingIncomeText", endingIncomeText);
  v("retryButton", retryButton);
  v("wastedImage", wastedImage);
  v("moneyScreen", moneyScreen);
  v("lobbyScreen", lobbyScreen);
  v("wastedScreen", wastedScreen);
  v("gameScreen", gameScreen);
  v("endingScreen", endingScreen);
}

void GameCanvas::OnCreate() {
  // One sequence slot per star. AnimateEndingStar checks its index against the images alone and
  // then writes the same slot, so the two lists must keep equal lengths.
  gameStarImageSeq.assign(gameStarImage.size(), engine::Sequence());
  endingStarImageSeq.assign(endingStarImage.size(), engine::Sequence());
}

void GameCanvas::OnStart() {
  if (Callback* bus = Callback::Instance) {
    engine::GameObject* owner = &gameObject();
    bus->SetListener(
        CallbackType::ON_CHANGE_CRIMESTAR, [this] { OnChangeCrimeStar(false); }, owner);
    // Draws the star row once right away, because the listener above only runs on later changes.
    OnChangeCrimeStar(true);
    bus->SetListener(
        CallbackType::ON_CHANGE_GAMESTATE, [this] { OnChangeGameState(); }, owner);
    bus->SetListener(
        CallbackType::ON_CHANGE_MONEY, [this] { UpdateMoney(true); }, owner);
    bus->SetListener(
        CallbackType::ON_CHANGE_UPGRADE_LEVEL, [this] { UpdateUpgradeButton(); }, owner);
    bus->SetListener(
        CallbackType::ON_CHANGE_STUFF, [this] { OnChangeStuff(true); }, owner);
  }
  StartPulses();
  LobbyUpgrade(lobbyMoneyUpgrade);
  LobbyUpgrade(lobbySpeedUpgrade);
  MakeSpareRankingRows();
  KeepRoomForSparkles();
}

// Each star that pops sparkles under its pill's root; a sparkle outlives the pop, so the
// stars of two pops in a row may sparkle at once.
void GameCanvas::KeepRoomForSparkles() {
  auto keepRoom = [](engine::Transform* root, size_t stars) {
    // Room is added on top of the children already there: a root with 7 children and 5 stars
    // reserves 17.
    if (root) root->gameObject().ReserveChildren(root->gameObject().Children().size() + 2 * stars);
  };
  keepRoom(gameStarImageRoot ? &gameStarImageRoot->transform() : nullptr, gameStarImage.size());
  // The first star's parent stands for the whole row, so the ending stars are expected to share
  // one parent.
  const engine::Image* endingStar = endingStarImage.empty() ? nullptr : endingStarImage.front().Get();
  keepRoom(endingStar ? endingStar->transform().GetParent() : nullptr, endingStarImage.size());
}

void GameCanvas::StartPulses() {
  if (engine::Button* retry = retryButton.Get()) Pulse(retry->transform(), 1.1f, 0.5f);
  if (engine::Button* next = endingNextButton.Get()) Pulse(next->transform(), 1.1f, 0.5f);
  if (engine::Image* glow = endingStarBack.Get()) {
    Pulse(glow->transform(), 1.5f, 1.0f);
    // A full turn ends at the angle it began with, so the restart shows no jump, and the linear
    // ease keeps a steady 90 degrees a second across loops.
    engine::Tweens::LocalRotate(glow->transform(), {0.0f, 0.0f, 360.0f}, 4.0f, engine::RotateMode::FAST_BEYOND_360)
        .SetEase(engine::Ease::LINEAR)
        .SetLoops(engine::kEndlessLoops, engine::LoopType::RESTART);
  }
}

void GameCanvas::LobbyUpgrade(LobbyUpgradeButton& upgrade) {
  if (engine::Button* button = upgrade.Button.Get()) {
    // The lambda keeps a reference to `upgrade`, so callers must pass something that lives as long
    // as the canvas, as its two member upgrades do.
    button->onClick.AddListener([this, &upgrade] { OnClickUpgradeButton(upgrade); });
  }
  engine::Image* alert = upgrade.AlertImage.Get();
  if (!alert) return;
  engine::Transform& t = alert->transform();
  // The rest position is read once, before the hop moves anything, and each loop returns to it.
  const engine::Vec3 rest = t.GetLocalPosition();
  // One round takes 0.8 seconds: 0.3 up while growing, 0.3 down while shrinking, then a 0.2 pause.
  // It ends at rest with scale 1, so restarting does not jump.
  engine::Sequence::Create()
      .Append(engine::Tweens::LocalMove(t, rest + engine::Vec3{0.0f, kAlertRise, 0.0f}, 0.3f)
                  .SetEase(engine::Ease::OUT_CIRC))
      .Join(engine::Tweens::Scale(t, 1.1f, 0.3f).SetEase(engine::Ease::OUT_CIRC))
      .Append(engine::Tweens::LocalMove(t, rest, 0.3f).SetEase(engine::Ease::OUT_CIRC))
      .Join(engine::Tweens::Scale(t, 1.0f, 0.3f).SetEase(engine::Ease::OUT_CIRC))
      .AppendInterval(0.2f)
      .SetLoops(engine::kEndlessLoops, engine::LoopType::RESTART);
}

// In the lobby a tap beside the interface, or Space, starts the run. On the ending screen
// the ranking rows fade out beyond the few places around the player.
void GameCanvas::OnUpdate() {
  // This must come before the state check, which returns early outside the lobby. The fade depends
  // on where the rows are, so it is worked out again every frame while the list scrolls.
  if (endingScreen && endingScreen->GetActiveSelf()) FadeRankingRows();
  GameManager* manager = GameManager::Instance;
  if (!manager || manager->GetState() != GameState::LOBBY) return;
  // The raycast runs only on a frame with a press; a press that hits the interface is left to the
  // buttons. Space skips this test.
  bool tap =
      engine::Input::GetPointerDown() && !engine::EventSystem::Current().Raycast(engine::Input::GetPointerPosition());
  if (tap || engine::Input::GetKeyDown(engine::KeyCode::SPACE)) manager->GameStart();
}

void GameCanvas::UpdateLobby() {
  const int stage = GameManager::Instance ? GameManager::Instance->GetCurrentStage() : 1;
  // Upgrades appear from stage 2 on; without a game manager the stage counts as 1 and they stay
  // hidden.
  if (engine::GameObject* root = lobbyUpgradeRoot.Get()) root->SetActive(stage > 1);
  if (engine::Text* label = lobbyStageText.Get()) engine::FormatInto(label->text, "{0} Stage", {stage});
  Refresh(lobbyMoneyUpgrade);
  Refresh(lobbySpeedUpgrade);
  UpdateMoney(false);
}

void GameCanvas::UpdateMoney(bool anim) {
  // The running count is stopped first, or it would go on writing old values over the new ones.
  moneyTween.Kill();
  const int from = lastMoney;
  // The cap affects the display only: a balance of 120000 shows as 99999, while Refresh compares
  // costs with the full amount.
  const int to = std::min(MONEY_SHOWN_MAX, SaveManager::Instance ? SaveManager::Instance->GetMoney() : 0);
  // Stored even when there is no counter or no animation, so the next count starts from the latest
  // total. It is the last target, not the number on screen: if a count from 100 to 150 is cut
  // short by 180, the next one runs from 150.
  lastMoney = to;
  engine::Text* counter = moneyText.Get();
  if (!counter) return;
  if (!anim) {
    engine::FormatInto(counter->text, "{0}", {to});
    return;
  }
  moneyTween = CountInto(*counter, from, to, 0.3f, "{0}");
}

void GameCanvas::UpdateUpgradeButton() {
  Refresh(lobbyMoneyUpgrade);
  Refresh(lobbySpeedUpgrade);
}

void GameCanvas::Refresh(LobbyUpgradeButton& upgrade) {
  const SaveManager* save = SaveManager::Instance;
  if (!save) return;
  const int cost = save->GetUpgradeCost(upgrade.Type);
  const bool affordable = save->GetMoney() >= cost;
  const bool video = save->IsRVUpgrade(upgrade.Type);
  // Index 1 is the look of a usable button, 0 of one the player can't pay for. Text colours,
  // button sprites and cost sprites are all indexed by it, so each needs two entries.
  const size_t look = affordable || video ? 1 : 0;

  // The alert follows the money alone; an upgrade offered for a video but too dear shows the
  // usable look without it.
  if (engine::Image* alert = upgrade.AlertImage.Get()) alert->gameObject().SetActive(affordable);
  engine::GameObject* tag = upgrade.Cost.Get();
  // The lookup goes by child name, so renaming "Text" or "Image" under the cost tag silently stops
  // its updates.
  engine::GameObject* number = tag ? tag->FindChild("Text") : nullptr;
  engine::GameObject* icon = tag ? tag->FindChild("Image") : nullptr;
  if (engine::Text* costText = number ? number->GetComponent<engine::Text>() : nullptr) {
    engine::FormatInto(costText->text, "{0}", {cost});
    costText->color = upgrade.TextColor[look];
  }
  if (engine::Text* level = upgrade.LevelText.Get()) {
    // Saved levels count from 0, so a stored 0 reads "Level 1".
    engine::FormatInto(level->text, "Level {0}", {save->GetUpgradeLevel(upgrade.Type) + 1});
    level->color = upgrade.TextColor[look];
  }
  // The price tag and the video badge take turns: one shows exactly when the other hides.
  if (tag) tag->SetActive(!video);
  if (engine::GameObject* badge = upgrade.RV.Get()) badge->SetActive(video);
  if (engine::Button* button = upgrade.Button.Get()) {
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = upgrade.ButtonSprite[look];
  }
  if (engine::Image* iconImage = icon ? icon->GetComponent<engine::Image>() : nullptr) {
    iconImage->sprite = upgrade.CostSprite[look];
  }
}

void GameCanvas::OnClickUpgradeButton(LobbyUpgradeButton& upgrade) {
  if (engine::Button* button = upgrade.Button.Get()) {
    upgrade.ClickTween.Kill();
    engine::Transform& t = button->transform();
    // A punch stopped halfway can leave the button off its normal size; resetting to one keeps
    // quick taps from building on that.
    t.SetLocalScale(engine::Vec3::One());
    upgrade.ClickTween = engine::Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.4f, 7, 1.0f);
  }
  // The tick comes before the checks, so a tap on an upgrade that is too dear is still felt.
  Haptic();
  SaveManager* save = SaveManager::Instance;
  if (!save) return;
  const UpgradeType type = upgrade.Type;
  // The video offer is tested before the price, so that path takes no money even when the player
  // could pay.
  if (save->IsRVUpgrade(type)) {
    // The callback holds a copy of the type and looks the save manager up again when it runs, so
    // it relies on neither the canvas nor the pointer checked above.
    PublisherLink::Get().ShowRewardedVideo([type] {
      if (SaveManager::Instance) SaveManager::Instance->AddUpgradeLevel(type, 1, true);
    });
    return;
  }
  // The cost is read once, before the level rises, so the amount checked is the amount taken. A
  // balance equal to the cost is enough: 100 against 100 leaves 0.
  const int cost = save->GetUpgradeCost(type);
  if (save->GetMoney() < cost) return;
  save->AddMoney(-cost);
  save->AddUpgradeLevel(type, 1, false);
}

void GameCanvas::SettingOpen() {
  // The clip is picked from the state before the flip. The flag flips even without a drawer, and
  // must start out matching the drawer's pose in the scene.
  if (engine::Animation* drawer = settingAnim.Get()) drawer->Play(settingOpen ? "Setting Close" : "Setting Open");
  settingOpen = !settingOpen;
  Haptic();
}

void GameCanvas::SettingHapticToggle() {
  // The setting flips before the tick is requested, so the tick is asked for under the new
  // setting.
  if (SaveManager* save = SaveManager::Instance) save->SetHaptics(!save->GetHaptics());
  Haptic();
}

void GameCanvas::SettingSoundToggle() {
  if (SaveManager* save = SaveManager::Instance) save->SetSounds(!save->GetSounds());
  Haptic();
}

}  // namespace game
