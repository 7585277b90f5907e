/*
 * Reads a package in two stages: the constructor opens the archive and parses the manifest into a
 * Reading, then each step turns one manifest entry into a finished definition. A file that cannot
 * be used throws ReadError inside Reading; step catches it, keeps the message and drops the
 * Reading, so a null reading_ stands for a failed or spent reader. finish runs the steps that are
 * left and moves the contents out, and read does the whole job in one call.
 */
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

}  // namespace

// Owns the open archive, the parsed manifest and the contents gathered so far. Once readNext has
// thrown, the object is to be thrown away: next_ has already moved past the failed symbol.
class PackageReader::Reading {
 public:
  Reading(std::unique_ptr<PackageArchive> archive, PackageManifest manifest, PackageReader::Sounds sounds)
      : archive_(std::move(archive)), manifest_(std::move(manifest)), sounds_(sounds) {
    out_.name = manifest_.package;
  }

  bool done() const { return next_ == manifest_.symbols.size(); }

  // Throws ReadError when the symbol cannot be read.
  void readNext() {
    auto& [name, entry] = manifest_.symbols[next_++];
    // Set before the entry is read, because fail puts this name into its message.
    symbol_ = name;
    // The visit picks the definitionOf overload for the entry's type. Clips, shapes and texts pass
    // straight through; the other kinds read their files.
    out_.symbols.emplace_back(name, std::visit([this](auto& e) { return definitionOf(e); }, entry));
  }

  PackageContents take() { return std::move(out_); }

 private:
  SymbolDefinition definitionOf(const std::shared_ptr<const ClipDefinition>& clip) { return clip; }
  SymbolDefinition definitionOf(const std::shared_ptr<const ShapeDefinition>& shape) { return shape; }
  SymbolDefinition definitionOf(const std::shared_ptr<const TextDefinition>& text) { return text; }

  SymbolDefinition definitionOf(const PackageManifest::PictureFile& p) {
    std::vector<std::uint8_t> bytes = file(p.file);
    // A large picture is not decoded here: the first texture made of it decodes it.
    PicturePtr picture;
    if (isLarge(bytes)) {
      picture = Picture::fromEncoded(std::move(bytes), p.info);
    } else {
      // Must come before the bytes are moved into the picture on the next line.
      SurfacePtr decoded = decode(bytes, p.file);
      picture = Picture::fromEncodedAndDecoded(std::move(bytes), std::move(decoded), p.info);
    }
    // A mask is decoded here whatever the size of its picture, so a broken mask fails the package
    // at once.
    if (!p.hitMask.empty()) picture->setHitMask(decode(file(p.hitMask), p.hitMask));
    return picture;
  }

  // Reads the size from the image header without decoding. 512 x 512 is 262144 pixels and not yet
  // large; 513 x 512 is. A header that gives no size counts as not large, so the picture is
  // decoded now and a file that is no picture fails here. The cast keeps the product from
  // overflowing an int.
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
    // The allowance shrinks with each file: after 200 MB, the next one may take 56 MB at most,
    // even if a single entry could be larger. unpacked_ must not pass the total, or the unsigned
    // subtraction would wrap.
    auto bytes = archive_->read(entry, error, std::min(PackageArchive::kMaxEntryBytes, kMaxUnpackedBytes - unpacked_));
    if (!bytes) fail(error);
    unpacked_ += bytes->size();
    return std::move(*bytes);
  }

  SurfacePtr decode(const std::vector<std::uint8_t>& bytes, const std::string& entry) {
    SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close rw itself, whether or not the decoding succeeds.
    SurfacePtr pixels(rw ? IMG_Load_RW(rw, 1) : nullptr);
    if (!pixels || pixels->w <= 0 || pixels->h <= 0) fail("'" + entry + "' is not a picture: " + IMG_GetError());
    return pixels;
  }

  [[noreturn]] void fail(const std::string& problem) const { throw ReadError{"symbol '" + symbol_ + "': " + problem}; }

  std::unique_ptr<PackageArchive> archive_;
  PackageManifest manifest_;
  PackageReader::Sounds sounds_;
  std::size_t next_ = 0;
  PackageContents out_;
  std::string symbol_;
  std::uint64_t unpacked_ = 0;
};

void PackageReader::prepareDecoding() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  keepPixelFormats();
}

std::optional<PackageContents> PackageReader::read(const std::vector<std::uint8_t>& bytes, std::string& error,
                                                   const std::atomic<bool>* cancelled, Sounds sounds) {
  PackageReader reader(bytes, sounds);
  while (reader.step()) {
    // Looked at only after a step that leaves symbols to read, so a cancel waits for the current
    // symbol to finish.
    if (cancelled && cancelled->load()) {
      error = "cancelled";
      return std::nullopt;
    }
  }
  return reader.finish(error);
}

// Each early return leaves reading_ null and the reason in error_; the caller learns of it from
// finish.
PackageReader::PackageReader(const std::vector<std::uint8_t>& bytes, Sounds sounds) {
  auto archive = PackageArchive::open(bytes, error_);
  if (!archive) return;
  auto manifestBytes = archive->read(kManifestEntry, error_, kMaxManifestBytes);
  if (!manifestBytes) return;
  const std::string_view text(reinterpret_cast<const char*>(manifestBytes->data()), manifestBytes->size());
  auto manifest = PackageManifest::parse(text, error_);
  if (!manifest) return;
  reading_ = std::make_unique<Reading>(std::move(archive), std::move(*manifest), sounds);
}

// Defined here, where Reading is complete: the unique_ptr cannot delete a type that is only
// declared in the header.
PackageReader::~PackageReader() = default;

bool PackageReader::step() {
  if (!reading_ || reading_->done()) return false;
  try {
    reading_->readNext();
  } catch (const ReadError& e) {
    error_ = e.message;
    reading_.reset();
    return false;
  }
  // False already with the last symbol: three symbols give true, true, false. After a false,
  // finish tells success from failure.
  return !reading_->done();
}

std::optional<PackageContents> PackageReader::finish(std::string& error) {
  while (step()) {
  }
  if (!reading_) {
    error = error_;
    return std::nullopt;
  }
  PackageContents contents = reading_->take();
  reading_.reset();
  // Left for a second call of finish, which finds reading_ null and reports this text.
  error_ = "the package was taken already";
  return contents;
}

}  // namespace rt
