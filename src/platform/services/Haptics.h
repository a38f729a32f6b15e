// Haptic feedback. Game code asks for a kind; the window backend may hand it to a device (a
// gamepad's rumble), and every request is counted per kind so tests can see what was felt.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/data/EnumInfo.h"

#include <array>
#include <functional>

namespace engine {

enum class HapticType { SELECTION, SUCCESS, WARNING, FAILURE, LIGHT_IMPACT, MEDIUM_IMPACT, HEAVY_IMPACT };
SS_ENUM(HapticType, SELECTION, SUCCESS, WARNING, FAILURE, LIGHT_IMPACT, MEDIUM_IMPACT, HEAVY_IMPACT);

class Haptics : public EngineSystem {
 public:
  using Device = std::function<void(HapticType)>;

  // Plays one feedback of this kind. Without a device it is only counted; there is no fall-back
  // to a plain vibration.
  static void Play(HapticType type);
  // How many of this kind the running engine has played.
  static int Count(HapticType type);
  static int TotalCount();
  // Makes the running engine's counts now, so the first play in a frame makes nothing.
  static void Prepare();
  // The backend's device for every engine; an empty function removes it.
  static void SetDevice(Device device);

  FramePhase Phase() const override { return FramePhase::EndOfFrame; }
  void RunPhase() override {}

 private:
  static constexpr size_t kTypeCount = 7;
  std::array<int, kTypeCount> counts_{};
};

}  // namespace engine
