// The WAV reader: walks the RIFF chunks, takes the format and the sample data.
#include "platform/audio/detail/WavDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// An extensible chunk only wraps the real code, which ReadFormat puts in its place, so the later
// checks see plain PCM or float.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value byte by byte, low byte first, so it works on any host byte order and at any
// alignment: 0x44 0xAC gives 0xAC44, 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bits = 0;
};

// Each empty result comes with `error` filled in, which DecodeWav relies on when it returns at
// once.
std::optional<Format> ReadFormat(std::span<const uint8_t> chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "the format chunk is too short";
    return std::nullopt;
  }
  // Bytes 8 to 13, the byte rate and block size, are passed over; DecodeWav works out the frame
  // size from the bits and channels.
  Format f{U16(&chunk[0]), U16(&chunk[2]), U32(&chunk[4]), U16(&chunk[14])};
  if (f.code == kFormatExtensible) {
    // The code sits at offset 24 and takes two bytes, hence 26.
    if (chunk.size() < 26) {
      error = "the extensible format chunk is too short";
      return std::nullopt;
    }
    f.code = U16(&chunk[24]);  // the first two bytes of the sub-format GUID
  }
  // DecodeSamples picks its loop by bit depth alone, except at 32, so a depth let through here
  // needs a case there.
  bool known = (f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)) ||
               (f.code == kFormatFloat && f.bits == 32);
  if (!known) {
    error = "unsupported sample format " + std::to_string(f.code) + " with " + std::to_string(f.bits) + " bits";
    return std::nullopt;
  }
  // Zero channels would make the frame size zero, and DecodeWav divides by it.
  if (f.channels == 0 || f.sampleRate == 0) {
    error = "no channels or no sample rate";
    return std::nullopt;
  }
  return f;
}

// 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about 0.992.
float Pcm8(const uint8_t* p) { return (static_cast<float>(p[0]) - 128.0f) / 128.0f; }
float Pcm16(const uint8_t* p) { return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f; }
float Pcm24(const uint8_t* p) {
  // The three bytes go to the top of the word so that the shift back down copies the sign: FF FF
  // FF becomes 0xFFFFFF00, which is -256, and then -1.
  int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                   static_cast<uint32_t>(p[2]) << 24) >>
              8;
  return static_cast<float>(v) / 8388608.0f;
}
float Pcm32(const uint8_t* p) {
  return static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
}
float Float32(const uint8_t* p) {
  float v;
  uint32_t raw = U32(p);
  std::memcpy(&v, &raw, sizeof v);
  return v;
}

// One tight loop per sample format (a clip is read at start-up, so this is start-up time).
template <size_t Bytes, float (*Sample)(const uint8_t*)>
void DecodeAll(const uint8_t* data, std::vector<float>& samples) {
  // The size of `samples` sets how much is read, so the caller must size it to what `data` holds.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = Sample(data + i * Bytes);
}

// The common 16-bit case in blocks of a fixed size, which the compiler turns into vector
// instructions; the same values as Pcm16.
void DecodePcm16(const uint8_t* data, std::vector<float>& samples) {
  constexpr size_t kBlock = 16;
  float* out = samples.data();
  size_t count = samples.size();
  size_t i = 0;
  // Only full blocks run here: of 40 samples, 32 go in two blocks and the last 8 through the loop
  // below.
  for (; i + kBlock <= count; i += kBlock) {
    int16_t block[kBlock];
    // On a little-endian host the file's bytes are already in native order, and memcpy needs no
    // alignment.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(block, data + i * 2, sizeof block);
    } else {
      for (size_t k = 0; k < kBlock; ++k) block[k] = static_cast<int16_t>(U16(data + (i + k) * 2));
    }
    for (size_t k = 0; k < kBlock; ++k) out[i + k] = static_cast<float>(block[k]) / 32768.0f;
  }
  for (; i < count; ++i) out[i] = Pcm16(data + i * 2);
}

void DecodeSamples(const uint8_t* data, const Format& f, std::vector<float>& samples) {
  switch (f.bits) {
    case 8: return DecodeAll<1, Pcm8>(data, samples);
    case 16: return DecodePcm16(data, samples);
    case 24: return DecodeAll<3, Pcm24>(data, samples);
    default: return f.code == kFormatFloat ? DecodeAll<4, Float32>(data, samples) : DecodeAll<4, Pcm32>(data, samples);
  }
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  std::optional<Format> format;
  std::span<const uint8_t> data;
  bool hasData = false;
  // Needs a whole 8-byte chunk header, which also keeps the subtraction for `available` from
  // wrapping below zero.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint8_t* header = bytes.data() + at;
    size_t size = U32(header + 4);
    size_t available = std::min(size, bytes.size() - at - 8);  // a cut-off last chunk keeps what is there
    std::span<const uint8_t> chunk = bytes.subspan(at + 8, available);
    // Other chunks are skipped. Decoding waits until the walk is over, so the format may come
    // after the data; of repeated chunks the last counts.
    if (std::memcmp(header, "fmt ", 4) == 0) {
      format = ReadFormat(chunk, error);
      if (!format) return false;
    } else if (std::memcmp(header, "data", 4) == 0) {
      data = chunk;
      hasData = true;
    }
    // Steps by the declared size, not the available one, so a cut-off chunk ends the loop. A size
    // of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  if (!format || !hasData) {
    error = format ? "no sample data" : "no format chunk";
    return false;
  }
  size_t sampleBytes = format->bits / 8u;
  size_t frameBytes = sampleBytes * format->channels;
  // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
  // give 2 frames and 4 samples. `out` is first written below, so a failed call leaves it as it
  // was.
  size_t frames = data.size() / frameBytes;
  out.sampleRate = static_cast<int>(format->sampleRate);
  out.channels = format->channels;
  out.samples.resize(frames * format->channels);
  DecodeSamples(data.data(), *format, out.samples);
  return true;
}

}  // namespace engine
