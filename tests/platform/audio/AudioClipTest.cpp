// Sound clips read from WAV files by resource path: the sample formats we read, the chunk
// layouts found in the wild, and files we refuse with a logged reason.
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/services/TempFolder.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using Bytes = std::string;

// Appends the low 16 bits with the low byte first, the byte order WAV uses; higher bits of v are
// dropped.
void Put16(Bytes& b, uint32_t v) {
  b += static_cast<char>(v & 0xff);
  b += static_cast<char>((v >> 8) & 0xff);
}
// The low half goes first, so 0x11223344 is written as 44 33 22 11.
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
// The size field holds the body's own length, and the padding byte is left out of it. A body of
// "abc" is stored with size 3 but takes 12 bytes in all: 4 for the id, 4 for the size, 3 of body
// and 1 of padding. The id must have at least four characters.
Bytes Chunk(const char* id, const Bytes& body) {
  Bytes b(id, 4);
  Put32(b, static_cast<uint32_t>(body.size()));
  b += body;
  if (body.size() % 2) b += '\0';
  return b;
}
// Builds the 16-byte format body, working out the byte rate and frame size from the other values.
// Two channels of 16 bits at 22050 give 88200 bytes a second and 4 bytes a frame; zero channels
// give 0 for both.
Bytes Format(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes f;
  Put16(f, code);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * channels * bits / 8u);
  Put16(f, static_cast<uint16_t>(channels * bits / 8u));
  Put16(f, bits);
  return f;
}
// The code 0xFFFE says that the real sample format stands in the extension. The 22 bytes announced
// are 2 for the valid bits, 4 for the channel mask, 2 for subFormat and the 14 fixed bytes that
// end it.
Bytes ExtensibleFormat(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes f = Format(0xFFFE, channels, rate, bits);
  Put16(f, 22);    // extension size
  Put16(f, bits);  // valid bits
  Put32(f, 0);     // channel mask
  Put16(f, subFormat);
  // The length is given because the literal contains zero bytes, and the string would otherwise
  // end at the first one.
  f += Bytes("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return f;
}
Bytes Riff(const Bytes& chunks) {
  Bytes b("RIFF");
  // The RIFF size covers the word WAVE and the chunks, but not the 8 bytes of "RIFF" and the size
  // itself.
  Put32(b, static_cast<uint32_t>(4 + chunks.size()));
  return b + "WAVE" + chunks;
}
Bytes Samples16(std::initializer_list<int> values) {
  Bytes b;
  // Going through int16_t first keeps the two's complement pattern of negative values: -32768
  // becomes 0x8000, written as 00 80.
  for (int v : values) Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  return b;
}
Bytes FloatSamples(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    uint32_t raw;
    // Copies the float's bits unchanged, so that Put32 can write them as an integer.
    std::memcpy(&raw, &v, sizeof raw);
    Put32(b, raw);
  }
  return b;
}

class AudioClipTest : public testing_support::EngineTest {
 protected:
  AudioClipTest() { engine.GetResources().SetRoot(folder.Path()); }

  // Files are written as Beep.wav and asked for as "Beep", without the extension.
  AudioClip* Load(const Bytes& file) {
    folder.Write("Beep.wav", file);
    // The name is the same for all the files, so what was loaded under it must go first, or a case
    // could be answered with the clip of the one before.
    engine.GetResources().UnloadAll();
    return engine::Resources::Get<AudioClip>("Beep");
  }

  testing_support::TempFolder folder;
};

struct GoodFile {
  const char* name;
  Bytes file;
  int sampleRate;
  int channels;
  std::vector<float> samples;
};

// Integer samples are expected divided by half their range: 16384 / 32768 is 0.5, and the 24-bit
// value 0x400000 / 0x800000 is 0.5 too. 8-bit samples are unsigned around 128, so 0 reads as -1
// and 255 as 127/128.
TEST_F(AudioClipTest, ReadsTheSampleFormatsAndLayoutsWeShip) {
  const GoodFile files[] = {
      {"16-bit stereo", Riff(Chunk("fmt ", Format(1, 2, 22050, 16)) + Chunk("data", Samples16({16384, -32768, 0, 32767}))),
       22050, 2, {0.5f, -1.0f, 0.0f, 32767.0f / 32768.0f}},
      // Longer than one block of the 16-bit reader, with a few left over after it.
      {"16-bit, 19 samples",
       Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) +
            Chunk("data", Samples16({16384, -32768, 0, 32767, -16384, 8192, 1, -1, 4096, 16384, -32768, 0, 32767,
                                     -16384, 8192, 1, -1, -8192, 16384}))),
       8000, 1, {0.5f, -1.0f, 0.0f, 32767.0f / 32768.0f, -0.5f, 0.25f, 1.0f / 32768.0f, -1.0f / 32768.0f, 0.125f,
                 0.5f, -1.0f, 0.0f, 32767.0f / 32768.0f, -0.5f, 0.25f, 1.0f / 32768.0f, -1.0f / 32768.0f, -0.25f, 0.5f}},
      {"8-bit mono", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", Bytes("\x00\x80\xff", 3))), 8000, 1,
       {-1.0f, 0.0f, 127.0f / 128.0f}},
      {"24-bit mono", Riff(Chunk("fmt ", Format(1, 1, 48000, 24)) + Chunk("data", Bytes("\x00\x00\x40\x00\x00\xc0", 6))),
       48000, 1, {0.5f, -0.5f}},
      {"32-bit float", Riff(Chunk("fmt ", Format(3, 1, 44100, 32)) + Chunk("data", FloatSamples({0.25f, -0.75f}))),
       44100, 1, {0.25f, -0.75f}},
      {"extensible 16-bit",
       Riff(Chunk("fmt ", ExtensibleFormat(1, 1, 44100, 16)) + Chunk("data", Samples16({-16384}))), 44100, 1, {-0.5f}},
      // An odd-sized chunk before the data is padded to an even size.
      {"odd chunk first",
       Riff(Chunk("LIST", Bytes("abc")) + Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", Samples16({16384}))),
       8000, 1, {0.5f}},
      // A data chunk cut off by the end of the file keeps the whole frames that are there.
      {"cut-off data", [] {
         // The four samples take 8 bytes, two frames of 4. Without the last 2 bytes one whole
         // frame and half of another remain, while the chunk still claims 8, so just the first
         // frame is expected.
         Bytes file = Riff(Chunk("fmt ", Format(1, 2, 8000, 16)) + Chunk("data", Samples16({16384, 16384, 100, 200})));
         return file.substr(0, file.size() - 2);
       }(),
       8000, 2, {0.5f, 0.5f}},
  };
  for (const GoodFile& f : files) {
    SCOPED_TRACE(f.name);
    AudioClip* clip = Load(f.file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "Beep");
    EXPECT_EQ(clip->GetSampleRate(), f.sampleRate);
    EXPECT_EQ(clip->GetChannels(), f.channels);
    // Compared exactly, with no tolerance: the expected values are fractions over powers of two,
    // which a float holds without rounding.
    EXPECT_EQ(clip->GetSamples(), f.samples);
  }
}

TEST_F(AudioClipTest, TheLengthIsFramesOverTheRate) {
  // Two channels of 11025 samples make 11025 frames, and 11025 / 22050 is half a second. Counting
  // samples instead of frames would give a full second.
  std::vector<int> silence(2 * 11025, 0);
  Bytes data;
  for (int v : silence) Put16(data, static_cast<uint16_t>(v));
  AudioClip* clip = Load(Riff(Chunk("fmt ", Format(1, 2, 22050, 16)) + Chunk("data", data)));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetFrameCount(), 11025);
  EXPECT_FLOAT_EQ(clip->GetLength(), 0.5f);
}

TEST_F(AudioClipTest, FilesWeCannotReadAreReportedAndReadAsNone) {
  const struct {
    const char* name;
    Bytes file;
    const char* reason;
  } files[] = {
      {"not a wave", Bytes("OggS\0\0\0\0\0\0\0\0\0\0", 14), "not a RIFF/WAVE file"},
      {"no format", Riff(Chunk("data", Samples16({1, 2}))), "no format chunk"},
      {"no data", Riff(Chunk("fmt ", Format(1, 1, 8000, 16))), "no sample data"},
      {"compressed", Riff(Chunk("fmt ", Format(2, 1, 8000, 4)) + Chunk("data", Bytes("\x11\x22"))),
       "unsupported sample format 2"},
      {"no channels", Riff(Chunk("fmt ", Format(1, 0, 8000, 16)) + Chunk("data", Bytes())), "no channels"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    // A fresh capture for each case, so a reason logged for an earlier file cannot satisfy the
    // checks for this one.
    engine::LogCapture log;
    EXPECT_EQ(Load(f.file), nullptr);
    EXPECT_TRUE(log.Contains("[Audio] ")) << f.name;
    EXPECT_TRUE(log.Contains("Beep.wav")) << f.name;
    EXPECT_TRUE(log.Contains(f.reason)) << f.name;
  }
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Get<AudioClip>("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Missing.wav"));
  // A folder where a clip should be is refused, not read (reading one throws).
  std::filesystem::create_directory(folder.File("Folder.wav"));
  EXPECT_EQ(engine::Resources::Get<AudioClip>("Folder"), nullptr);
  EXPECT_TRUE(log.Contains("Folder.wav: not a file"));
}

}  // namespace
