// A move-only callable kept inside the tween pool without touching the heap: the callable is
// stored in a fixed buffer, and one that does not fit is refused when the code is compiled.
// Capture references (Ref<T>, this, small values) rather than big objects.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// An empty std::function or a null function pointer, which makes an empty TweenFunction.
template <class F>
bool IsEmptyCallable(const F& f) {
  if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
    return f == nullptr;
  } else if constexpr (IsStdFunction<F>::value) {
    return !f;
  } else {
    return false;
  }
}
}  // namespace detail

template <class Signature>
class TweenFunction;

template <class R, class... Args>
class TweenFunction<R(Args...)> {
 public:
  // Room for a lambda holding a std::function and a few references, or eight pointers.
  static constexpr size_t kCapacity = 64;

  TweenFunction() = default;
  TweenFunction(std::nullptr_t) {}

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, TweenFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      TweenFunction(F&& f) {
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= kCapacity,
                  "tween callback captures too much: hold references (Ref<T>, this) instead of copies");
    static_assert(alignof(Stored) <= alignof(std::max_align_t), "tween callback is over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<Stored>, "tween callback must move without throwing");
    if (detail::IsEmptyCallable(f)) return;
    ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
    ops_ = &kOps<Stored>;
  }

  TweenFunction(TweenFunction&& other) noexcept { MoveFrom(other); }
  TweenFunction& operator=(TweenFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  TweenFunction(const TweenFunction&) = delete;
  TweenFunction& operator=(const TweenFunction&) = delete;
  ~TweenFunction() { Reset(); }

  void Reset() {
    if (ops_ != nullptr) ops_->destroy(storage_);
    ops_ = nullptr;
  }
  explicit operator bool() const { return ops_ != nullptr; }

  // Calls the callable; an empty one must not be called.
  R operator()(Args... args) { return ops_->invoke(storage_, std::forward<Args>(args)...); }

 private:
  struct Ops {
    R (*invoke)(void*, Args&&...);
    void (*move)(void* to, void* from);
    void (*destroy)(void*);
  };

  template <class Stored>
  static constexpr Ops kOps = {
      [](void* self, Args&&... args) -> R {
        return std::invoke(*static_cast<Stored*>(self), std::forward<Args>(args)...);
      },
      [](void* to, void* from) {
        ::new (to) Stored(std::move(*static_cast<Stored*>(from)));
        static_cast<Stored*>(from)->~Stored();
      },
      [](void* self) { static_cast<Stored*>(self)->~Stored(); },
  };

  void MoveFrom(TweenFunction& other) {
    if (other.ops_ == nullptr) return;
    other.ops_->move(storage_, other.storage_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[kCapacity];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
