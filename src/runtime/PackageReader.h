#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/SymbolDefinition.h"

namespace rt {

// Turns a package file's bytes into definitions ready to join the namespace: the manifest,
// every file it names, every picture decoded. Makes no renderer calls, so it runs on a worker.
class PackageReader {
 public:
  // Nothing, with `error` set, when any part fails: a package is taken whole or not at all.
  // `cancelled` is looked at between files; a cancelled read gives nothing.
  static std::optional<PackageContents> read(const std::vector<std::uint8_t>& bytes, std::string& error,
                                             const std::atomic<bool>* cancelled = nullptr);
};

}  // namespace rt
