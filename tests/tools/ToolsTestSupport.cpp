/*
 * Gives the tool tests two ways to look at audio: as a zip package stores it and as samples.
 * Package entries are read into memory whole, and a sound is found through the package's manifest.
 * Encoded bytes then go either through vorbisfile, reading from memory by way of three callbacks
 * that share one cursor, or through the runtime's own decoder. Failures to open or decode come
 * back as an empty optional.
 */
#include "ToolsTestSupport.h"

#include <vorbis/vorbisfile.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "runtime/AudioDevice.h"
#include "runtime/SoundBuffer.h"

namespace tools_test {

namespace fs = std::filesystem;

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::map<std::string, std::vector<uint8_t>>> readZip(const fs::path& path) {
  int error = 0;
  // ZIP_CHECKCONS makes libzip apply stricter consistency checks, so an archive that fails them
  // also ends as nullopt.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) return std::nullopt;
  std::map<std::string, std::vector<uint8_t>> entries;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    std::vector<uint8_t> bytes(stat.size);
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    if (file) {
      zip_fread(file, bytes.data(), stat.size);
      zip_fclose(file);
    }
    // The key is copied out of the archive's own name, so this must come before zip_close; a
    // repeated name keeps the later entry.
    entries[stat.name] = std::move(bytes);
  }
  zip_close(archive);
  return entries;
}

namespace {

struct Memory {
  const std::vector<uint8_t>* bytes;
  size_t position = 0;
};

size_t readMemory(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  // The cursor never passes the end, because seekMemory refuses such targets, so this subtraction
  // cannot wrap. With 100 bytes left, a request for 4096 single bytes returns 100 and the next
  // returns 0, the end of the data.
  size_t n = std::min(size * count, m->bytes->size() - m->position);
  std::memcpy(out, m->bytes->data() + m->position, n);
  m->position += n;
  return size ? n / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position : m->bytes->size();
  ogg_int64_t target = base + offset;
  // The end itself is a valid target, so seeking there and asking tellMemory gives the length. In
  // 1000 bytes, SEEK_END with -200 lands on 800, while +1 is refused and leaves the cursor where
  // it was.
  if (target < 0 || target > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
  m->position = static_cast<size_t>(target);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->position); }

}  // namespace

std::optional<Decoded> decodeOgg(const std::vector<uint8_t>& bytes) {
  Memory memory{&bytes};
  // No close callback: the bytes belong to the caller, so ov_clear frees only the decoder's state.
  ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  OggVorbis_File file;
  if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
  Decoded decoded;
  vorbis_info* info = ov_info(&file, -1);
  decoded.rate = static_cast<int>(info->rate);
  decoded.channels = info->channels;
  while (true) {
    float** pcm = nullptr;
    int section = 0;
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    // Zero marks the end of the stream; a negative error code also stops here, keeping the samples
    // decoded so far.
    if (frames <= 0) break;
    for (long i = 0; i < frames; ++i) {
      // Vorbis hands over one array per channel; stereo is stored as left 0, right 0, left 1,
      // right 1.
      for (int c = 0; c < decoded.channels; ++c) decoded.samples.push_back(pcm[c][i]);
    }
  }
  ov_clear(&file);
  return decoded;
}

std::vector<uint8_t> packagedSound(const std::string& package, const std::string& name) {
  auto entries = readZip(std::string(PACKAGES_DIR) + "/" + package + ".pkg");
  if (!entries) return {};
  const auto& text = (*entries)["manifest.json"];
  const auto manifest = nlohmann::json::parse(text.begin(), text.end());
  const auto& symbol = manifest["symbols"][name];
  // The manifest lists symbols of several kinds; only a sound's "file" names the entry to return.
  if (symbol["kind"] != "sound") return {};
  return (*entries)[symbol["file"].get<std::string>()];
}

std::optional<synth::Audio> asPlayed(const std::vector<uint8_t>& bytes) {
  auto buffer = rt::SoundBuffer::decode(bytes.data(), bytes.size());
  if (!buffer) return std::nullopt;
  synth::Audio audio;
  // Rate and channels are the output device's, not the encoded file's.
  audio.rate = rt::AudioDevice::kFrequency;
  audio.channels = rt::AudioDevice::kChannels;
  const auto* samples = reinterpret_cast<const int16_t*>(buffer->bytes());
  // Two bytes per 16-bit sample, counted across all channels.
  audio.samples.resize(buffer->byteCount() / 2);
  // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5; the top value, 32767, stays just under
  // 1.
  for (size_t i = 0; i < audio.samples.size(); ++i) audio.samples[i] = static_cast<float>(samples[i]) / 32768.0f;
  return audio;
}

}  // namespace tools_test
