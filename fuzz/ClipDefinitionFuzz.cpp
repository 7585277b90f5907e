// The layout and clip definitions of a manifest, in a package whose files are all sound, so
// the fuzzer spends its time on the definitions rather than on the zip format.
#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "PackageContentsCheck.h"
#include "runtime/Debug.h"
#include "runtime/PackageReader.h"
#include "support/PngBytes.h"
#include "support/ZipBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 4 x 4 picture, white where it takes presses.
const Bytes& pictureBytes() {
  static const Bytes bytes = [] {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xFFFFFFFF);
    Bytes out = testsupport::pngBytes(surface);
    SDL_FreeSurface(surface);
    return out;
  }();
  return bytes;
}

using testsupport::zipOf;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (rt::setDebugSink([](const std::string&) {}), true);
  (void)quiet;
  const Bytes manifest(data, data + size);
  const Bytes package = zipOf({{"manifest.json", &manifest},
                               {"pictures/p.png", &pictureBytes()},
                               {"masks/p.png", &pictureBytes()}});
  std::string error;
  auto contents = rt::PackageReader::read(package, error, nullptr, rt::PackageReader::Sounds::Encoded);
  FUZZ_CHECK(contents.has_value() == error.empty());
  if (contents) fuzzcheck::exercise(std::move(*contents));
  return 0;
}
