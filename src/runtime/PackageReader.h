#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/SymbolDefinition.h"

namespace rt {

// Turns a package file's bytes into definitions ready to join the namespace: the manifest,
// every file it names, every picture decoded, and its sounds decoded when asked. Makes no
// renderer calls and starts no sound, so it runs on a worker.
class PackageReader {
 public:
  // Decoding sounds needs the audio output open (AudioDevice::isOpen()) for the whole read.
  enum class Sounds { Encoded, Decoded };

  // Readies the picture decoders; called on the loop thread before any worker decodes pictures.
  static void prepareDecoding();

  // Nothing, with `error` set, when any part fails: a package is taken whole or not at all. A
  // sound whose bytes do not decode is no failure: it joins, and stays silent.
  // `cancelled` is looked at between files; a cancelled read gives nothing.
  static std::optional<PackageContents> read(const std::vector<std::uint8_t>& bytes, std::string& error,
                                             const std::atomic<bool>* cancelled = nullptr,
                                             Sounds sounds = Sounds::Encoded);
};

}  // namespace rt
