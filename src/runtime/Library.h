#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ClassRegistry.h"
#include "runtime/MovieClip.h"
#include "runtime/Picture.h"
#include "runtime/SymbolDefinition.h"

namespace rt {

// The one namespace of symbol names shared by every loaded package. A name keeps its first
// definition. Objects made from it are new on every call and may outlive the library.
class Library {
 public:
  Library();
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The classes clips are made of, by the names packages give.
  ClassRegistry& classes();

  // Joins a package's definitions; a name already defined keeps its first definition (one
  // debug line each). Fonts join the shared font registry too, and decoded sounds what Sound
  // plays. When the package's clips would hold themselves (through any chain of clips),
  // nothing joins and the problem is returned.
  std::optional<std::string> join(PackageContents package);

  bool has(std::string_view name) const;
  SymbolKind kind(std::string_view name) const;

  // A new display object of the symbol: a clip (of its bound class), a bitmap of a picture, a
  // shape, a text field. Null for undefined names and for sounds and fonts. Not named.
  DisplayObjectPtr create(std::string_view name) const;
  // A new clip; null when the name is not a clip.
  MovieClipPtr createClip(std::string_view name) const;
  // The shared picture; null when the name is not a picture.
  PicturePtr picture(std::string_view name) const;
  // Encoded sound bytes; null when the name is not a sound.
  SharedBytes sound(std::string_view name) const;
  // The pictures a package brought into the namespace (not those it kept out).
  std::vector<PicturePtr> picturesOf(std::string_view package) const;

 private:
  class Namespace;
  std::shared_ptr<Namespace> names_;
};

}  // namespace rt
