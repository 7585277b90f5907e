#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace rt {

// The fonts text fields draw with, registered from the bytes of a TrueType file (a package
// ships its fonts, so no system font is needed). Faces are opened per pixel size and kept open
// while they are used often.
class FontRegistry {
 public:
  // The registry of this run.
  static FontRegistry& shared();

  FontRegistry();
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

  // A later registration of the same family and weight replaces the earlier one. The bytes are
  // shared, not copied.
  void add(const std::string& family, bool bold, Bytes bytes);
  // Reads a TTF file; false (with a debug line) when it cannot be read.
  bool addFile(const std::string& family, bool bold, const std::string& path);
  bool has(std::string_view family, bool bold) const;
  void clear();

  // The face at a pixel size, or null when the family is not registered (one debug line per
  // missing face) or the bytes are not a font. A bold face that was not registered is the
  // regular one drawn emboldened. Valid until the registry changes or opens many other sizes.
  TTF_Font* font(std::string_view family, bool bold, int pixelSize);

  // Changes whenever fonts are added or cleared, so fields know their measurements are stale.
  std::uint64_t generation() const { return generation_; }

  // Open faces kept at most.
  static constexpr std::size_t kMaxOpenFaces = 48;

 private:
  struct FaceKey {
    std::string family;
    bool bold;
    // Spelled out: the browser build's standard library has no three-way comparison of strings.
    bool operator<(const FaceKey& other) const { return std::tie(family, bold) < std::tie(other.family, other.bold); }
    bool operator==(const FaceKey& other) const = default;
  };
  struct OpenFace {
    FaceKey key;
    int pixelSize;
    Bytes bytes;  // the face reads from them while open
    TTF_Font* font;
  };

  TTF_Font* open(const FaceKey& key, int pixelSize);
  const Bytes* findBytes(const FaceKey& key, bool& synthesiseBold) const;
  void closeAll();
  void reportMissing(const FaceKey& key);

  std::map<FaceKey, Bytes> faces_;
  std::list<OpenFace> open_;  // most recently used first
  std::set<FaceKey> reported_;
  std::uint64_t generation_ = 0;
  bool ttfReady_ = false;
};

}  // namespace rt
