// The layout and clip definitions of a manifest, in a package whose files are all sound, so
// the fuzzer spends its time on the definitions rather than on the zip format.
#include <SDL.h>
#include <SDL_image.h>
#include <zip.h>

#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "PackageContentsCheck.h"
#include "runtime/Debug.h"
#include "runtime/PackageReader.h"
#include "support/PngBytes.h"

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

Bytes zipOf(const std::vector<std::pair<std::string, const Bytes*>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  zip_source_keep(out);
  for (const auto& [name, data] : files) {
    zip_source_t* source = zip_source_buffer(archive, data->data(), data->size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  zip_source_open(out);
  zip_source_seek(out, 0, SEEK_END);
  Bytes bytes(static_cast<std::size_t>(zip_source_tell(out)));
  zip_source_seek(out, 0, SEEK_SET);
  zip_source_read(out, bytes.data(), bytes.size());
  zip_source_close(out);
  zip_source_free(out);
  zip_error_fini(&error);
  return bytes;
}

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
