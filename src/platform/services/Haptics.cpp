// Haptic requests: counted per engine, passed to the backend's device.
#include "platform/services/Haptics.h"

#include "platform/core/Systems.h"

namespace engine {

namespace {
// Counts haptic requests in the current engine's Haptics system and passes them to one device
// shared by the whole process. Play counts before it looks for a device, so the counts are the
// same with or without one.
Haptics::Device& CurrentDevice() {
  static Haptics::Device device;
  return device;
}
}  // namespace

void Haptics::Play(HapticType type) {
  size_t index = static_cast<size_t>(type);
  // A value outside the enum would index past the counts; it is neither counted nor played.
  if (index >= kTypeCount) return;
  ++Systems::Current().Get<Haptics>().counts_[index];
  if (CurrentDevice()) CurrentDevice()(type);
}

int Haptics::Count(HapticType type) {
  size_t index = static_cast<size_t>(type);
  return index < kTypeCount ? Systems::Current().Get<Haptics>().counts_[index] : 0;
}

int Haptics::TotalCount() {
  int total = 0;
  for (int count : Systems::Current().Get<Haptics>().counts_) total += count;
  return total;
}

void Haptics::Prepare() { Systems::Current().Get<Haptics>(); }

void Haptics::SetDevice(Device device) { CurrentDevice() = std::move(device); }

}  // namespace engine
