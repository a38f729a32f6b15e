// Audio clips and their ".wav" loader.
#include "platform/audio/AudioClip.h"

#include "platform/audio/detail/WavDecoder.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/WholeFile.h"

#include <memory>
#include <optional>
#include <span>

namespace engine {

SS_DEFINE_TYPE(AudioClip);

namespace {

// Several minutes of CD-quality sound; a bigger file is not one of the game's clips.
constexpr size_t kMaxClipBytes = size_t{64} << 20;

// The clip's name is the last part of its resource path, as the sound table lists it.
std::string NameOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::unique_ptr<Object> LoadWav(const std::string& file, std::string_view path) {
  std::string why;
  std::optional<std::string> read = ReadWholeFile(file, kMaxClipBytes, why);
  if (!read) {
    Log::Error("[Audio] cannot open " + file + ": " + why);
    return nullptr;
  }
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read->data()), read->size());
  DecodedAudio audio;
  std::string error;
  if (!DecodeWav(bytes, audio, error)) {
    Log::Error("[Audio] " + file + ": " + error);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->SetData(NameOf(path), audio.sampleRate, audio.channels, std::move(audio.samples));
  return clip;
}

const LoaderRegistrar wavLoader(AudioClip::StaticType(), ".wav", LoadWav);

}  // namespace

void AudioClip::SetData(std::string name, int sampleRate, int channels, std::vector<float> samples) {
  name_ = std::move(name);
  sampleRate_ = sampleRate;
  channels_ = channels;
  samples_ = std::move(samples);
}

float AudioClip::GetLength() const {
  return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(GetFrameCount()) / sampleRate_) : 0.0f;
}

}  // namespace engine
