// Debian's FFmpeg libraries, opened the first time a movie is decoded rather than when the game
// starts: they bring in well over a hundred other shared libraries, whose loading was most of a
// headless start. Calls go through the function table of the one loaded copy.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {

// The functions the decoder calls, by the library that holds them.
#define SS_LIBAV_FUNCTIONS(X)               \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_flush_buffers)         \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_close_input)         \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)

struct LibAv {
#define SS_LIBAV_POINTER(library, function) decltype(&::function) function = nullptr;
  SS_LIBAV_FUNCTIONS(SS_LIBAV_POINTER)
#undef SS_LIBAV_POINTER

  // The loaded libraries, or none (reported once) when they cannot be opened.
  static const LibAv* Get();
};

}  // namespace engine
