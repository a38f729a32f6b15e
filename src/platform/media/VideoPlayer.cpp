// The headless video player: preparation, playback time, loop and end.
#include "platform/media/VideoPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/FieldVisitor.h"
#include "platform/data/Resources.h"
#include "platform/time/Time.h"

#include <cmath>

namespace engine {

// Playback is a small state machine of flags that Prepare, Play, Pause and Stop set and OnUpdate
// acts on. One update turns preparing_ into prepared_ and opens the decoder; later ones advance
// time_, let Finish handle the end, then bring the picture to that time. Stop keeps the decoder,
// which only SetClip drops.
SS_DEFINE_TYPE(VideoPlayer);
SS_BIND_METHOD(VideoPlayer, Play);
SS_BIND_METHOD(VideoPlayer, Stop);

void VideoPlayer::Fields(FieldVisitor& v) {
  v("clip", clipAsset_);
  v("url", url);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
}

VideoClip* VideoPlayer::GetClip() const { return clip_.WasSet() ? clip_.Get() : clipAsset_.Get(); }

void VideoPlayer::SetClip(VideoClip* clip) {
  clip_ = clip;
  decoder_.reset();
  if (!clip) clipAsset_.SetPath("");
  Stop();
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  if (!HasSource()) {
    Log::Warning("[Video] '" + gameObject().GetName() + "' has no clip or url to play");
    return;
  }
  preparing_ = true;
}

void VideoPlayer::Play() {
  Prepare();
  // Without a source Prepare leaves both flags false, so the player does not start. After Pause,
  // time_ is kept and playback resumes there.
  playing_ = prepared_ || preparing_;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  playing_ = false;
  preparing_ = false;
  prepared_ = false;
  time_ = 0.0;
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && HasSource()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnUpdate() {
  if (preparing_) {
    // Cleared before the listener runs, so a Stop or SetClip made inside it is not overwritten
    // afterwards.
    preparing_ = false;
    prepared_ = true;
    OpenDecoder();
    if (prepareCompleted) prepareCompleted(*this);
    return;  // playing starts with the next frame
  }
  if (!playing_) return;
  time_ += static_cast<double>(Time::UnscaledDeltaTime());
  VideoClip* clip = GetClip();
  if (clip && clip->length > 0.0f && time_ >= static_cast<double>(clip->length)) Finish();
  // Runs after Finish, so a looped time is already wrapped. decoder_ is tested here because a
  // loopPointReached listener may have called SetClip, which resets it.
  if (decoder_) decoder_->DecodeTo(time_);
}

const TexturePixels* VideoPlayer::GetFrame() const { return decoder_ ? &decoder_->Frame() : nullptr; }

// The clip's movie file is a path under the assets folder ("Videos/Promo1.webm").
void VideoPlayer::OpenDecoder() {
  VideoClip* clip = GetClip();
  if (decoder_ || !VideoDecoder::IsEnabled() || !clip || clip->file.empty()) return;
  decoder_ = VideoDecoder::Open(Resources::Current().Root() + "/" + clip->file, clip->width, clip->height);
  if (decoder_) decoder_->DecodeTo(0.0);
}

void VideoPlayer::Finish() {
  // Needs a clip with a positive length, which OnUpdate checks before calling.
  double length = static_cast<double>(GetClip()->length);
  if (loop) {
    // Keeps the overshoot so loops do not drift: with length 10, time 10.25 becomes 0.25.
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;
    time_ = length;
  }
  // Last, so that the listener may stop the player or give it another clip.
  if (loopPointReached) loopPointReached(*this);
}

}  // namespace engine
