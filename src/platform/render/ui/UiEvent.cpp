// Bound calls and listeners of a press.
#include "platform/render/ui/UiEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>

namespace engine {

// Turns one press into calls: first the ones bound in scene data, looked up by name on their
// target at each press, then the listeners added by code. The invoking_ count ties Invoke to the
// two removal methods. While it is above zero a removal only marks its entry, so the indices
// Invoke walks by stay valid, and the outermost Invoke erases the marked entries at its end.
void UiEvent::PersistentCall::Fields(FieldVisitor& v) {
  v("target", target);
  v("component", component);
  v("method", method);
}

UiEvent::ListenerId UiEvent::AddListener(std::function<void()> callback) {
  ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(callback)});
  return id;
}

bool UiEvent::RemoveListener(ListenerId id) {
  for (Listener& l : listeners_) {
    if (l.id != id || l.removed) continue;
    l.removed = true;
    if (invoking_ == 0) {
      listeners_.erase(
          std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& x) { return x.removed; }),
          listeners_.end());
    }
    return true;
  }
  return false;
}

void UiEvent::RemoveAllListeners() {
  if (invoking_ == 0) {
    listeners_.clear();
    return;
  }
  for (Listener& l : listeners_) l.removed = true;
}

size_t UiEvent::ListenerCount() const {
  return static_cast<size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !l.removed; }));
}

void UiEvent::Invoke() {
  ++invoking_;
  for (const PersistentCall& call : calls) Call(call);
  // Index walk up to the count at the start: a listener may add or remove listeners.
  size_t count = listeners_.size();
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    if (listeners_[i].removed) continue;
    // A copy, so a listener that clears the list does not destroy the function it runs in.
    std::function<void()> callback = listeners_[i].callback;
    callback();
  }
  // A listener may invoke this same event again: the depth goes to 2, the inner run ends at 1 and
  // erases nothing, because the outer run is still walking the list.
  if (--invoking_ == 0) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.removed; }),
                     listeners_.end());
  }
}

void UiEvent::Call(const PersistentCall& call) {
  GameObject* target = call.target.Get();
  if (!target) {
    if (call.target.WasSet()) return;  // its object was destroyed: nothing to call
    Log::Warning("[UI] A press is bound to '" + call.method + "' without a target object");
    return;
  }
  const TypeInfo* wanted = call.component.empty() ? nullptr : TypeRegistry::Find(call.component);
  for (const auto& c : target->Components()) {
    // Without a component name each component is a candidate. A name the registry does not know
    // matches none, so the press ends in the warning below instead of reaching some other
    // component.
    if (!call.component.empty() && !(wanted && c->GetType().IsA(*wanted))) continue;
    if (const MethodInfo* method = c->GetType().FindMethod(call.method)) {
      method->call(*c, nullptr);
      return;
    }
  }
  Log::Warning("[UI] '" + target->GetName() + "' has no method '" + call.method + "'" +
               (call.component.empty() ? std::string() : " on " + call.component) + " for a press");
}

}  // namespace engine
