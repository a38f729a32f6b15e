// Linked shader programs kept on disk between starts, so a second start builds none from
// source. A program's file is named by a digest of the driver (vendor, renderer, version) and
// the program's sources, so another driver or changed sources never find an old file. A file
// that is cut short, damaged or refused by the driver is ignored and written again.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine {

class GlProgramCache {
 public:
  // $XDG_CACHE_HOME/snatch-street/shaders, or ~/.cache/snatch-street/shaders.
  static std::string DefaultFolder();

  // Programs are kept in `folder` (made when first written); an empty folder keeps nothing.
  // Needs the current OpenGL context, whose driver the files are for.
  explicit GlProgramCache(std::string folder);

  // A linked program for these sources from its file; 0 when there is no good one.
  GLuint Load(std::string_view vertex, std::string_view fragment) const;
  // Asks the driver to keep `program` retrievable; call before linking it.
  void PrepareForStore(GLuint program) const;
  // Writes a linked program's file for the next start.
  void Store(std::string_view vertex, std::string_view fragment, GLuint program) const;
  // The file a program of these sources is kept in; empty when programs are not kept.
  std::string FileFor(std::string_view vertex, std::string_view fragment) const;

 private:
  std::string folder_;
  std::string driver_;
};

}  // namespace engine
