// An event of the ad-mediation SDK with any number of handlers. Adding a handler gives a
// connection that removes it again when it goes out of scope, so a component that subscribes
// and is destroyed is never called afterwards (also when the SDK goes away first).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class AdConnection {
 public:
  AdConnection() = default;
  explicit AdConnection(std::function<void()> remove) : remove_(std::move(remove)) {}
  AdConnection(AdConnection&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
  AdConnection& operator=(AdConnection&& other) noexcept {
    Disconnect();
    remove_ = std::exchange(other.remove_, {});
    return *this;
  }
  AdConnection(const AdConnection&) = delete;
  AdConnection& operator=(const AdConnection&) = delete;
  ~AdConnection() { Disconnect(); }

  void Disconnect() {
    if (remove_) std::exchange(remove_, {})();
  }

 private:
  std::function<void()> remove_;
};

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] AdConnection Add(Handler handler) {
    int id = state_->nextId++;
    state_->handlers.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return AdConnection([weak, id] {
      if (auto state = weak.lock()) std::erase_if(state->handlers, [id](const Entry& e) { return e.id == id; });
    });
  }

  // Calls every handler added before the call; handlers may add or remove handlers.
  void Raise(Args... args) const {
    std::vector<Entry> now = state_->handlers;
    for (const Entry& entry : now) {
      if (IsStillAdded(entry.id)) entry.handler(args...);
    }
  }

  bool HasHandlers() const { return !state_->handlers.empty(); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  struct State {
    std::vector<Entry> handlers;
    int nextId = 1;
  };

  bool IsStillAdded(int id) const {
    for (const Entry& e : state_->handlers) {
      if (e.id == id) return true;
    }
    return false;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
