/*
 * Gives out clips, bitmaps and sounds by linkage name from one shared library that the package
 * loaders fill. A load ends in `loaded` or `failed`, and both report through the hub instance;
 * `loaded` also enters the package in the registry. That registry decides what the getters may
 * return, because `found` asks it before it looks at the library. Everything lives in the State
 * behind `state()`, so `reset` has only that to exchange.
 */
#include "managers/AssetManager.h"

#include <algorithm>
#include <list>
#include <utility>

#include "events/AssetManagerEvent.h"
#include "runtime/Color.h"
#include "runtime/Debug.h"
#include "runtime/FreedMemory.h"
#include "runtime/Loop.h"
#include "runtime/PackageLoader.h"
#include "runtime/PictureDecoder.h"
#include "runtime/Random.h"
#include "runtime/Shape.h"
#include "runtime/Storage.h"

namespace {
constexpr const char* kApplication = "aventura";
constexpr double kColourRange = 16777215;
}  // namespace

AssetManager::State::State() : library(std::make_unique<rt::Library>()) {}
// Defined here because the header only declares PackageLoader and PictureDecoder, and a unique_ptr
// needs the complete type to delete what it owns.
AssetManager::State::~State() = default;
AssetManager::State::State(State&&) noexcept = default;
AssetManager::State& AssetManager::State::operator=(State&&) noexcept = default;

void AssetManager::forgetLoader(const rt::PackageLoader* done) {
  state().loaders.remove_if([done](const auto& loader) { return loader.get() == done; });
}

AssetManager& AssetManager::getInstance() {
  State& s = state();
  // The constructor is private, so make_unique could not reach it.
  if (!s.hub) s.hub.reset(new AssetManager());
  return *s.hub;
}

void AssetManager::setTarget(std::shared_ptr<rt::Container> layer) { state().target = std::move(layer); }

const std::shared_ptr<rt::Container>& AssetManager::target() { return state().target; }

// The library keeps its definitions, yet the getters find nothing until a package is entered in
// the registry again.
void AssetManager::init() { state().registry.clear(); }

rt::Library& AssetManager::library() { return *state().library; }

std::vector<std::filesystem::path> AssetManager::packagePlaces(const std::string& package) {
  return rt::Storage::installPlaces(kApplication, package + PACKAGE_EXTENSION);
}

void AssetManager::loadAssets(const std::string& package) {
  // The list owns the loader before it starts, and its address never changes there, so the raw
  // pointer can tell `forgetLoader` later which entry to remove.
  auto& loader = state().loaders.emplace_back(std::make_unique<rt::PackageLoader>(library()));
  const rt::PackageLoader* self = loader.get();
  loader->load(packagePlaces(package), [package, self](const rt::PackageLoadResult& result) {
    forgetLoader(self);
    if (result.ok) {
      loaded(package);
    } else {
      failed(package);
    }
  });
}

rt::Connections AssetManager::whenLoaded(const std::string& package, std::function<void()> onLoaded,
                                         std::function<void(const std::string& errmsg)> onFailed) {
  auto done = std::make_shared<bool>(false);
  // Both handlers share the one flag. The name is compared first, so another package's event does
  // not use it up.
  auto ours = [package, done](const AssetManagerEvent& e) { return e.package == package && !std::exchange(*done, true); };
  rt::Connections connections;
  connections
      .on<AssetManagerEvent>(getInstance(), AssetManagerEvent::ON_ASSETS_LOADEDS,
                             [ours, onLoaded = std::move(onLoaded)](AssetManagerEvent& e) {
                               if (ours(e)) onLoaded();
                             })
      .on<AssetManagerEvent>(getInstance(), AssetManagerEvent::ON_ERROR,
                             [ours, onFailed = std::move(onFailed)](AssetManagerEvent& e) {
                               if (ours(e)) onFailed(e.errmsg);
                             });
  return connections;
}

void AssetManager::loaded(const std::string& package) {
  // The definitions live in the namespace; the layer only shows which packages are in.
  if (auto& layer = state().target) {
    auto holder = std::make_shared<rt::Container>();
    holder->setName(package);
    layer->addChild(holder);
  }
  // Entered before the event goes out, so a listener can already fetch items from the package. A
  // package loaded twice is listed twice, which the lookups don't notice.
  state().registry.push_back(package);
  // What reading the package took on the worker besides what it keeps.
  rt::FreedMemory::giveBack();
  AssetManagerEvent event(AssetManagerEvent::ON_ASSETS_LOADEDS, package);
  getInstance().dispatchEvent(event);
}

void AssetManager::failed(const std::string& package) {
  AssetManagerEvent event(AssetManagerEvent::ON_ERROR, package, LOAD_ERROR);
  getInstance().dispatchEvent(event);
}

bool AssetManager::isAssetLoaded(const std::string& package) {
  const auto& registry = state().registry;
  return std::find(registry.begin(), registry.end(), package) != registry.end();
}

// Puts the other packages' pictures to rest first, then wakes this one's, so both sets need not be
// held decoded at once.
void AssetManager::prepareFor(const std::string& package, std::function<void()> ready) {
  if (package.empty() || package == APP_ASSETS) return ready();
  for (const std::string& other : state().registry) {
    if (other == package || other == APP_ASSETS) continue;
    for (const rt::PicturePtr& picture : library().picturesOf(other)) picture->rest();
  }
  rt::FreedMemory::giveBack();
  std::vector<rt::PicturePtr> resting;
  for (const rt::PicturePtr& picture : library().picturesOf(package)) {
    if (picture->resting()) resting.push_back(picture);
  }
  // With nothing to decode no callback would ever come, so `ready` has to be called here, before
  // this method returns.
  if (resting.empty()) return ready();
  State& s = state();
  if (!s.decoder) s.decoder = std::make_unique<rt::PictureDecoder>(rt::Loop::current());
  // The full count is set before the first decode is asked for, so it cannot reach zero early.
  // With three resting pictures it goes 3, 2, 1, 0, and the third callback runs `ready`.
  auto left = std::make_shared<std::size_t>(resting.size());
  // Shared, so that the callbacks hold one `ready` between them instead of a copy each.
  auto done = std::make_shared<std::function<void()>>(std::move(ready));
  for (const rt::PicturePtr& picture : resting) {
    s.decoder->decode(picture, picture->pixelWidth(), picture->pixelHeight(), false,
                      [picture, left, done](rt::PictureDecoder::Decoded decoded) {
                        picture->wake(std::move(decoded.pixels));
                        if (--*left == 0) (*done)();
                      });
  }
}

bool AssetManager::found(const std::string& linkage, const std::string& package, rt::SymbolKind kind) {
  // The kind must match too: a picture's name asked for as a clip counts as not found.
  return isAssetLoaded(package) && library().kind(linkage) == kind;
}

rt::MovieClipPtr AssetManager::getMovieClip(const std::string& linkage, const std::string& package) {
  if (found(linkage, package, rt::SymbolKind::Clip)) {
    if (auto clip = library().createClip(linkage)) {
      clip->setName(linkage);
      return clip;
    }
  }
  // Reached both when the lookup fails and when the library makes no clip. The placeholder does
  // not get the linkage name.
  rt::debugOutput(NOT_FOUND_PREFIX + linkage);
  return placeholder();
}

rt::MovieClipPtr AssetManager::placeholder() {
  // Scales the fraction to a 24-bit colour and drops the decimals: 0.5 gives 8388607, which is
  // 0x7FFFFF.
  const auto rgb = static_cast<std::uint32_t>(rt::Random::fraction() * kColourRange);
  rt::ShapeStyle style;
  style.fill = rt::Color::fromRgb(rgb);
  auto square = std::make_shared<rt::Shape>();
  square->addRect({0, 0, PLACEHOLDER_SIZE, PLACEHOLDER_SIZE}, style);
  auto clip = std::make_shared<rt::MovieClip>();
  clip->addChild(square);
  return clip;
}

rt::BitmapPtr AssetManager::getImage(const std::string& linkage, const std::string& package) {
  if (!found(linkage, package, rt::SymbolKind::Picture)) return nullptr;
  return std::make_shared<rt::Bitmap>(library().picture(linkage));
}

std::shared_ptr<rt::Sound> AssetManager::getSound(const std::string& linkage, const std::string& package) {
  if (!found(linkage, package, rt::SymbolKind::Sound)) return nullptr;
  return rt::Sound::fromBytes(library().sound(linkage));
}

void AssetManager::reset() {
  State fresh;
  // The old state is destroyed as `fresh` goes out of scope, members in reverse order, so the
  // loaders go before the library they were given. Assigning a new State directly would replace
  // the library first, while the old loaders still existed.
  std::swap(state(), fresh);
}
