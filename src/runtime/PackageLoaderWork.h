#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/PackageLoader.h"
#include "runtime/PackageReader.h"

namespace rt {

// Shared by the loader and whatever decodes for it (a worker thread, or the loop).
struct PackageLoader::Work {
  std::atomic<bool> cancelled{false};
  std::vector<std::uint8_t> bytes;
  PackageReader::Sounds sounds = PackageReader::Sounds::Encoded;
  std::unique_ptr<PackageReader> reader;  // when read on the loop
  std::optional<PackageContents> contents;
  std::string error;
};

}  // namespace rt
