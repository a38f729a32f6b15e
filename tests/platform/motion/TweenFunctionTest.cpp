// The tween pool's callable: it owns what it captured, moves it along, and treats empty
// std::functions and null pointers as no callable at all.
#include "platform/motion/TweenFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

using engine::TweenFunction;

// Counts live copies of itself, to see that captures are destroyed exactly once.
struct Tracker {
  explicit Tracker(int* liveCount) : live(liveCount) { ++*live; }
  Tracker(Tracker&& o) noexcept : live(o.live) { ++*live; }
  Tracker(const Tracker&) = delete;
  ~Tracker() { --*live; }
  int* live;
};

int Twice(int v) { return v * 2; }

TEST(TweenFunctionTest, OwnsItsCapturesThroughMovesAndResets) {
  int live = 0;
  {
    TweenFunction<int(int)> f = [t = Tracker(&live)](int v) { return v + *t.live; };
    EXPECT_EQ(live, 1);
    EXPECT_EQ(f(1), 2);
    TweenFunction<int(int)> g = std::move(f);
    EXPECT_FALSE(f);
    EXPECT_TRUE(g);
    EXPECT_EQ(live, 1);
    TweenFunction<int(int)> h;
    h = std::move(g);
    EXPECT_EQ(h(2), 3);
    h = [](int v) { return v; };  // replacing destroys the old capture
    EXPECT_EQ(live, 0);
    h = [t = Tracker(&live)](int) { return 0; };
  }
  EXPECT_EQ(live, 0);
}

TEST(TweenFunctionTest, EmptySourcesGiveAnEmptyCallable) {
  std::function<void()> empty;
  TweenFunction<void()> fromEmpty = empty;
  EXPECT_FALSE(fromEmpty);
  int (*nullPointer)(int) = nullptr;
  TweenFunction<int(int)> fromNull = nullPointer;
  EXPECT_FALSE(fromNull);
  TweenFunction<int(int)> fromPointer = &Twice;
  EXPECT_EQ(fromPointer(4), 8);
  int calls = 0;
  std::function<void()> full = [&calls] { ++calls; };
  TweenFunction<void()> fromFull = full;
  fromFull();
  EXPECT_EQ(calls, 1);
}

TEST(TweenFunctionTest, MutableCapturesKeepTheirStateBetweenCalls) {
  TweenFunction<int()> counter = [n = 0]() mutable { return ++n; };
  counter();
  counter();
  EXPECT_EQ(counter(), 3);
  auto shared = std::make_shared<int>(5);
  TweenFunction<int()> reader = [shared] { return *shared; };
  EXPECT_EQ(shared.use_count(), 2);
  reader.Reset();
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
