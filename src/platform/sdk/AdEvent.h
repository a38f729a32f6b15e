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
  // Removes handler `id` from the handler list at `list` (an event's, which `list` keeps alive).
  using Remove = void (*)(void* list, int id);

  AdConnection() = default;
  AdConnection(std::weak_ptr<void> list, int id, Remove remove) : list_(std::move(list)), id_(id), remove_(remove) {}
  AdConnection(AdConnection&& other) noexcept
      : list_(std::move(other.list_)), id_(other.id_), remove_(std::exchange(other.remove_, nullptr)) {}
  AdConnection& operator=(AdConnection&& other) noexcept {
    Disconnect();
    list_ = std::move(other.list_);
    id_ = other.id_;
    remove_ = std::exchange(other.remove_, nullptr);
    return *this;
  }
  AdConnection(const AdConnection&) = delete;
  AdConnection& operator=(const AdConnection&) = delete;
  ~AdConnection() { Disconnect(); }

  void Disconnect() {
    Remove remove = std::exchange(remove_, nullptr);
    if (!remove) return;
    if (std::shared_ptr<void> list = list_.lock()) remove(list.get(), id_);
    list_.reset();
  }

 private:
  std::weak_ptr<void> list_;
  int id_ = 0;
  Remove remove_ = nullptr;
};

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] AdConnection Add(Handler handler) {
    int id = state_->nextId++;
    state_->handlers.push_back({id, std::move(handler)});
    return AdConnection(state_, id, [](void* list, int removed) {
      std::erase_if(static_cast<State*>(list)->handlers, [removed](const Entry& e) { return e.id == removed; });
    });
  }

  // Calls every handler added before the call; handlers may add or remove handlers. Handlers
  // are kept in the order they were added (rising ids), so the next one is the first with a
  // higher id than the last called.
  void Raise(Args... args) const {
    const int addedBefore = state_->nextId;
    int last = 0;
    while (const Entry* next = FirstAfter(last, addedBefore)) {
      last = next->id;
      // A copy: the handler may remove itself (and so its entry) while it runs.
      Handler handler = next->handler;
      handler(args...);
    }
  }

  bool HasHandlers() const { return !state_->handlers.empty(); }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  struct State {
    // Room for the few handlers an event has, so subscribing later allocates nothing.
    State() { handlers.reserve(4); }
    std::vector<Entry> handlers;
    int nextId = 1;
  };

  const Entry* FirstAfter(int id, int addedBefore) const {
    for (const Entry& e : state_->handlers) {
      if (e.id > id) return e.id < addedBefore ? &e : nullptr;
    }
    return nullptr;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
