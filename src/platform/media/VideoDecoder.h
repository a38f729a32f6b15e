// Decodes a movie file (WebM/VP9, MP4/H.264: whatever Debian's libavcodec reads) into RGBA
// pixels of a chosen size, frame by frame up to a playback time. Decoding is for a window
// that shows the pictures; headless runs leave it off and video players keep only their time.
#pragma once

#include "platform/render/ui/TexturePixels.h"

#include <memory>
#include <string>

namespace engine {

class VideoDecoder {
 public:
  // Whether players decode pictures at all (the window backend turns it on).
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Opens `file`; none (logged) when it cannot be read or has no video it can decode.
  // The pictures are scaled to `width` x `height` (0: the movie's own size).
  static std::unique_ptr<VideoDecoder> Open(const std::string& file, int width, int height);
  ~VideoDecoder();

  // Decodes up to the picture shown at `seconds` from the start; a time before the last
  // one starts the file over (a looping player). True when the picture changed.
  bool DecodeTo(double seconds);
  const TexturePixels& Frame() const { return frame_; }
  // Seconds, as the file says (0 when it does not say).
  double Duration() const;

  struct Streams;

 private:
  explicit VideoDecoder(std::unique_ptr<Streams> streams);
  bool DecodeNext();
  void Rewind();
  void Convert();

  std::unique_ptr<Streams> s_;
  TexturePixels frame_;
  // Time of the picture in frame_ (none yet: below 0), and the time last asked for.
  double shown_ = -1.0;
  double asked_ = 0.0;
};

}  // namespace engine
