// Movie decoding with libavformat, libavcodec and libswscale.
#include "platform/media/VideoDecoder.h"

#include "platform/core/Log.h"
#include "platform/media/LibAv.h"

#include <cmath>

namespace engine {

namespace {
// Decodes the video stream of a movie file into an RGBA picture of fixed size. Open() sets up the
// file, the codec and the picture buffer; DecodeTo() then pulls pictures until one reaches the
// asked time, with DecodeNext() feeding packets to the codec and Convert() scaling each result
// into `frame_`. The switch kept here starts off, and Open() does not look at it.
bool& Enabled() {
  static bool enabled = false;
  return enabled;
}
}  // namespace

// Owns the FFmpeg objects of one open file. The pointers start null and the free functions accept
// null, so Open() can return at any step and the destructor frees just what was made.
struct VideoDecoder::Streams {
  explicit Streams(const LibAv& libraries) : av(libraries) {}
  const LibAv& av;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* decoded = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  double timeBase = 0.0;
  // Time of the last decoded picture, and whether the file has ended.
  double decodedAt = -1.0;
  bool ended = false;

  ~Streams() {
    av.sws_freeContext(scale);
    av.av_frame_free(&decoded);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&codec);
    av.avformat_close_input(&format);
  }
};

void VideoDecoder::SetEnabled(bool enabled) { Enabled() = enabled; }
bool VideoDecoder::IsEnabled() { return Enabled(); }

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& file, int width, int height) {
  const LibAv* libraries = LibAv::Get();
  if (!libraries) return nullptr;
  const LibAv& av = *libraries;
  auto s = std::make_unique<Streams>(av);
  if (av.avformat_open_input(&s->format, file.c_str(), nullptr, nullptr) < 0 ||
      av.avformat_find_stream_info(s->format, nullptr) < 0) {
    Log::Error("[Video] " + file + " cannot be read");
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  s->stream = av.av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (s->stream < 0 || !codec) {
    Log::Error("[Video] " + file + " has no video this build can decode");
    return nullptr;
  }
  AVStream* stream = s->format->streams[s->stream];
  s->codec = av.avcodec_alloc_context3(codec);
  if (!s->codec || av.avcodec_parameters_to_context(s->codec, stream->codecpar) < 0 ||
      av.avcodec_open2(s->codec, codec, nullptr) < 0) {
    Log::Error("[Video] " + file + ": the decoder cannot be started");
    return nullptr;
  }
  s->timeBase = av_q2d(stream->time_base);
  s->decoded = av.av_frame_alloc();
  s->packet = av.av_packet_alloc();
  auto decoder = std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(s)));
  // A width or height of 0 or less takes the codec's own.
  decoder->frame_.width = width > 0 ? width : decoder->s_->codec->width;
  decoder->frame_.height = height > 0 ? height : decoder->s_->codec->height;
  decoder->frame_.mipmaps = false;
  // Four bytes per pixel, zero until the first picture is converted: 640 × 360 takes 921,600
  // bytes.
  decoder->frame_.pixels.assign(
      static_cast<size_t>(decoder->frame_.width) * static_cast<size_t>(decoder->frame_.height) * 4, 0);
  return decoder;
}

VideoDecoder::VideoDecoder(std::unique_ptr<Streams> streams) : s_(std::move(streams)) {}
VideoDecoder::~VideoDecoder() = default;

double VideoDecoder::Duration() const {
  // The file's duration counts in units of 1 / AV_TIME_BASE seconds; an unknown one gives 0.
  return s_->format->duration > 0 ? static_cast<double>(s_->format->duration) / AV_TIME_BASE : 0.0;
}

// Stops at the first picture at or after `seconds`. With pictures at 0, 0.033 and 0.067, asking
// for 0.05 after a rewind decodes all three and shows the last; asking for 0.06 next decodes
// nothing and returns false.
bool VideoDecoder::DecodeTo(double seconds) {
  if (seconds < asked_) {  // the player went back (it loops): start the file over
    Rewind();
    shown_ = -1.0;
  }
  asked_ = seconds;
  bool changed = false;
  while (shown_ < 0.0 || s_->decodedAt < seconds) {
    if (!DecodeNext()) break;  // the end of the file: its last picture stays
    Convert();
    shown_ = s_->decodedAt;
    changed = true;
  }
  return changed;
}

// One more picture into `decoded`; false at the end of the file.
bool VideoDecoder::DecodeNext() {
  while (true) {
    int got = s_->av.avcodec_receive_frame(s_->codec, s_->decoded);
    if (got == 0) {
      const int64_t pts = s_->decoded->best_effort_timestamp;
      // A picture without a timestamp is placed 1/30 s after the one before. With a time base of
      // 1/1000, a timestamp of 1500 is 1.5 s.
      s_->decodedAt = pts == AV_NOPTS_VALUE ? s_->decodedAt + 1.0 / 30.0 : static_cast<double>(pts) * s_->timeBase;
      return true;
    }
    if (got == AVERROR_EOF) return false;
    if (s_->ended) {
      // The null packet makes the codec give out the pictures it still holds and then AVERROR_EOF,
      // which ends the loop.
      s_->av.avcodec_send_packet(s_->codec, nullptr);  // drain what is left
      continue;
    }
    if (s_->av.av_read_frame(s_->format, s_->packet) < 0) {
      s_->ended = true;
      continue;
    }
    if (s_->packet->stream_index == s_->stream) s_->av.avcodec_send_packet(s_->codec, s_->packet);
    // Packets of other streams, such as sound, are released here too, as each read hands out a new
    // reference.
    s_->av.av_packet_unref(s_->packet);
  }
}

void VideoDecoder::Rewind() {
  s_->av.av_seek_frame(s_->format, s_->stream, 0, AVSEEK_FLAG_BACKWARD);
  // Without the flush the codec would keep pictures from the old position and, once drained, take
  // no more packets.
  s_->av.avcodec_flush_buffers(s_->codec);
  s_->ended = false;
  s_->decodedAt = -1.0;
}

void VideoDecoder::Convert() {
  AVFrame* f = s_->decoded;
  // Reuses the context while sizes and format stay the same; otherwise the old one is freed and
  // replaced, so the result must be stored back.
  s_->scale =
      s_->av.sws_getCachedContext(s_->scale, f->width, f->height, static_cast<AVPixelFormat>(f->format), frame_.width,
                                  frame_.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s_->scale) return;
  uint8_t* planes[4] = {frame_.pixels.data(), nullptr, nullptr, nullptr};
  int strides[4] = {frame_.width * 4, 0, 0, 0};
  s_->av.sws_scale(s_->scale, f->data, f->linesize, 0, f->height, planes, strides);
  ++frame_.revision;
}

}  // namespace engine
