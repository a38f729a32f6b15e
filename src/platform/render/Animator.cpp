// Parameters, states and the trigger history of an animator.
#include "platform/render/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/Animation.h"
#include "platform/time/Time.h"

namespace engine {

// Runs a small state machine whose states change by trigger, by Play or by time running out. These
// routes meet in Enter, which restarts the state clock, starts a clip of the same name if the
// object has one, and fires the events at time zero. Advance then moves the clock, fires the
// events it passes and follows `next` with the time left over. Event methods run in the middle of
// this and may enter another state themselves, so the callers compare entries_ before and after to
// notice it.
SS_DEFINE_TYPE(Animator);

void Animator::StateEvent::Fields(FieldVisitor& v) {
  v("time", time);
  v("method", method);
}

void Animator::State::Fields(FieldVisitor& v) {
  v("name", name);
  v("length", length);
  v("next", next);
  v("trigger", trigger);
  v("events", events);
}

void Animator::Fields(FieldVisitor& v) {
  v("speed", speed);
  v("defaultState", defaultState);
  v("states", states);
}

void Animator::OnEnable() {
  if (!current_.empty()) return;  // a state survives switching the object off and on
  if (!defaultState.empty()) {
    Enter(defaultState);
  } else if (!states.empty()) {
    Enter(states.front().name);
  }
}

void Animator::OnUpdate() { Advance(Time::DeltaTime()); }

// ---- parameters -----------------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
  Parameter& p = ParameterFor(name, AnimatorParameterKind::TRIGGER);
  p.flag = true;
  // Recorded before any state is entered, so event methods run by the entry already find this
  // trigger in the history.
  RecordTrigger(static_cast<size_t>(&p - parameters_.data()));
  if (states.empty()) {
    p.flag = false;
    Enter(name);
  } else if (const State* target = StateTakingTrigger(name)) {
    // The flag is cleared before Enter because an event method may add a parameter, which can move
    // the vector and leave `p` dangling.
    p.flag = false;
    Enter(target->name);
  }
}

void Animator::ResetTrigger(std::string_view name) { ParameterFor(name, AnimatorParameterKind::TRIGGER).flag = false; }

// Like the other getters, this neither creates a parameter nor converts one: an unknown name or
// another kind reads as false or zero.
bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->kind == AnimatorParameterKind::TRIGGER && p->flag;
}

void Animator::SetBool(std::string_view name, bool value) {
  ParameterFor(name, AnimatorParameterKind::BOOL).flag = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->kind == AnimatorParameterKind::BOOL && p->flag;
}

void Animator::SetInteger(std::string_view name, int value) {
  ParameterFor(name, AnimatorParameterKind::INT).integer = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->kind == AnimatorParameterKind::INT ? p->integer : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  ParameterFor(name, AnimatorParameterKind::FLOAT).number = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->kind == AnimatorParameterKind::FLOAT ? p->number : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

// Finds the parameter or appends it. The reference holds only until another parameter is added,
// since growth may move the vector.
Animator::Parameter& Animator::ParameterFor(std::string_view name, AnimatorParameterKind kind) {
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.kind != kind) {
      Log::Warning("[Animator] '" + gameObject().GetName() + "': parameter '" + std::string(name) + "' is a " +
                   std::string(EnumName(p.kind)) + ", now used as a " + std::string(EnumName(kind)));
      // The old value is dropped, but the name and the place in the vector stay, so history
      // entries pointing here still read correctly.
      p = Parameter{p.name, kind};
    }
    return p;
  }
  parameters_.push_back(Parameter{std::string(name), kind});
  return parameters_.back();
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// ---- states ---------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
  if (!states.empty() && !FindState(stateName)) {
    Log::Warning("[Animator] '" + gameObject().GetName() + "' has no state '" + std::string(stateName) + "'");
    return;
  }
  Enter(stateName);
}

const Animator::State* Animator::FindState(std::string_view name) const {
  for (const State& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// When several states name the same trigger, the first in the list wins.
const Animator::State* Animator::StateTakingTrigger(std::string_view trigger) const {
  for (const State& s : states) {
    if (s.trigger == trigger) return &s;
  }
  return nullptr;
}

void Animator::Enter(std::string_view name) {
  // Entering the state that is already current also restarts it and counts as a new entry.
  current_.assign(name);
  stateTime_ = 0.0f;
  ++entries_;
  // The model's motion for the state, when its clip player has one of that name.
  if (Animation* clips = GetComponent<Animation>(); clips && clips->HasClip(name)) clips->Play(name);
  // Events at the very start fire on entry.
  if (const State* state = FindState(name)) FireEvents(*state, -1.0f, 0.0f);
}

void Animator::Advance(float deltaTime) {
  float step = deltaTime * speed;
  if (step <= 0.0f) return;
  // Without states (a model without a controller) there is only the time in the state to count.
  if (states.empty()) {
    stateTime_ += step;
    return;
  }
  // A chain of zero-length states could loop forever; a few hops per frame is plenty.
  for (int hops = 0; hops < 8; ++hops) {
    const State* state = FindState(current_);
    float from = stateTime_;
    stateTime_ += step;
    if (!state) return;
    // A length of 0 or an empty `next` keeps the state, and its time simply goes on counting.
    bool ends = state->length > 0.0f && !state->next.empty() && stateTime_ >= state->length;
    uint64_t entries = entries_;
    // Capped at the length when the state ends, so events placed beyond it do not fire.
    FireEvents(*state, from, ends ? state->length : stateTime_);
    // An event may have entered another state: it then owns the rest of this frame.
    if (!ends || entries_ != entries) return;
    // The overshoot carries into the next state: at 0.9 s of a 1.0 s state, a step of 0.3 fires
    // events up to 1.0 and leaves 0.2 to play in `next`. Whatever is left after the eighth hop is
    // dropped.
    step = stateTime_ - state->length;
    Enter(state->next);
    if (step <= 0.0f) return;
  }
}

void Animator::FireEvents(const State& state, float from, float to) {
  uint64_t entries = entries_;
  for (const StateEvent& event : state.events) {
    if (!(event.time > from && event.time <= to)) continue;
    const std::vector<std::unique_ptr<Component>>& components = gameObject().Components();
    // Walked by index with the size read anew each time, because a called method could add a
    // component and invalidate iterators.
    for (size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (const MethodInfo* method = c.GetType().FindMethod(event.method)) method->call(c, this);
    }
    // Checked only after the components have been offered the event, so a switch made by one does
    // not hide it from the rest; the old state's later events are skipped.
    if (entries_ != entries) return;  // the event switched states
  }
}

// ---- trigger history ------------------------------------------------------------------

void Animator::RecordTrigger(size_t parameterIndex) {
  // A ring buffer: once 32 entries are held with the start at 0, the next goes to slot (0 + 32) %
  // 32 = 0, over the oldest, and the start moves to 1.
  size_t slot = (historyStart_ + historyCount_) % TRIGGER_HISTORY_SIZE;
  // An index rather than a pointer, so it stays valid when the parameter vector grows; parameters
  // are not removed.
  history_[slot] = static_cast<uint32_t>(parameterIndex);
  if (historyCount_ < TRIGGER_HISTORY_SIZE) {
    ++historyCount_;
  } else {
    historyStart_ = (historyStart_ + 1) % TRIGGER_HISTORY_SIZE;
  }
  ++triggerTotal_;
}

// Index 0 is the oldest trigger still held, and an index past the end gives an empty view. The
// view points into the parameter's own name, so adding parameters may invalidate it;
// RecentTriggers returns copies.
std::string_view Animator::TriggerHistoryAt(size_t index) const {
  if (index >= historyCount_) return {};
  return parameters_[history_[(historyStart_ + index) % TRIGGER_HISTORY_SIZE]].name;
}

std::string_view Animator::LastTrigger() const {
  return historyCount_ == 0 ? std::string_view{} : TriggerHistoryAt(historyCount_ - 1);
}

std::vector<std::string> Animator::RecentTriggers() const {
  std::vector<std::string> out;
  out.reserve(historyCount_);
  for (size_t i = 0; i < historyCount_; ++i) out.emplace_back(TriggerHistoryAt(i));
  return out;
}

}  // namespace engine
