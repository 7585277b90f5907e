#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/SymbolDefinition.h"

namespace rt {

// Turns a package file's bytes into definitions ready to join the namespace: the manifest,
// every file it names, every picture decoded, and its sounds decoded when asked. Makes no
// renderer calls and starts no sound, so it runs on a worker. It reads one symbol a step, so
// that a loop with no worker can spread a package over its ticks.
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

  // Opens the archive and reads its manifest; step() reads the symbols. `bytes` must outlive
  // the reader.
  explicit PackageReader(const std::vector<std::uint8_t>& bytes, Sounds sounds = Sounds::Encoded);
  ~PackageReader();
  PackageReader(const PackageReader&) = delete;
  PackageReader& operator=(const PackageReader&) = delete;

  // Reads the next symbol; false once nothing is left to do (every symbol read, or a failure).
  bool step();
  // Reads whatever is left, then gives the contents, or nothing with `error` set; the reader is
  // spent.
  std::optional<PackageContents> finish(std::string& error);

 private:
  class Reading;
  std::unique_ptr<Reading> reading_;
  std::string error_;
};

}  // namespace rt
