#include "sections/SectionJuegoAlimentacionMC.h"

#include "data/AppData.h"
#include "events/GameEvent.h"
#include "kit/windows/WindowEvent.h"
#include "kit/windows/WindowMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/Debug.h"
#include "runtime/Foreground.h"
#include "sections/alimentacion/JuegoAlimentacionMC.h"
#include "shell/Globals.h"

namespace {
constexpr const char* RESULT_SALIR = "salir";
constexpr const char* RESULT_INSTRUCCIONES = "instrucciones";
constexpr const char* RESULT_SEGUIR_JUGANDO = "seguirJugando";
constexpr const char* RESULT_REINTENTAR = "reintentar";

std::string textOf(const Params& result) { return result.is_string() ? result.get<std::string>() : std::string(); }
}  // namespace

SectionJuegoAlimentacionMC::SectionJuegoAlimentacionMC() { assetSwf = AssetManager::MACRO1_ASSETS; }

// The screen exists before its package is loaded; its background and game come from the package.
void SectionJuegoAlimentacionMC::placeParts() {
  auto fondo = AssetManager::getMovieClip(FONDO, AssetManager::MACRO1_ASSETS);
  fondo->setName("fondo_mc");
  addChild(fondo);
  auto juego = AssetManager::getMovieClip(JUEGO, AssetManager::MACRO1_ASSETS);
  juego->setName("juego_mc");
  addChild(juego);
  juego_ = GameBaseMC::partOf<JuegoAlimentacionMC>(*this, "juego_mc");
}

void SectionJuegoAlimentacionMC::init() {
  OrvanSectionMC::init();
  placeParts();
  auto& header = *headerConfig;
  header.showConfig = header.showPause = header.showPuntos = header.showVidas = true;
  if (const double best = AppData::getBestScore(AppData::GAME_SAPO); best != 0) {
    header.showBestScore = true;
    header.bestScore = best;
  }
  placeEdges();
  juego_->init();
  onVidasChanged();
  onPuntosChanged();
  TrackManager::trackEvent("SectionJuegoAlimentacion", "init");
  SoundManager::playLoop("loop_arcade1.mp3", AssetManager::MACRO1_ASSETS);
}

// The background's bottom edge on the visible bottom; the game follows once it is laid out.
void SectionJuegoAlimentacionMC::placeEdges() {
  if (auto fondo = getChildByName("fondo_mc")) fondo->setPosition(0, Globals::bottomEdge() - Globals::DEFAULT_HEIGHT);
  if (juego_ && juego_->gameStatus != GameBaseMC::STATUS_NULL) juego_->placeEdges();
}

void SectionJuegoAlimentacionMC::enable() {
  OrvanSectionMC::enable();
  rt::debugOutput("enable");
  headerConfig->functionConfig = [this] { configStep(); };
  headerConfig->functionPause = [this] { pauseStep(); };
  if (juego_ && juego_->gameStatus == GameBaseMC::STATUS_INITIALIZED) instrucciones();
}

void SectionJuegoAlimentacionMC::disable() {
  OrvanSectionMC::disable();
  rt::debugOutput("disable");
  headerConfig->functionConfig = nullptr;
  headerConfig->functionPause = nullptr;
}

void SectionJuegoAlimentacionMC::close() {
  if (juego_) juego_->endGame();
  gameListeners_.clear();
  OrvanSectionMC::close();
}

// ---------------------------------------------------------------- start

Params SectionJuegoAlimentacionMC::instruccionesParams() const {
  return {{"images", imagesInstrucciones}, {"assetsSwf", AssetManager::MACRO1_ASSETS}};
}

// The flag is saved before the window shows, so leaving while it is up still counts it as seen.
void SectionJuegoAlimentacionMC::instrucciones() {
  disable();
  if (AppData::SAPO_INSTRUCCIONES) {
    startGame();
    return;
  }
  AppData::SAPO_INSTRUCCIONES = true;
  AppData::persistData();
  openWindowThen("instrucciones", instruccionesParams(), [this](const Params&) { startGame(); });
}

void SectionJuegoAlimentacionMC::startGame() {
  addGameListeners();
  juego_->startGame();
  enable();
}

// Attached once for the whole life of the screen; attaching again replaces, never doubles.
void SectionJuegoAlimentacionMC::addGameListeners() {
  gameListeners_.clear();
  gameListeners_.add(*juego_, GameEvent::ON_VIDAS_CHANGED, [this](rt::Event&) { onVidasChanged(); });
  gameListeners_.add(*juego_, GameEvent::ON_PUNTOS_CHANGED, [this](rt::Event&) { onPuntosChanged(); });
  gameListeners_.add(*juego_, GameEvent::ON_GAME_ENDED, [this](rt::Event&) { onGameEnded(); });
  gameListeners_.add(rt::Foreground::events(), rt::Foreground::DEACTIVATE, [this](rt::Event&) { pauseStep(); });
}

void SectionJuegoAlimentacionMC::onVidasChanged() {
  headerConfig->vidas = juego_->vidas();
  if (headerConfig->functionVidas) headerConfig->functionVidas();
}

void SectionJuegoAlimentacionMC::onPuntosChanged() {
  headerConfig->puntos = juego_->puntos();
  if (headerConfig->functionPuntos) headerConfig->functionPuntos();
}

// ---------------------------------------------------------------- pause and settings

bool SectionJuegoAlimentacionMC::mayPause() const {
  return !Globals::onProgress() && juego_->gameStatus == GameBaseMC::STATUS_PLAYING;
}

void SectionJuegoAlimentacionMC::pauseStep() {
  if (!mayPause()) return;
  juego_->pauseGame();
  openWindowThen("pause", Params::object(), [this](const Params&) {
    enable();
    juego_->resumeGame();
  });
}

void SectionJuegoAlimentacionMC::configStep() {
  if (!mayPause()) return;
  juego_->pauseGame();
  openWindowThen("config", Params::object(), [this](const Params& result) {
    const std::string choice = textOf(result);
    auto resume = [this] {
      enable();
      juego_->resumeGame();
    };
    if (choice == RESULT_SALIR) {
      Globals::openSection("macro1");
    } else if (choice == RESULT_INSTRUCCIONES) {
      openWindowThen("instrucciones", instruccionesParams(), [resume](const Params&) { resume(); });
    } else {
      resume();
    }
  });
}

// ---------------------------------------------------------------- the end of a game

void SectionJuegoAlimentacionMC::onGameEnded() {
  rt::debugOutput("GAME ENDED!!!");
  disable();
  const double n = AppData::getVidasExtra(AppData::GAME_SAPO);
  if (n > 0 && !vidaExtraUsada) {
    openWindowThen("vidaExtra", {{"vidas", n}}, [this](const Params& result) {
      textOf(result) == RESULT_SEGUIR_JUGANDO ? takeVidaExtra() : showFinJuego();
    });
    return;
  }
  showFinJuego();
}

void SectionJuegoAlimentacionMC::takeVidaExtra() {
  vidaExtraUsada = true;
  AppData::useVidaExtra(AppData::GAME_SAPO);
  addGameListeners();
  juego_->extraLife();
  enable();
  juego_->resumeGame();
}

void SectionJuegoAlimentacionMC::showFinJuego() {
  const double before = AppData::getBestScore(AppData::GAME_SAPO);
  const double puntos = juego_->puntos();
  AppData::addGame(AppData::GAME_SAPO, puntos);
  const Params params = {{"puntos", puntos},
                         {"bestScore", AppData::getBestScore(AppData::GAME_SAPO)},
                         {"titulo", TITULO},
                         {"texto", puntos > before ? TEXTO_MEJOR : TEXTO_OTRO}};
  openWindowThen("finJuego", params, [](const Params& result) {
    if (textOf(result) == RESULT_REINTENTAR) {
      Globals::openSection("juegoAlimentacion");
    } else {
      Globals::openSection("trivia", {{"game", AppData::GAME_SAPO}, {"prevSec", "macro1"}});
    }
  });
}

void SectionJuegoAlimentacionMC::openWindowThen(const std::string& name, const Params& params, WindowClosed then) {
  disable();
  auto window = Globals::openWindow(name, params);
  if (!window) {
    then(Params());
    return;
  }
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  WindowMC* w = window.get();
  window->once(WindowEvent::ON_WINDOW_CLOSED, [self, w, then = std::move(then)](rt::Event&) {
    if (self.lock()) then(w->windowResult);
  });
}
