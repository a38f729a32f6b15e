// Reads WAV (RIFF) sound files into float samples: integer PCM of 8, 16, 24 or 32 bits and
// 32-bit float, plain or in the extensible header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  // Interleaved, one sample per channel per frame, in [-1, 1].
  std::vector<float> samples;
};

// False with the reason in `error` when the bytes are not a WAV file this reader knows.
bool DecodeWav(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);

}  // namespace engine
