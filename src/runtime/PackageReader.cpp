#include "runtime/PackageReader.h"

#include <SDL_image.h>

#include <algorithm>

#include "runtime/Debug.h"
#include "runtime/ImageHeader.h"
#include "runtime/PackageArchive.h"
#include "runtime/PackageManifest.h"
#include "runtime/SoundBuffer.h"
#include "runtime/Surface.h"

namespace rt {

namespace {

constexpr const char* kManifestEntry = "manifest.json";
// Our manifests are under 100 KB; parsing one costs several times its size in memory.
constexpr std::uint64_t kMaxManifestBytes = 4u << 20;
// All the entries of one package together, unpacked: a small archive must not unpack into gigabytes.
constexpr std::uint64_t kMaxUnpackedBytes = 256u << 20;
// Pictures up to this many pixels (sprites, buttons) keep their decoded pixels, so animations
// that scale them make textures without decoding; larger ones (backgrounds, pages) keep only
// their encoded bytes and decode them only while a texture is made, which keeps memory low.
constexpr long long kKeepDecodedPixels = 512 * 512;

struct ReadError {
  std::string message;
};

class Reading {
 public:
  Reading(const PackageArchive& archive, const std::atomic<bool>* cancelled, PackageReader::Sounds sounds)
      : archive_(archive), cancelled_(cancelled), sounds_(sounds) {}

  PackageContents contentsOf(PackageManifest manifest) {
    PackageContents out;
    out.name = std::move(manifest.package);
    for (auto& [name, entry] : manifest.symbols) {
      if (cancelled_ && cancelled_->load()) throw ReadError{"cancelled"};
      symbol_ = name;
      out.symbols.emplace_back(name, std::visit([this](auto& e) { return definitionOf(e); }, entry));
    }
    return out;
  }

 private:
  SymbolDefinition definitionOf(const std::shared_ptr<const ClipDefinition>& clip) { return clip; }
  SymbolDefinition definitionOf(const std::shared_ptr<const ShapeDefinition>& shape) { return shape; }
  SymbolDefinition definitionOf(const std::shared_ptr<const TextDefinition>& text) { return text; }

  SymbolDefinition definitionOf(const PackageManifest::PictureFile& p) {
    std::vector<std::uint8_t> bytes = file(p.file);
    // A large picture is not decoded here: the first texture made of it decodes it.
    PicturePtr picture = isLarge(bytes) ? Picture::fromEncoded(std::move(bytes), p.info)
                                        : Picture::fromSurface(decode(bytes, p.file), p.info);
    if (!p.hitMask.empty()) picture->setHitMask(decode(file(p.hitMask), p.hitMask));
    return picture;
  }

  static bool isLarge(const std::vector<std::uint8_t>& bytes) {
    const auto size = encodedImageSize(bytes.data(), bytes.size());
    return size && static_cast<long long>(size->width) * size->height > kKeepDecodedPixels;
  }

  SymbolDefinition definitionOf(const PackageManifest::SoundFile& s) {
    SoundDefinition sound{shared(file(s.file))};
    if (sounds_ == PackageReader::Sounds::Decoded) {
      sound.decoded = SoundBuffer::forPlaying(sound.bytes);
      if (!*sound.decoded) debugOutput("PackageReader: sound '" + symbol_ + "' does not decode and stays silent");
    }
    return sound;
  }

  SymbolDefinition definitionOf(const PackageManifest::FontFile& f) {
    return FontDefinition{f.family, f.bold, shared(file(f.file))};
  }

  static SharedBytes shared(std::vector<std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  }

  std::vector<std::uint8_t> file(const std::string& entry) {
    std::string error;
    auto bytes = archive_.read(entry, error, std::min(PackageArchive::kMaxEntryBytes, kMaxUnpackedBytes - unpacked_));
    if (!bytes) fail(error);
    unpacked_ += bytes->size();
    return std::move(*bytes);
  }

  SurfacePtr decode(const std::vector<std::uint8_t>& bytes, const std::string& entry) {
    SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr pixels(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!pixels || pixels->w <= 0 || pixels->h <= 0) fail("'" + entry + "' is not a picture: " + IMG_GetError());
    return pixels;
  }

  [[noreturn]] void fail(const std::string& problem) const { throw ReadError{"symbol '" + symbol_ + "': " + problem}; }

  const PackageArchive& archive_;
  const std::atomic<bool>* cancelled_;
  PackageReader::Sounds sounds_;
  std::string symbol_;
  std::uint64_t unpacked_ = 0;
};

}  // namespace

void PackageReader::prepareDecoding() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  keepPixelFormats();
}

std::optional<PackageContents> PackageReader::read(const std::vector<std::uint8_t>& bytes, std::string& error,
                                                   const std::atomic<bool>* cancelled, Sounds sounds) {
  auto archive = PackageArchive::open(bytes, error);
  if (!archive) return std::nullopt;
  auto manifestBytes = archive->read(kManifestEntry, error, kMaxManifestBytes);
  if (!manifestBytes) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(manifestBytes->data()), manifestBytes->size());
  auto manifest = PackageManifest::parse(text, error);
  if (!manifest) return std::nullopt;
  try {
    return Reading(*archive, cancelled, sounds).contentsOf(std::move(*manifest));
  } catch (const ReadError& e) {
    error = e.message;
    return std::nullopt;
  }
}

}  // namespace rt
