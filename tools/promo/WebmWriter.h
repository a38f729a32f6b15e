// Writes RGBA pictures as a small VP9 movie in a WebM file (libavformat, libavcodec).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace promo {

class WebmWriter {
 public:
  // A movie of `width` x `height` at `fps` pictures a second; false from IsOpen when the file
  // or the VP9 encoder cannot be had (the reason is printed).
  WebmWriter(const std::string& file, int width, int height, int fps);
  ~WebmWriter();
  bool IsOpen() const;

  // One picture of `sourceWidth` x `sourceHeight` RGBA pixels with `stride` bytes a row (a
  // negative stride walks a bottom-up image from its top row), scaled to the movie's size.
  bool Add(const uint8_t* rgba, int sourceWidth, int sourceHeight, int stride);
  // Flushes the encoder and finishes the file; false when anything failed.
  bool Finish();

  struct State;

 private:
  bool Encode();
  std::unique_ptr<State> s_;
};

}  // namespace promo
