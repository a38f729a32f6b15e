// VP9 in WebM through Debian's FFmpeg libraries.
#include "WebmWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

namespace promo {

// Encodes pictures as VP9 and muxes them into a WebM file. The constructor sets up the library
// objects held here and sets `open` last, so a failure on the way leaves a writer whose Add and
// Finish return false. Each Add scales a picture, sends it to the encoder and drains the ready
// packets into the file. Finish drains the delayed ones and writes the trailer; destruction only
// frees, so a complete movie needs Finish.
struct WebmWriter::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  int64_t next = 0;
  bool open = false;
  bool failed = false;

  ~State() {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    // The file handle belongs to the format context, so it is closed before the context is freed.
    // Formats flagged NOFILE have no such handle to close.
    if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

WebmWriter::WebmWriter(const std::string& file, int width, int height, int fps) : s_(std::make_unique<State>()) {
  const AVCodec* vp9 = avcodec_find_encoder_by_name("libvpx-vp9");
  if (!vp9 || avformat_alloc_output_context2(&s_->format, nullptr, "webm", file.c_str()) < 0) {
    std::fprintf(stderr, "make-promo-clips: no VP9 encoder or WebM writer in this libavcodec\n");
    return;
  }
  s_->codec = avcodec_alloc_context3(vp9);
  s_->codec->width = width;
  s_->codec->height = height;
  s_->codec->time_base = AVRational{1, fps};
  s_->codec->framerate = AVRational{fps, 1};
  s_->codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most two seconds between key frames: 40 pictures at 20 fps.
  s_->codec->gop_size = fps * 2;
  // Constant quality, small files: the clips are thumbnails on a button.
  av_opt_set(s_->codec->priv_data, "crf", "38", 0);
  av_opt_set(s_->codec->priv_data, "b", "0", 0);
  av_opt_set(s_->codec->priv_data, "deadline", "good", 0);
  // Such a container keeps the codec's headers once in the file header, and the encoder must know
  // this before it is opened.
  if (s_->format->oformat->flags & AVFMT_GLOBALHEADER) s_->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  s_->stream = avformat_new_stream(s_->format, nullptr);
  // A wish: the muxer sets the stream's time base when it writes the header.
  if (s_->stream) s_->stream->time_base = s_->codec->time_base;
  // The order matters: the stream's parameters are copied from the opened encoder, and the header
  // needs both those parameters and the open file. The first failure skips the rest.
  if (!s_->stream || avcodec_open2(s_->codec, vp9, nullptr) < 0 ||
      avcodec_parameters_from_context(s_->stream->codecpar, s_->codec) < 0 ||
      avio_open(&s_->format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(s_->format, nullptr) < 0) {
    std::fprintf(stderr, "make-promo-clips: %s cannot be written\n", file.c_str());
    return;
  }
  s_->frame = av_frame_alloc();
  s_->frame->format = AV_PIX_FMT_YUV420P;
  s_->frame->width = width;
  s_->frame->height = height;
  s_->packet = av_packet_alloc();
  // The buffer is sized from the format, width and height set above.
  s_->open = av_frame_get_buffer(s_->frame, 0) == 0;
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
WebmWriter::~WebmWriter() = default;

bool WebmWriter::IsOpen() const { return s_->open; }

bool WebmWriter::Add(const uint8_t* rgba, int sourceWidth, int sourceHeight, int stride) {
  if (!s_->open) return false;
  // The scaler is reused while the source size stays the same and rebuilt when it changes.
  s_->scale = sws_getCachedContext(s_->scale, sourceWidth, sourceHeight, AV_PIX_FMT_RGBA, s_->codec->width,
                                   s_->codec->height, AV_PIX_FMT_YUV420P, SWS_AREA, nullptr, nullptr, nullptr);
  // The encoder may still hold the previous picture's buffer; this gives the frame a new one in
  // that case instead of overwriting it.
  if (!s_->scale || av_frame_make_writable(s_->frame) < 0) return false;
  const uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  sws_scale(s_->scale, planes, strides, 0, sourceHeight, s_->frame->data, s_->frame->linesize);
  // Time counts in pictures, matching the codec's time base of 1/fps: at 20 fps, picture 40 stands
  // at second 2.
  s_->frame->pts = s_->next++;
  return avcodec_send_frame(s_->codec, s_->frame) >= 0 && Encode();
}

// One picture may yield no packet or several, so the loop runs until the encoder has nothing
// ready.
bool WebmWriter::Encode() {
  while (true) {
    int got = avcodec_receive_packet(s_->codec, s_->packet);
    // Wanting more input, or (flushing) all out: done for now.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    // From picture counts to the stream's units: at 20 fps with a millisecond time base, 3 becomes
    // 150.
    av_packet_rescale_ts(s_->packet, s_->codec->time_base, s_->stream->time_base);
    s_->packet->stream_index = s_->stream->index;
    if (av_interleaved_write_frame(s_->format, s_->packet) < 0) return false;
  }
}

bool WebmWriter::Finish() {
  if (!s_->open) return false;
  // A null frame tells the encoder that no more input comes, which releases the packets it held
  // back.
  bool ok = avcodec_send_frame(s_->codec, nullptr) >= 0 && Encode();
  // The trailer call stands before `ok` so that it runs even when flushing failed.
  ok = av_write_trailer(s_->format) == 0 && ok;
  s_->open = false;
  return ok;
}

}  // namespace promo
