// Haptic requests: counted per engine, passed to the backend's device.
#include "platform/services/Haptics.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
Haptics::Device& CurrentDevice() {
  static Haptics::Device device;
  return device;
}
}  // namespace

void Haptics::Play(HapticType type) {
  size_t index = static_cast<size_t>(type);
  if (index >= kTypeCount) return;
  ++Engine::Current().System<Haptics>().counts_[index];
  if (CurrentDevice()) CurrentDevice()(type);
}

int Haptics::Count(HapticType type) {
  size_t index = static_cast<size_t>(type);
  return index < kTypeCount ? Engine::Current().System<Haptics>().counts_[index] : 0;
}

int Haptics::TotalCount() {
  int total = 0;
  for (int count : Engine::Current().System<Haptics>().counts_) total += count;
  return total;
}

void Haptics::SetDevice(Device device) { CurrentDevice() = std::move(device); }

}  // namespace engine
