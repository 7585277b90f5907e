/*
 * Keeps the symbols of all joined packages under one set of names and makes display objects from
 * them. join() first picks the names that are new, then looks for clips that hold themselves, and
 * only then stores anything, so a refused package leaves the library unchanged. Lookups and
 * creation go through the shared Namespace, which is also handed to each clip it builds as the
 * source of the clip's children. Fonts and decoded sounds are passed on to their own shared
 * services while joining.
 */
#include "runtime/Library.h"

#include <map>

#include "runtime/Bitmap.h"
#include "runtime/Debug.h"
#include "runtime/FontRegistry.h"
#include "runtime/Sound.h"

namespace rt {

namespace {
using ClipPtr = std::shared_ptr<const ClipDefinition>;
}  // namespace

// Shared with every clip made from it, which makes its timeline's children from here.
class Library::Namespace : public SymbolSource, public std::enable_shared_from_this<Namespace> {
 public:
  ClassRegistry classes;
  // Entries are added by join() and not replaced, so pointers from find() stay good while the
  // namespace lives. std::less<> allows lookups by string_view without building a string.
  std::map<std::string, SymbolDefinition, std::less<>> symbols;
  std::map<std::string, std::vector<PicturePtr>, std::less<>> picturesOfPackage;

  const SymbolDefinition* find(std::string_view name) const {
    auto it = symbols.find(name);
    return it == symbols.end() ? nullptr : &it->second;
  }

  // Null both for an unknown name and for a symbol of another kind.
  template <class T>
  const T* findAs(std::string_view name) const {
    const SymbolDefinition* d = find(name);
    return d ? std::get_if<T>(d) : nullptr;
  }

  // The class name matters to clips alone; the other kinds ignore it. Symbols with nothing to
  // show, such as fonts and sounds, give null, just as unknown names do.
  DisplayObjectPtr make(std::string_view name, std::string_view className) const override {
    const SymbolDefinition* d = find(name);
    if (!d) return nullptr;
    if (const ClipPtr* clip = std::get_if<ClipPtr>(d)) return makeClip(*clip, className);
    if (const PicturePtr* picture = std::get_if<PicturePtr>(d)) return std::make_shared<Bitmap>(*picture);
    if (const auto* shape = std::get_if<std::shared_ptr<const ShapeDefinition>>(d)) return makeShape(**shape);
    if (const auto* text = std::get_if<std::shared_ptr<const TextDefinition>>(d)) return createTextField(**text);
    return nullptr;
  }

  static ShapePtr makeShape(const ShapeDefinition& definition) {
    auto shape = std::make_shared<Shape>();
    for (const auto& item : definition.items) shape->addItem(item);
    return shape;
  }

  MovieClipPtr makeClip(const ClipPtr& definition, std::string_view className) const {
    // A class name from the caller goes before the one in the definition.
    MovieClipPtr clip = classes.make(className.empty() ? std::string_view(definition->className) : className);
    // shared_from_this() needs the namespace to be owned by a shared_ptr, which the Library
    // constructor sees to.
    clip->build(definition, shared_from_this());
    return clip;
  }
};

namespace {

// Finds a circle of clips holding each other that passes through `start`, looking names up
// in `clipOf`; returns the circle written out, or nothing.
template <class Lookup>
std::optional<std::string> circleFrom(const std::string& start, const Lookup& clipOf) {
  // A depth-first walk over placed symbols. Meeting a name that is still on the path closes a
  // circle; a finished name is not walked again, so a symbol placed in many clips costs one visit.
  std::map<std::string, int> state;  // 1: on the current path, 2: done
  std::vector<std::string> path;
  std::optional<std::string> found;
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    if (found || state[name] == 2) return;
    const ClipDefinition* clip = clipOf(name);
    // Unknown names and symbols that are not clips hold nothing, so the walk ends there.
    if (!clip) return;
    // Pushed before the check, so the closing name appears twice: if A places B and B places A,
    // the text is "A > B > A".
    path.push_back(name);
    if (state[name] == 1) {
      std::string chain;
      for (const auto& p : path) chain += (chain.empty() ? "" : " > ") + p;
      found = chain;
      return;
    }
    state[name] = 1;
    for (const auto& child : clip->placedSymbols()) visit(child);
    state[name] = 2;
    path.pop_back();
  };
  visit(start);
  return found;
}

}  // namespace

Library::Library() : names_(std::make_shared<Namespace>()) {}
Library::~Library() = default;

ClassRegistry& Library::classes() { return names_->classes; }

std::optional<std::string> Library::join(PackageContents package) {
  // Points into the by-value package, which lives until join() returns. Being a map, it also makes
  // the later loops run in name order, not in package order.
  std::map<std::string, const SymbolDefinition*> joining;
  for (const auto& [name, definition] : package.symbols) {
    // The first definition of a name wins, within the package as well as against earlier ones; a
    // duplicate is reported and skipped, and the rest still joins.
    if (names_->find(name) || joining.count(name)) {
      debugOutput("Library: '" + name + "' is defined already; package '" + package.name + "' keeps out its own");
      continue;
    }
    joining[name] = &definition;
  }
  auto clipOf = [&](const std::string& name) -> const ClipDefinition* {
    // A name defined earlier resolves to its old clip, which is also what a clip placing that name
    // will get when it is built.
    if (auto* old = names_->findAs<ClipPtr>(name)) return old->get();
    auto it = joining.find(name);
    const ClipPtr* clip = it == joining.end() ? nullptr : std::get_if<ClipPtr>(it->second);
    return clip ? clip->get() : nullptr;
  };
  // The namespace holds no circle yet, so a new one passes through a joining name.
  for (const auto& [name, definition] : joining) {
    if (auto circle = circleFrom(name, clipOf)) return "clips hold themselves: " + *circle;
  }
  for (auto& [name, definition] : joining) {
    if (const auto* font = std::get_if<FontDefinition>(definition)) {
      // The registry is shared by the whole run, so this font replaces an earlier one of the same
      // family and weight, whatever its symbol name.
      FontRegistry::shared().add(font->family, font->bold, font->bytes);
    }
    if (const auto* sound = std::get_if<SoundDefinition>(definition); sound && sound->decoded) {
      Sound::keepDecoded(sound->bytes, *sound->decoded);
    }
    if (const auto* picture = std::get_if<PicturePtr>(definition)) {
      // Only pictures that really joined are listed, so one kept out as a duplicate is missing
      // from picturesOf().
      names_->picturesOfPackage[package.name].push_back(*picture);
    }
    names_->symbols.emplace(name, *definition);
  }
  return std::nullopt;
}

std::vector<PicturePtr> Library::picturesOf(std::string_view package) const {
  auto it = names_->picturesOfPackage.find(package);
  return it == names_->picturesOfPackage.end() ? std::vector<PicturePtr>{} : it->second;
}

bool Library::has(std::string_view name) const { return names_->find(name) != nullptr; }

SymbolKind Library::kind(std::string_view name) const {
  const SymbolDefinition* d = names_->find(name);
  return d ? kindOf(*d) : SymbolKind::None;
}

// The empty class name makes a clip use the class its definition names.
DisplayObjectPtr Library::create(std::string_view name) const { return names_->make(name, {}); }

// Unlike create(), gives null when the name belongs to a picture, shape or text.
MovieClipPtr Library::createClip(std::string_view name) const {
  const ClipPtr* clip = names_->findAs<ClipPtr>(name);
  return clip ? names_->makeClip(*clip, {}) : nullptr;
}

PicturePtr Library::picture(std::string_view name) const {
  const PicturePtr* p = names_->findAs<PicturePtr>(name);
  return p ? *p : nullptr;
}

SharedBytes Library::sound(std::string_view name) const {
  const SoundDefinition* s = names_->findAs<SoundDefinition>(name);
  return s ? s->bytes : nullptr;
}

}  // namespace rt
