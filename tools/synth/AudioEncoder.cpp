/*
 * Turns interleaved float samples into the bytes of an Ogg Vorbis or WAV file, held in memory. The
 * Ogg path sets up a VorbisStream, writes header pages, feeds the audio in chunks and collects
 * finished pages. The WAV path writes a fixed header and then 16-bit samples. The file name's
 * ending picks between them.
 */
#include "AudioEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synth {

namespace {

void append(std::vector<uint8_t>& out, const unsigned char* data, long size) {
  out.insert(out.end(), data, data + size);
}

void appendTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Low byte first: 0x0102 in 2 bytes gives 02 01.
void appendLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Good for one encoding: encode() ends the stream and moves the bytes out, so it must not be
// called twice.
class VorbisStream {
 public:
  VorbisStream(const Audio& audio, float quality) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, audio.channels, audio.rate, quality) != 0) {
      // The destructor does not run when the constructor throws, so info_ is cleared here.
      vorbis_info_clear(&info_);
      throw std::runtime_error("the Vorbis encoder refuses this rate or channel count");
    }
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, 1);  // a fixed serial keeps builds identical
  }
  ~VorbisStream() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  std::vector<uint8_t> encode(const Audio& audio) {
    writeHeaders();
    const size_t chunk = 4096;
    size_t frames = audio.frames();
    for (size_t done = 0; done < frames; done += chunk) {
      size_t n = std::min(chunk, frames - done);
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        // The encoder wants one array per channel: with 2 channels, channel 1 of frame 3 comes
        // from index 3 * 2 + 1 = 7.
        for (int c = 0; c < audio.channels; ++c) buffer[c][i] = audio.samples[(done + i) * audio.channels + c];
      }
      vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
      drain();
    }
    // Zero frames mark the end of the input, which lets drain() fetch the last blocks.
    vorbis_analysis_wrote(&dsp_, 0);
    drain();
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) writePage(page);
    return std::move(out_);
  }

 private:
  // The flush ends the page after the headers, since Vorbis audio must begin on a fresh page.
  void writeHeaders() {
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &id);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) writePage(page);
  }

  // Takes the blocks the encoder has ready; pages are written as they fill up, and encode()
  // flushes the remainder.
  void drain() {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) writePage(page);
      }
    }
  }

  void writePage(const ogg_page& page) {
    append(out_, page.header, page.header_len);
    append(out_, page.body, page.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  std::vector<uint8_t> out_;
};

}  // namespace

std::vector<uint8_t> AudioEncoder::ogg(const Audio& audio, float quality) {
  VorbisStream stream(audio, quality);
  return stream.encode(audio);
}

std::vector<uint8_t> AudioEncoder::wav(const Audio& audio) {
  uint32_t dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  appendTag(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  appendLE(out, 36 + dataBytes, 4);
  appendTag(out, "WAVE");
  appendTag(out, "fmt ");
  appendLE(out, 16, 4);
  appendLE(out, 1, 2);  // PCM
  appendLE(out, audio.channels, 2);
  appendLE(out, audio.rate, 4);
  appendLE(out, audio.rate * audio.channels * 2, 4);
  appendLE(out, audio.channels * 2, 2);
  appendLE(out, 16, 2);
  appendTag(out, "data");
  appendLE(out, dataBytes, 4);
  for (float s : audio.samples) {
    // 1.0 becomes 32767 and -1.0 becomes -32767; without the clamp, louder samples would not fit
    // the 16-bit cast.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    appendLE(out, static_cast<uint32_t>(static_cast<int16_t>(v)), 2);
  }
  return out;
}

std::vector<uint8_t> AudioEncoder::forFileName(const Audio& audio, const std::string& name) {
  // The length test keeps the subtraction from wrapping on short names. The match is
  // case-sensitive, so ".WAV" gives Ogg.
  bool isWav = name.size() >= 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
  return isWav ? wav(audio) : ogg(audio);
}

}  // namespace synth
