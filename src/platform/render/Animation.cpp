// Playing named clips by their lengths.
#include "platform/render/Animation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"
#include "platform/render/Animator.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

SS_DEFINE_TYPE(Animation);

void Animation::Key::Fields(FieldVisitor& v) {
  v("time", time);
  v("value", value);
}

void Animation::Track::Fields(FieldVisitor& v) {
  v("path", path);
  v("property", property);
  v("keys", keys);
}

void Animation::ColorKey::Fields(FieldVisitor& v) {
  v("time", time);
  v("value", value);
}

void Animation::ColorTrack::Fields(FieldVisitor& v) {
  v("path", path);
  v("property", property);
  v("keys", keys);
}

void Animation::Clip::Fields(FieldVisitor& v) {
  v("name", name);
  v("length", length);
  v("loop", loop);
  v("tracks", tracks);
  v("colorTracks", colorTracks);
}

namespace {

// Straight from key to key; the ends hold.
template <class Keys, class Value>
Value SampleKeys(const Keys& keys, float time, Value none) {
  if (keys.empty()) return none;
  if (time <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    if (time > b.time) continue;
    float span = b.time - a.time;
    return span > 0.0f ? Lerp(a.value, b.value, (time - a.time) / span) : b.value;
  }
  return keys.back().value;
}

// Whether the clip only turns parts below the object, so the object's drawn parts stay within
// their reach whatever the pose.
bool TurnsPartsOnly(const Animation::Clip& clip) {
  for (const Animation::Track& track : clip.tracks) {
    if (track.path.empty() || track.property != AnimatedProperty::LOCAL_EULER_ANGLES) return false;
  }
  return true;
}

// The most a part's scale stretches a length.
float Stretch(const Transform& t) {
  Vec3 s = t.GetLocalScale();
  return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// The most `t`'s world placement stretches a length: turns keep lengths, so its scales and its
// parents' multiplied.
float WorldStretch(const Transform& t) {
  float stretch = 1.0f;
  for (const Transform* at = &t; at; at = at->GetParent()) stretch *= Stretch(*at);
  return stretch;
}

// How far from `t`'s origin, in its own space, the renderers at and below it reach, however
// the parts below it are turned.
float ReachBelow(const Transform& t) {
  float reach = 0.0f;
  for (const auto& component : t.gameObject().Components()) {
    if (!component->GetType().IsA(Renderer::StaticType())) continue;
    Bounds local = static_cast<const Renderer&>(*component).GetLocalBounds();
    reach = std::max(reach, Length(local.center) + Length(local.Extents()));
  }
  for (int i = 0; i < t.GetChildCount(); ++i) {
    const Transform& part = *t.GetChild(i);
    reach = std::max(reach, Length(part.GetLocalPosition()) + Stretch(part) * ReachBelow(part));
  }
  return reach;
}

}  // namespace

Vec3 Animation::Sample(const std::vector<Key>& keys, float time) { return SampleKeys(keys, time, Vec3::Zero()); }

Color Animation::Sample(const std::vector<ColorKey>& keys, float time) {
  return SampleKeys(keys, time, Color::Clear());
}

void Animation::Fields(FieldVisitor& v) {
  v("clips", clips);
  v("clip", clip);
  v("playAutomatically", playAutomatically);
  v("cullingType", cullingType);
}

// Room for the targets of the largest clip, so playing a clip later allocates nothing.
void Animation::OnCreate() {
  size_t tracks = 0;
  size_t colorTracks = 0;
  for (const Clip& c : clips) {
    tracks = std::max(tracks, c.tracks.size());
    colorTracks = std::max(colorTracks, c.colorTracks.size());
  }
  trackTargets_.reserve(tracks);
  colorTargets_.reserve(colorTracks);
}

void Animation::OnEnable() {
  if (playAutomatically && !clip.empty()) Play();
}

// A disabled player is not told when frames are drawn, and its object may be drawn again later.
void Animation::OnDisable() { PutHeldPose(); }

void Animation::OnUpdate() {
  // Most players stand still most of the time (a clip that ended, none started yet).
  if (!playing_) return;
  const Animator* animator = FindAnimator();
  Advance(Time::DeltaTime() * (animator ? animator->speed : 1.0f));
}

// Looked up again only when the object's components changed: a removed or destroyed animator
// is never read, and one added later is found.
const Animator* Animation::FindAnimator() {
  uint32_t version = gameObject().ComponentsVersion();
  if (animatorVersion_ != version) {
    animator_ = GetComponent<Animator>();
    animatorVersion_ = version;
  }
  return animator_;
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view clipName) {
  const Clip* found = FindClip(clipName);
  if (!found) {
    Log::Warning("[Animation] '" + gameObject().GetName() + "' has no clip '" + std::string(clipName) + "'");
    return false;
  }
  PutHeldPose();
  current_ = found->name;
  trackClip_ = static_cast<size_t>(found - clips.data());
  hasTracks_ = true;
  trackTargets_.clear();
  for (const Track& track : found->tracks) {
    trackTargets_.emplace_back(track.path.empty() ? &transform() : transform().Find(track.path));
    if (!trackTargets_.back()) {
      WarnMissing(track.path, found->name);
    }
  }
  colorTargets_.clear();
  for (const ColorTrack& track : found->colorTracks) {
    Transform* at = track.path.empty() ? &transform() : transform().Find(track.path);
    Renderer* renderer = at ? at->gameObject().GetComponent<Renderer>() : nullptr;
    // The renderer's own copy, so a flash on one object leaves the shared asset alone.
    colorTargets_.emplace_back(renderer ? renderer->GetMaterial() : nullptr);
    if (!colorTargets_.back()) WarnMissing(track.path, found->name);
  }
  bool holds = cullingType == AnimationCulling::BASED_ON_RENDERERS;
  reach_ = holds && TurnsPartsOnly(*found) ? ReachBelow(transform()) : -1.0f;
  length_ = found->length;
  loop_ = found->loop;
  time_ = 0.0f;
  playing_ = true;
  ++playCount_;
  // A clip of no length is over as soon as it starts.
  if (length_ <= 0.0f) playing_ = false;
  ApplyTracks();
  return true;
}

void Animation::WarnMissing(const std::string& path, const std::string& clipName) const {
  Log::Warning("[Animation] '" + gameObject().GetName() + "' has nothing at '" + path + "' for clip '" + clipName +
               "'");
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
  Pose();
}

void Animation::Pose() {
  if (cullingType == AnimationCulling::ALWAYS_ANIMATE) {
    ApplyTracks();
  } else if (!poseHeld_) {
    poseHeld_ = true;
    RenderWorld::Current().Hold(*this);
  }
}

bool Animation::CannotShow(const Frustum& view) const {
  if (reach_ < 0.0f) return false;
  // A margin for rounding: the box must hold the renderers' own boxes in any pose.
  float reach = reach_ * WorldStretch(transform()) * 1.001f + 0.001f;
  return view.Outside(Bounds(transform().GetPosition(), Vec3::One() * (2.0f * reach)));
}

void Animation::PutHeldPose() {
  if (!poseHeld_) return;
  RenderWorld::Current().Release(*this);
  poseHeld_ = false;
  ApplyTracks();
}

void Animation::ApplyTracks() {
  if (!hasTracks_ || trackClip_ >= clips.size()) return;
  const std::vector<Track>& tracks = clips[trackClip_].tracks;
  for (size_t i = 0; i < tracks.size() && i < trackTargets_.size(); ++i) {
    Transform* target = trackTargets_[i].Get();
    if (!target) continue;
    Vec3 value = Sample(tracks[i].keys, time_);
    switch (tracks[i].property) {
      case AnimatedProperty::LOCAL_POSITION: target->SetLocalPosition(value); break;
      case AnimatedProperty::LOCAL_EULER_ANGLES: target->SetLocalEulerAngles(value); break;
      case AnimatedProperty::LOCAL_SCALE: target->SetLocalScale(value); break;
    }
  }
  const std::vector<ColorTrack>& colorTracks = clips[trackClip_].colorTracks;
  for (size_t i = 0; i < colorTracks.size() && i < colorTargets_.size(); ++i) {
    if (Material* material = colorTargets_[i].Get()) {
      material->SetColor(colorTracks[i].property, Sample(colorTracks[i].keys, time_));
    }
  }
}

const Animation::Clip* Animation::FindClip(std::string_view clipName) const {
  for (const Clip& c : clips) {
    if (c.name == clipName) return &c;
  }
  return nullptr;
}

}  // namespace engine
