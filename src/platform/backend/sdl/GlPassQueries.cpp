// Timer and occlusion queries around each pass, read a few frames late.
#include "platform/backend/sdl/GlPassQueries.h"

#include "platform/core/Log.h"

namespace engine {

GlPassQueries::GlPassQueries() {
  GLint bits = 0;
  glGetQueryiv(GL_TIME_ELAPSED, GL_QUERY_COUNTER_BITS, &bits);
  // A driver may offer the query without a clock behind it (no bits): then only fragments count.
  timed_ = bits > 0;
  if (!timed_) Log::Info("[Render] The driver's timer queries have no clock; passes are not timed");
  for (Set& set : sets_) {
    glGenQueries(kDrawPassCount, set.time.data());
    glGenQueries(kDrawPassCount, set.samples.data());
  }
}

GlPassQueries::~GlPassQueries() {
  for (Set& set : sets_) {
    glDeleteQueries(kDrawPassCount, set.time.data());
    glDeleteQueries(kDrawPassCount, set.samples.data());
  }
}

void GlPassQueries::Begin(DrawPass pass) {
  Set& set = sets_[current_];
  auto i = static_cast<size_t>(pass);
  set.drawn[i] = true;
  if (timed_) glBeginQuery(GL_TIME_ELAPSED, set.time[i]);
  glBeginQuery(GL_SAMPLES_PASSED, set.samples[i]);
}

void GlPassQueries::End(DrawPass /*pass*/) {
  glEndQuery(GL_SAMPLES_PASSED);
  if (timed_) glEndQuery(GL_TIME_ELAPSED);
  glFlush();
}

void GlPassQueries::EndFrame() {
  sets_[current_].issued = true;
  current_ = (current_ + 1) % kSets;
  // The set to be filled next is the oldest: issued two frames ago, long drawn by now.
  Set& oldest = sets_[current_];
  if (oldest.issued) Read(oldest);
  oldest = Set{oldest.time, oldest.samples, {}, false};
}

void GlPassQueries::Read(Set& set) {
  for (size_t i = 0; i < kDrawPassCount; ++i) {
    PassCost& cost = last_[i];
    cost = {};
    if (!set.drawn[i]) continue;
    GLuint64 value = 0;
    if (timed_) {
      glGetQueryObjectui64v(set.time[i], GL_QUERY_RESULT, &value);
      cost.gpuMs = static_cast<double>(value) * 1e-6;
    }
    glGetQueryObjectui64v(set.samples[i], GL_QUERY_RESULT, &value);
    cost.fragments = static_cast<double>(value);
  }
  hasResults_ = true;
}

}  // namespace engine
