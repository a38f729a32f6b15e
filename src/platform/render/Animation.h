// The legacy clip player: plays one named clip at a time (a jump pad's "Spring", the settings
// drawer's "Setting Open"). The clips are content; each has a name and a length, so the player
// knows when it ends. A clip may also carry a scale motion of its object (from one local scale
// to another over its length, eased), which is how a drawer folds out of its button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/motion/Ease.h"

namespace engine {

class Animation : public Component {
  SS_OBJECT(Animation, Component)

 public:
  struct Clip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    // The scale motion: off unless `scales`; the object holds `scaleTo` once the clip ends.
    bool scales = false;
    Vec3 scaleFrom = Vec3::One();
    Vec3 scaleTo = Vec3::One();
    Ease ease = Ease::OUT_BACK;
    void Fields(FieldVisitor& v);
  };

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

  // Designer data.
  std::vector<Clip> clips;
  std::string clip;  // the default clip
  bool playAutomatically = false;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  const Clip* FindClip(std::string_view clipName) const;
  void ApplyMotion() const;

  std::string current_;
  float time_ = 0.0f;
  float length_ = 0.0f;
  bool loop_ = false;
  bool playing_ = false;
  int playCount_ = 0;
  int motionClip_ = -1;  // index of the playing clip, while it carries a motion
};

}  // namespace engine
