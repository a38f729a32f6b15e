// Playing named clips by their lengths.
#include "platform/render/Animation.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/time/Time.h"

namespace engine {

SS_DEFINE_TYPE(Animation);

void Animation::Clip::Fields(FieldVisitor& v) {
  v("name", name);
  v("length", length);
  v("loop", loop);
  v("scales", scales);
  v("scaleFrom", scaleFrom);
  v("scaleTo", scaleTo);
  v("ease", ease);
}

void Animation::Fields(FieldVisitor& v) {
  v("clips", clips);
  v("clip", clip);
  v("playAutomatically", playAutomatically);
}

void Animation::OnEnable() {
  if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnUpdate() { Advance(Time::DeltaTime()); }

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view clipName) {
  const Clip* found = FindClip(clipName);
  if (!found) {
    Log::Warning("[Animation] '" + gameObject().GetName() + "' has no clip '" + std::string(clipName) + "'");
    return false;
  }
  current_ = found->name;
  length_ = found->length;
  loop_ = found->loop;
  time_ = 0.0f;
  playing_ = true;
  ++playCount_;
  motionClip_ = found->scales ? static_cast<int>(found - clips.data()) : -1;
  // A clip of no length is over as soon as it starts.
  if (length_ <= 0.0f) playing_ = false;
  ApplyMotion();
  return true;
}

void Animation::Stop() { playing_ = false; }

float Animation::NormalizedTime() const { return length_ > 0.0f ? time_ / length_ : 1.0f; }

void Animation::Advance(float deltaTime) {
  if (!playing_ || deltaTime <= 0.0f) return;
  time_ += deltaTime;
  if (time_ >= length_) {
    if (loop_) {
      time_ = std::fmod(time_, length_);
    } else {
      time_ = length_;
      playing_ = false;
    }
  }
  ApplyMotion();
}

void Animation::ApplyMotion() const {
  if (motionClip_ < 0 || motionClip_ >= static_cast<int>(clips.size())) return;
  const Clip& c = clips[static_cast<size_t>(motionClip_)];
  transform().SetLocalScale(LerpUnclamped(c.scaleFrom, c.scaleTo, EaseValue(c.ease, NormalizedTime())));
}

const Animation::Clip* Animation::FindClip(std::string_view clipName) const {
  for (const Clip& c : clips) {
    if (c.name == clipName) return &c;
  }
  return nullptr;
}

}  // namespace engine
