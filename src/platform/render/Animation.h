// The legacy clip player: plays one named clip at a time (a jump pad's "Spring", the settings
// drawer's "Setting Open", a runner's "Run"). The clips are content; each has a name and a
// length, so the player knows when it ends, and keyframe tracks: each moves one transform of
// the object or below it (by path; empty for the object itself), its local position, rotation
// (Euler angles) or scale, through keys at times within the clip, straight from key to key,
// holding the first key's value before it and the last key's after it. Colour tracks do the same
// for a named colour of a renderer's own material (a flash, a glow fading out). An Animator on
// the same object plays the clip named like each state it enters, and its playback speed is the
// clips'. A player whose tracks move only what is drawn (an officer's swinging limbs, which
// nothing else reads or writes) may hold its pose back until a frame is drawn: headless frames
// then never pay for it, and a drawn frame shows the same pose as if it had been put at once.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/data/EnumInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
class Frustum;
class Material;
class Transform;

enum class AnimatedProperty { LOCAL_POSITION, LOCAL_EULER_ANGLES, LOCAL_SCALE };
SS_ENUM(AnimatedProperty, LOCAL_POSITION, LOCAL_EULER_ANGLES, LOCAL_SCALE);

// When a playing clip's pose reaches the transforms: every frame, or only before a frame is
// drawn (and before another clip starts or the player is disabled). A held pose of a clip that
// only turns parts below the object stays held while no part of it can show in the frame; the
// parts below such an object keep their places and sizes.
enum class AnimationCulling { ALWAYS_ANIMATE, BASED_ON_RENDERERS };
SS_ENUM(AnimationCulling, ALWAYS_ANIMATE, BASED_ON_RENDERERS);

class Animation : public Component {
  SS_OBJECT(Animation, Component)

 public:
  struct Key {
    float time = 0.0f;  // seconds into the clip
    Vec3 value;
    void Fields(FieldVisitor& v);
  };
  struct Track {
    std::string path;  // below the animated object; empty: the object itself
    AnimatedProperty property = AnimatedProperty::LOCAL_POSITION;
    std::vector<Key> keys;  // in time order
    void Fields(FieldVisitor& v);
  };
  struct ColorKey {
    float time = 0.0f;
    Color value;
    void Fields(FieldVisitor& v);
  };
  struct ColorTrack {
    std::string path;                 // the renderer's object below the animated one; empty: itself
    std::string property = "_Color";  // the material's colour name
    std::vector<ColorKey> keys;       // in time order
    void Fields(FieldVisitor& v);
  };
  struct Clip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<ColorTrack> colorTracks;
    void Fields(FieldVisitor& v);
  };

  // The value of `keys` at `time`: straight between the keys around it, the first key's value
  // before it and the last key's after it; zero without keys.
  static Vec3 Sample(const std::vector<Key>& keys, float time);
  // The same for colour keys (clear without keys).
  static Color Sample(const std::vector<ColorKey>& keys, float time);

  Animation() = default;

  void Fields(FieldVisitor& v) override;

  // Plays the default clip (`clip`), or the named one, from its start; false (logged) when
  // there is no such clip.
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view clipName) const { return playing_ && current_ == clipName; }
  bool HasClip(std::string_view clipName) const { return FindClip(clipName) != nullptr; }
  // The clip playing or played last (empty before the first).
  const std::string& CurrentClip() const { return current_; }
  // Seconds into the current clip, and the same as a fraction of its length.
  float ClipTime() const { return time_; }
  float NormalizedTime() const;
  // How many times a clip was started.
  int PlayCount() const { return playCount_; }

  // Advances the playing clip by `deltaTime` seconds; the frame loop calls it.
  void Advance(float deltaTime);
  // Whether a pose is held back for the next drawn frame.
  bool HoldsPose() const { return poseHeld_; }

  // Designer data.
  std::vector<Clip> clips;
  std::string clip;  // the default clip
  bool playAutomatically = false;
  AnimationCulling cullingType = AnimationCulling::ALWAYS_ANIMATE;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  friend class RenderWorld;

  const Animator* FindAnimator();
  const Clip* FindClip(std::string_view clipName) const;
  // Puts the current clip's tracks at the clip time on their transforms and materials.
  void ApplyTracks();
  // Puts the pose now, or holds it for the next drawn frame.
  void Pose();
  // Puts a held pose, if there is one, so what comes next starts from it.
  void PutHeldPose();
  // Whether no part of the object can show through `view`, whatever pose the clip gives.
  bool CannotShow(const Frustum& view) const;
  void WarnMissing(const std::string& path, const std::string& clipName) const;

  // The clip of the tracks playing, by its place in `clips`, and where each track's transform is.
  size_t trackClip_ = 0;
  bool hasTracks_ = false;
  std::vector<Ref<Transform>> trackTargets_;
  std::vector<Ref<Material>> colorTargets_;
  // How far from the object's origin, in its own space, its drawn parts reach while the clip
  // turns them; negative when the clip may move them further (or the pose is never held).
  float reach_ = -1.0f;

  std::string current_;
  float time_ = 0.0f;
  float length_ = 0.0f;
  bool loop_ = false;
  bool playing_ = false;
  bool poseHeld_ = false;
  int playCount_ = 0;
  // The object's animator as last found, for the components version it was found at.
  const Animator* animator_ = nullptr;
  uint32_t animatorVersion_ = 0;
};

}  // namespace engine
