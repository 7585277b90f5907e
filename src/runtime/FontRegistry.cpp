/*
 * Looks up font bytes by family and weight and turns them into SDL_ttf faces on demand. A lookup
 * first searches the open faces, then opens one from the registered bytes, starting SDL_ttf at the
 * first opening if nobody else has. Adding or clearing fonts closes the open faces and raises the
 * generation, so pointers handed out before must be fetched again.
 */
#include "runtime/FontRegistry.h"

#include <SDL.h>

#include "runtime/Debug.h"

namespace rt {

FontRegistry& FontRegistry::shared() {
  static FontRegistry registry;
  return registry;
}

FontRegistry::FontRegistry() = default;

FontRegistry::~FontRegistry() {
  closeAll();
  // SDL_ttf is shut down only when this registry started it, and after the faces, which need it to
  // close.
  if (ttfReady_) TTF_Quit();
}

void FontRegistry::add(const std::string& family, bool bold, Bytes bytes) {
  if (!bytes) return;
  closeAll();
  faces_[FaceKey{family, bold}] = std::move(bytes);
  // A face once reported missing may exist now, so a later failure gets a new debug line.
  reported_.clear();
  ++generation_;
}

bool FontRegistry::addFile(const std::string& family, bool bold, const std::string& path) {
  std::size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) {
    debugOutput("font file unreadable: " + path + " (" + SDL_GetError() + ")");
    return false;
  }
  const auto* begin = static_cast<const std::uint8_t*>(data);
  add(family, bold, std::make_shared<const std::vector<std::uint8_t>>(begin, begin + size));
  SDL_free(data);
  return true;
}

bool FontRegistry::has(std::string_view family, bool bold) const {
  return faces_.count(FaceKey{std::string(family), bold}) > 0;
}

void FontRegistry::clear() {
  closeAll();
  faces_.clear();
  reported_.clear();
  ++generation_;
}

TTF_Font* FontRegistry::font(std::string_view family, bool bold, int pixelSize) {
  if (pixelSize < 1) return nullptr;
  const FaceKey key{std::string(family), bold};
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (it->key == key && it->pixelSize == pixelSize) {
      // Moves the entry to the front without copying it, which leaves the least recently used face
      // at the back for open() to drop.
      open_.splice(open_.begin(), open_, it);
      return it->font;
    }
  }
  return open(key, pixelSize);
}

TTF_Font* FontRegistry::open(const FaceKey& key, int pixelSize) {
  bool synthesiseBold = false;
  const Bytes* bytes = findBytes(key, synthesiseBold);
  if (!bytes) {
    reportMissing(key);
    return nullptr;
  }
  if (!ttfReady_ && !TTF_WasInit()) {
    if (TTF_Init() != 0) {
      debugOutput(std::string("text rendering unavailable: ") + TTF_GetError());
      return nullptr;
    }
    ttfReady_ = true;
  }
  // The face reads the vector in place, so its list entry holds a reference to the bytes. The 1
  // below makes SDL_ttf free the RWops, even when opening fails.
  SDL_RWops* rw = SDL_RWFromConstMem((*bytes)->data(), static_cast<int>((*bytes)->size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) {
    reportMissing(key);
    return nullptr;
  }
  if (synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  open_.push_front({key, pixelSize, *bytes, font});
  // The 49th face closes the one at the back.
  if (open_.size() > kMaxOpenFaces) {
    TTF_CloseFont(open_.back().font);
    open_.pop_back();
  }
  return font;
}

// The registered face, else the family's other weight (emboldened when bold was asked for).
const FontRegistry::Bytes* FontRegistry::findBytes(const FaceKey& key, bool& synthesiseBold) const {
  if (auto it = faces_.find(key); it != faces_.end()) return &it->second;
  if (auto it = faces_.find(FaceKey{key.family, !key.bold}); it != faces_.end()) {
    // Stays false when regular was asked for and only bold exists: the bold bytes are then used as
    // they are.
    synthesiseBold = key.bold;
    return &it->second;
  }
  return nullptr;
}

void FontRegistry::closeAll() {
  for (OpenFace& face : open_) TTF_CloseFont(face.font);
  open_.clear();
}

void FontRegistry::reportMissing(const FaceKey& key) {
  if (!reported_.insert(key).second) return;
  debugOutput("font missing or unreadable: " + key.family + (key.bold ? " bold" : "") + "; its text is not drawn");
}

}  // namespace rt
