// A package file as it comes from the disk: the zip archive, its manifest and the files it names.
#include <vector>

#include "FuzzTarget.h"
#include "PackageContentsCheck.h"
#include "runtime/Debug.h"
#include "runtime/PackageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (rt::setDebugSink([](const std::string&) {}), true);
  (void)quiet;
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  auto contents = rt::PackageReader::read(bytes, error, nullptr, rt::PackageReader::Sounds::Encoded);
  FUZZ_CHECK(contents.has_value() == error.empty());
  if (contents) fuzzcheck::exercise(std::move(*contents));
  return 0;
}
