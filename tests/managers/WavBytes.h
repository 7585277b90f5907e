/*
 * Builds a complete WAV file in memory, a 44-byte header followed by sine samples, so that tests
 * can get sounds of an exact length without files on disk.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace testsound {

// A mono 16-bit WAV file of a soft tone, `ms` long at 22 050 Hz (the device converts it).
inline std::shared_ptr<const std::vector<std::uint8_t>> wavBytes(int ms) {
  const std::uint32_t rate = 22050;
  // Whole frames, rounded down: 100 ms gives 2205 frames. The product is 32-bit unsigned, so ms
  // must not be negative or exceed 194783.
  const std::uint32_t frames = rate * ms / 1000;
  const std::uint32_t dataBytes = frames * 2;
  std::vector<std::uint8_t> wav(44 + dataBytes);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36.
  put32(4, 36 + dataBytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, rate);
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto sample = static_cast<std::int16_t>(3000 * std::sin(i * 0.06));
    std::memcpy(&wav[44 + i * 2], &sample, 2);
  }
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(wav));
}

}  // namespace testsound
