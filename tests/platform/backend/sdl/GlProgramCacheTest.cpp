// Kept shader programs in a real OpenGL context: a kept program is loaded on the next build
// instead of being written again, and a damaged file is never trusted: the program is built
// from source and a good file takes its place.
#include "platform/backend/sdl/GlProgramCache.h"

#include "platform/backend/sdl/GlShader.h"
#include "platform/backend/sdl/WindowFixture.h"
#include "platform/services/Md5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kVertex = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
constexpr const char* kFragment =
    "uniform vec4 uTint;\nlayout(location = 0) out vec4 fragColor;\nvoid main() { fragColor = uTint; }\n";

// The header (magic, format, digest: 44 bytes) stays whole and its digest matches, but what it
// describes is zeros, which no driver takes for a program.
void RefusedByTheDriver(std::vector<char>& bytes) {
  constexpr size_t kHeader = 44;
  constexpr size_t kDigestAt = 12;
  std::fill(bytes.begin() + kHeader, bytes.end(), 0);
  std::string digest = engine::Md5Hex(std::string_view(bytes.data() + kHeader, bytes.size() - kHeader));
  std::copy(digest.begin(), digest.end(), bytes.begin() + kDigestAt);
}

class GlProgramCacheTest : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    folder = fs::temp_directory_path() / ("snatch-programs-" + std::to_string(getpid()));
    fs::remove_all(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    WindowTest::TearDown();
  }

  // Builds the test program through a cache on the folder; the shader is valid and usable.
  void Build() {
    engine::GlProgramCache cache(folder.string());
    engine::GlShader shader;
    ASSERT_TRUE(shader.Build("test", kVertex, kFragment, cache));
    EXPECT_NE(shader.Uniform("uTint"), -1);
  }
  // The one program file in the folder.
  fs::path KeptFile() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  fs::path folder;
};

TEST_F(GlProgramCacheTest, AKeptProgramIsLoadedOnTheNextBuildNotWrittenAgain) {
  Build();
  fs::path file = KeptFile();
  ASSERT_GT(fs::file_size(file), 0u);
  fs::file_time_type written = fs::last_write_time(file);
  Build();
  EXPECT_EQ(fs::last_write_time(KeptFile()), written);
}

TEST_F(GlProgramCacheTest, AFileThatCannotBeTrustedIsBuiltAgainAndReplaced) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<char>& bytes);
  };
  const Case cases[] = {
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"only a few bytes", [](std::vector<char>& b) { b.resize(5); }},
      {"a byte of the binary changed", [](std::vector<char>& b) { b.back() = static_cast<char>(b.back() ^ 0x5A); }},
      {"intact but refused by the driver", RefusedByTheDriver},
      {"not a program file", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"empty", [](std::vector<char>& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    Build();
    fs::path file = KeptFile();
    std::vector<char> bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    c.spoil(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    Build();
    // The replacement is good: the next build loads it rather than writing it again.
    fs::file_time_type replaced = fs::last_write_time(KeptFile());
    Build();
    EXPECT_EQ(fs::last_write_time(KeptFile()), replaced);
  }
}

}  // namespace
