// Reading and writing program files: a header (magic, binary format, digest of the binary)
// followed by the driver's binary.
#include "platform/backend/sdl/GlProgramCache.h"

#include "platform/core/Log.h"
#include "platform/services/Md5.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Exactly eight bytes without a terminator, so it is compared and copied by size.
constexpr char kMagic[8] = {'S', 'S', 'P', 'R', 'O', 'G', '1', '\n'};
constexpr size_t kDigestSize = 32;

// Copied to and from the file as raw memory, 8 + 4 + 32 = 44 bytes. A change to this layout needs
// a new magic, or old files would be misread.
struct Header {
  char magic[8];
  uint32_t format;
  char digest[kDigestSize];
};

std::string GlText(GLenum name) {
  // glGetString can return null, which must not reach std::string.
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

// A driver may support the calls yet offer no binary format; the constructor then turns the cache
// off.
bool DriverHandsOutPrograms() {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

// Only a view: it holds as long as the vector is neither changed nor destroyed.
std::string_view AsText(const std::vector<char>& bytes) { return {bytes.data(), bytes.size()}; }

}  // namespace

std::string GlProgramCache::DefaultFolder() {
  // An empty variable counts as unset. With neither set, the empty result means that nothing is
  // kept.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/snatch-street/shaders";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/snatch-street/shaders";
  return "";
}

GlProgramCache::GlProgramCache(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty() || !DriverHandsOutPrograms()) {
    // The empty folder is the one off switch: FileFor then returns "", and Load, Store and
    // PrepareForStore do nothing.
    folder_.clear();
    return;
  }
  driver_ = GlText(GL_VENDOR) + '\n' + GlText(GL_RENDERER) + '\n' + GlText(GL_VERSION) + '\n';
}

std::string GlProgramCache::FileFor(std::string_view vertex, std::string_view fragment) const {
  if (folder_.empty()) return "";
  std::string key = driver_;
  // The separator keeps the two sources apart in the key; without it "ab" with "c" and "a" with
  // "bc" would share a file.
  key.append(vertex).append("\n--\n").append(fragment);
  return folder_ + "/" + Md5Hex(key) + ".program";
}

GLuint GlProgramCache::Load(std::string_view vertex, std::string_view fragment) const {
  std::string file = FileFor(vertex, fragment);
  if (file.empty()) return 0;
  std::ifstream in(file, std::ios::binary);
  // No file is the normal case on a first start, so nothing is logged.
  if (!in) return 0;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Header header{};
  // Strictly greater, as a header without any binary after it is of no use.
  bool intact = bytes.size() > sizeof(Header);
  if (intact) {
    std::memcpy(&header, bytes.data(), sizeof(Header));
    bytes.erase(bytes.begin(), bytes.begin() + sizeof(Header));
    // The digest is checked before the driver is given the bytes. It has no terminator, so its
    // length is passed along.
    intact = std::memcmp(header.magic, kMagic, sizeof(kMagic)) == 0 &&
             Md5Hex(AsText(bytes)) == std::string_view(header.digest, kDigestSize);
  }
  GLuint program = 0;
  GLint linked = GL_FALSE;
  if (intact) {
    program = glCreateProgram();
    glProgramBinary(program, header.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    // The driver reports a refused binary through the link status, just as it does a failed link.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
  }
  if (linked == GL_TRUE) return program;
  // Damaged, or from a driver build that no longer takes it: built again from source.
  if (program) glDeleteProgram(program);
  Log::Info("[Render] The kept shader program " + file + " is not usable; it is built again");
  std::error_code ignored;
  // With the file gone and 0 returned, GlShader::Build links from source and stores a new file.
  // Failing to remove it does no harm, since Store replaces it.
  fs::remove(file, ignored);
  return 0;
}

void GlProgramCache::PrepareForStore(GLuint program) const {
  if (!folder_.empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void GlProgramCache::Store(std::string_view vertex, std::string_view fragment, GLuint program) const {
  std::string file = FileFor(vertex, fragment);
  if (file.empty()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // The driver has no binary to give for this program, so there is nothing to write.
  if (length <= 0) return;
  std::vector<char> binary(static_cast<size_t>(length));
  Header header{};
  GLenum format = 0;
  // `length` goes in as the buffer's size and comes back as the bytes written, to which the buffer
  // is then cut.
  glGetProgramBinary(program, length, &length, &format, binary.data());
  binary.resize(static_cast<size_t>(length));
  std::memcpy(header.magic, kMagic, sizeof(kMagic));
  header.format = format;
  std::string digest = Md5Hex(AsText(binary));
  std::memcpy(header.digest, digest.data(), kDigestSize);
  std::error_code error;
  // A failure stays in `error`, which skips the rename and leads to the clean-up below.
  fs::create_directories(folder_, error);
  // Written aside and renamed, so a start that reads it never sees half a file.
  std::string partial = file + "." + std::to_string(::getpid()) + ".partial";
  {
    // The process id in the name keeps two running games out of each other's partial file, and the
    // inner block closes the stream before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof(Header));
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    if (!out) error = std::make_error_code(std::errc::io_error);
  }
  if (!error) fs::rename(partial, file, error);
  if (error) {
    // Failing to store costs only the next start some time; the program in hand stays usable.
    fs::remove(partial, error);
    Log::Info("[Render] The shader program cannot be kept in " + folder_ + "; it is built from source next time");
  }
}

}  // namespace engine
