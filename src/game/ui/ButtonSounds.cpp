// The canvas buttons' tap sound.
#include "game/ui/ButtonSounds.h"

#include "game/services/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/ui/Button.h"

#include <vector>

namespace game {

SS_DEFINE_TYPE(ButtonSounds);

// The listener captures nothing and so does not lean on this component later; buttons added below
// the canvas after this call stay silent.
void ButtonSounds::OnStart() {
  std::vector<engine::Button*> buttons;
  gameObject().GetComponentsInChildren(buttons, true);
  for (engine::Button* button : buttons) button->onClick.AddListener([] { SoundManager::Play(TAP, TAP_VOLUME); });
}

}  // namespace game
