// Measures the passes of a frame through the driver: the time each takes to draw
// (GL_TIME_ELAPSED) and the fragments it writes past the depth test (GL_SAMPLES_PASSED), so
// overdraw and fragment cost can be read per pass. Each pass is flushed on its own when it
// ends, so a renderer that gathers a whole frame before drawing it (a software one) times the
// pass alone. Results are read two frames late from a ring of query sets, so the frame does
// not wait for them. Only made when measuring is asked for.
#pragma once

#include "platform/backend/Backend.h"

#include <epoxy/gl.h>

#include <array>
#include <cstddef>

namespace engine {

class GlPassQueries {
 public:
  GlPassQueries();
  ~GlPassQueries();
  GlPassQueries(const GlPassQueries&) = delete;
  GlPassQueries& operator=(const GlPassQueries&) = delete;

  void Begin(DrawPass pass);
  void End(DrawPass pass);
  // Ends the frame's set and takes the results of the oldest one.
  void EndFrame();
  // The costs of the last frame read (all zero before one is).
  const std::array<PassCost, kDrawPassCount>& Last() const { return last_; }
  bool HasResults() const { return hasResults_; }

  // Measures one pass for its lifetime; does nothing without queries.
  class Scope {
   public:
    Scope(GlPassQueries* queries, DrawPass pass) : queries_(queries), pass_(pass) {
      if (queries_) queries_->Begin(pass_);
    }
    ~Scope() {
      if (queries_) queries_->End(pass_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    GlPassQueries* queries_;
    DrawPass pass_;
  };

 private:
  static constexpr size_t kSets = 3;
  struct Set {
    std::array<GLuint, kDrawPassCount> time{};
    std::array<GLuint, kDrawPassCount> samples{};
    std::array<bool, kDrawPassCount> drawn{};
    bool issued = false;
  };

  void Read(Set& set);

  std::array<Set, kSets> sets_;
  size_t current_ = 0;
  bool timed_ = false;
  std::array<PassCost, kDrawPassCount> last_{};
  bool hasResults_ = false;
};

}  // namespace engine
