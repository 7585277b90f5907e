#pragma once
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "kit/ServiceState.h"
#include "runtime/Bitmap.h"
#include "runtime/Container.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Library.h"
#include "runtime/MovieClip.h"
#include "runtime/Sound.h"

namespace rt {
class PackageLoader;
class PictureDecoder;
}

// Loads the asset packages, keeps every loaded one for the rest of the run, and makes new clips,
// images and sounds from them by linkage name. Linkage names form one namespace shared by the
// application's own layouts and every package: a lookup names a package, which only has to be
// loaded; the item is found wherever it was defined. The one instance sends the events.
class AssetManager : public rt::EventDispatcher {
 public:
  static constexpr const char* APP_ASSETS = "app_assets";
  static constexpr const char* MACRO1_ASSETS = "macro1_assets";
  static constexpr const char* MACRO2_ASSETS = "macro2_assets";
  static constexpr const char* PACKAGE_EXTENSION = ".pkg";
  static constexpr const char* LOAD_ERROR = "No se encontraron los elementos de la aplicación";
  static constexpr const char* NOT_FOUND_PREFIX = "MC NO ENCONTRADO: ";
  static constexpr double PLACEHOLDER_SIZE = 50;

  static AssetManager& getInstance();
  // Where a package file may be installed, in the order they are tried.
  static std::vector<std::filesystem::path> packagePlaces(const std::string& package);

  // The hidden layer that holds the loaded packages.
  static void setTarget(std::shared_ptr<rt::Container> layer);
  static const std::shared_ptr<rt::Container>& target();

  // Starts with an empty registry of loaded packages.
  static void init();
  // Starts reading "<package>.pkg" from the install folder; returns at once. Later, on the loop:
  // "onAssetsLoadeds" once its definitions have joined the namespace, or "onError".
  static void loadAssets(const std::string& package);
  // Listens for the end of one package's load, whatever other loads report meanwhile: one of the
  // two handlers runs, once, while the connections are held.
  [[nodiscard]] static rt::Connections whenLoaded(const std::string& package, std::function<void()> onLoaded,
                                                  std::function<void(const std::string& errmsg)> onFailed);
  // False while a load is under way and after it failed.
  static bool isAssetLoaded(const std::string& package);
  // Before a screen that needs `package` is shown, behind the curtain: the small pictures of the
  // other loaded packages but "app_assets", which no screen of this package shows, let go of
  // their decoded pixels (the other topic's foods, frog or puma: up to 15 MB), and this package's,
  // if they had, decode again off the loop. `ready` runs once they have: at once when none had
  // to, or when the screen names no package (it shows what the screen before it showed).
  static void prepareFor(const std::string& package, std::function<void()> ready);

  // A new clip named after its linkage name; when it is not found, a placeholder square of a
  // random colour and a line on the debug output. Never null.
  static rt::MovieClipPtr getMovieClip(const std::string& linkage, const std::string& package = APP_ASSETS);
  // A new bitmap of the picture; null when it is not found.
  static rt::BitmapPtr getImage(const std::string& linkage, const std::string& package = APP_ASSETS);
  // A new sound; null when it is not found.
  static std::shared_ptr<rt::Sound> getSound(const std::string& linkage, const std::string& package = APP_ASSETS);

  // The shared namespace. The application's own layouts join it too; its class registry binds
  // the layouts' class names.
  static rt::Library& library();

  // Back to the state of a fresh start: loads under way dropped, an empty namespace, no target
  // (tests boot the application more than once per process).
  static void reset();

  // What the calls above work on; the running application owns it.
  struct State {
    State();
    ~State();
    State(State&&) noexcept;
    State& operator=(State&&) noexcept;
    std::unique_ptr<AssetManager> hub;  // sends the events
    std::shared_ptr<rt::Container> target;
    std::vector<std::string> registry;  // in the order the loads finished
    std::unique_ptr<rt::Library> library;
    // One loader per load, so a second load never cancels the first; they go before the library.
    std::list<std::unique_ptr<rt::PackageLoader>> loaders;
    // Decodes the pictures of a package being prepared for (see prepareFor).
    std::unique_ptr<rt::PictureDecoder> decoder;
  };

 private:
  AssetManager() = default;
  static State& state() { return ServiceState<State>::current(); }
  static void forgetLoader(const rt::PackageLoader* done);
  static bool found(const std::string& linkage, const std::string& package, rt::SymbolKind kind);
  static rt::MovieClipPtr placeholder();
  static void loaded(const std::string& package);
  static void failed(const std::string& package);
};
