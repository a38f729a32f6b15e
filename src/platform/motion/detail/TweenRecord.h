// One slot of the tween pool: what a tween animates, how its time runs and where it stands.
// The manager keeps the fields read every frame here and the callables apart (TweenActions),
// so a frame over thousands of tweens walks little memory.
#pragma once

#include "platform/core/Ref.h"
#include "platform/motion/Ease.h"
#include "platform/motion/TweenOptions.h"
#include "platform/motion/TweenValue.h"

#include <cstdint>

namespace engine {

// What a tween changes. Transform kinds read and write their target transform; VALUE, ALPHA
// and COUNT go through callables; CALLBACK is a point in a sequence; SEQUENCE plays others.
// The transform kinds come first, up to JUMP.
enum class TweenKind : uint8_t {
  POSITION,
  LOCAL_POSITION,
  LOCAL_SCALE,
  ROTATION,            // shortest way, from/to as quaternions
  LOCAL_ROTATION,      // shortest way, from/to as quaternions
  EULER_ANGLES,        // each world Euler angle straight to its target
  LOCAL_EULER_ANGLES,  // each local Euler angle straight to its target
  PUNCH_LOCAL_POSITION,
  PUNCH_LOCAL_SCALE,
  PUNCH_LOCAL_ROTATION,  // on the local Euler angles
  JUMP,                  // world position with hops on top
  VALUE,                 // getter/setter
  ALPHA,                 // getter/setter of a colour, only its alpha changes
  COUNT,                 // from a fixed start, reported through the setter
  CALLBACK,
  SEQUENCE,
};

// Two cache lines; what sequences need only while being built lives in TweenActions.
struct alignas(64) TweenRecord {
  // Changes whenever the slot's tween ends, so old handles stop matching.
  uint32_t generation = 1;
  TweenKind kind = TweenKind::VALUE;
  bool alive = false;
  bool listed = false;   // the slot has an entry in the manager's update list
  bool started = false;  // start values taken (after the delay)
  bool paused = false;
  bool relative = false;    // the end value is an offset from the start value
  bool targetLost = false;  // inside a sequence: the target died, the tween sits still
  bool atEnd = false;       // inside a sequence: reached its end (completion reported)
  bool busy = false;        // being advanced; a completion asked for now waits for it
  bool completeRequested = false;
  bool muted = false;  // a transform tween that writes nothing before its end
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::RESTART;
  TweenClock clock = TweenClock::GAME_TIME;

  int loops = 1;          // kEndlessLoops for ever
  int loop = 0;           // loop being played
  float duration = 0.0f;  // of one loop
  float delay = 0.0f;
  float waited = 0.0f;    // of the delay, at the top level
  float loopTime = 0.0f;  // time into the current loop
  float cursor = -1.0f;   // sequences: the play head within a loop (-1: before the start)
  uint32_t parent = 0;    // sequence slot + 1, or 0 at the top level
  ObjectRef target;       // the transform of a transform kind
  ObjectRef link;         // once set, the tween lives only as long as this object

  TweenValue from;
  TweenValue to;       // end value, punch strength, or end quaternion
  float power = 0.0f;  // jump height, punch elasticity
  int count = 0;       // jumps, punch vibrato
};

}  // namespace engine
