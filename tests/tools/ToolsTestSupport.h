#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Audio.h"

namespace tools_test {

std::vector<uint8_t> readFile(const std::filesystem::path& path);

// Every entry of a zip file by name; nullopt when it cannot be opened.
std::optional<std::map<std::string, std::vector<uint8_t>>> readZip(const std::filesystem::path& path);

// Decoded Ogg Vorbis: interleaved samples and the stream's layout.
struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
  size_t frames() const { return channels ? samples.size() / channels : 0; }
};
std::optional<Decoded> decodeOgg(const std::vector<uint8_t>& bytes);

// The encoded bytes a built package holds for a sound; empty when it holds none.
std::vector<uint8_t> packagedSound(const std::string& package, const std::string& name);

// The samples the game plays: decoded by the game's own decoder into the output's format.
std::optional<synth::Audio> asPlayed(const std::vector<uint8_t>& bytes);

}  // namespace tools_test
