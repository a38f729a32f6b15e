// A component that plays a video clip (or a movie at a url). A player becomes prepared one
// frame after it is asked to play, then plays for the clip's length in real time, looping or
// stopping at the end. In a window it also decodes the clip's movie file into a picture
// (GetFrame, shown by a VideoSurface); headless it keeps only the time. A url source has no
// known length and plays until it is stopped.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoDecoder.h"
#include "platform/render/ui/TexturePixels.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class VideoPlayer : public Component {
  SS_OBJECT(VideoPlayer, Component)

 public:
  using Event = std::function<void(VideoPlayer&)>;

  void Fields(FieldVisitor& v) override;

  // Played when no clip is set.
  std::string url;
  bool loop = true;
  bool playOnAwake = true;

  // Called when the source is ready, just before it starts playing.
  Event prepareCompleted;
  // Called each time playback reaches the end of the clip.
  Event loopPointReached;

  VideoClip* GetClip() const;
  // A new source stops the player and must be prepared again.
  void SetClip(VideoClip* clip);

  // Gets the source ready without playing it.
  void Prepare();
  void Play();
  void Pause();
  void Stop();
  bool IsPrepared() const { return prepared_; }
  // True from Play until Stop, Pause or (without loop) the end of the clip.
  bool IsPlaying() const { return playing_; }
  // Seconds into the clip.
  double GetTime() const { return time_; }
  // The picture at the current time, when frames are being decoded (in a window); none
  // otherwise.
  const TexturePixels* GetFrame() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  bool HasSource() const { return GetClip() != nullptr || !url.empty(); }
  void Finish();
  void OpenDecoder();

  Asset<VideoClip> clipAsset_;
  Ref<VideoClip> clip_;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  double time_ = 0.0;
  // Pictures of the clip, when decoding is on.
  std::unique_ptr<VideoDecoder> decoder_;
};

}  // namespace engine
