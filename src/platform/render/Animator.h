// Drives a model's poses by named parameters: triggers, bools, integers and floats, with a
// playback speed. The animation controller is content; what this class keeps is the state
// the model is in, the parameters' last values and the triggers fired, which the window's
// renderer shows as a simple motion per state and tests read back.
//
// States (designer data) have a name, an optional length with a state that follows it, an
// optional trigger that enters them from any state, and events that call a bound method
// (SS_BIND_METHOD) by name on the components of this object when the state's time passes
// them. A trigger enters the state it names at once and is used up; with no state that takes
// it, it stays set until ResetTrigger. An animator without states treats every trigger and
// Play() as a state of that name, so a model without a controller still shows what it does.
// When first enabled it enters `defaultState` (or the first state); switching the object off
// and on keeps the state and the parameters.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/EnumInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterKind { TRIGGER, BOOL, INT, FLOAT };
SS_ENUM(AnimatorParameterKind, TRIGGER, BOOL, INT, FLOAT);

class Animator : public Component {
  SS_OBJECT(Animator, Component)

 public:
  static constexpr size_t TRIGGER_HISTORY_SIZE = 32;

  struct StateEvent {
    float time = 0.0f;  // seconds into the state
    std::string method;
    void Fields(FieldVisitor& v);
  };
  struct State {
    std::string name;
    float length = 0.0f;  // seconds; 0: the state lasts until something else is entered
    std::string next;     // entered when `length` has passed; empty: the state holds
    std::string trigger;  // the trigger that enters this state from any state
    std::vector<StateEvent> events;
    void Fields(FieldVisitor& v);
  };

  // Room for the parameters a model's code sets, made with the animator, so that the first
  // use of a parameter in the middle of a run allocates nothing (short names fit in place).
  static constexpr size_t RESERVED_PARAMETERS = 8;

  Animator() { parameters_.reserve(RESERVED_PARAMETERS); }

  void Fields(FieldVisitor& v) override;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // True while the trigger is set and no state has used it up.
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Enters a state by name at its start.
  void Play(std::string_view stateName);
  const std::string& CurrentState() const { return current_; }
  bool IsInState(std::string_view name) const { return current_ == name; }
  // Seconds in the current state, scaled by `speed`.
  float StateTime() const { return stateTime_; }

  // The latest triggers fired (up to TRIGGER_HISTORY_SIZE), oldest first.
  size_t TriggerHistoryCount() const { return historyCount_; }
  std::string_view TriggerHistoryAt(size_t index) const;
  std::string_view LastTrigger() const;
  // Every trigger ever fired, counted.
  uint64_t TriggerTotal() const { return triggerTotal_; }
  // The history as a list (for tests and tools; allocates).
  std::vector<std::string> RecentTriggers() const;

  // Advances the current state by `deltaTime` seconds (before `speed`); the frame loop calls it.
  void Advance(float deltaTime);

  // Designer data.
  float speed = 1.0f;
  std::string defaultState;
  std::vector<State> states;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::TRIGGER;
    float number = 0.0f;
    int integer = 0;
    bool flag = false;
  };

  Parameter& ParameterFor(std::string_view name, AnimatorParameterKind kind);
  const Parameter* FindParameter(std::string_view name) const;
  const State* FindState(std::string_view name) const;
  const State* StateTakingTrigger(std::string_view trigger) const;
  void Enter(std::string_view name);
  void FireEvents(const State& state, float from, float to);
  void RecordTrigger(size_t parameterIndex);

  std::vector<Parameter> parameters_;
  std::string current_;
  float stateTime_ = 0.0f;
  uint64_t entries_ = 0;  // counts state entries, so a step can tell that an event switched
  std::array<uint32_t, TRIGGER_HISTORY_SIZE> history_{};
  size_t historyStart_ = 0;
  size_t historyCount_ = 0;
  uint64_t triggerTotal_ = 0;
};

}  // namespace engine
