#include "sections/SectionJuegoHidratacionMC.h"

#include "data/AppData.h"
#include "events/GameEvent.h"
#include "kit/windows/WindowEvent.h"
#include "kit/windows/WindowMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "shell/Globals.h"

namespace {
constexpr const char* RESULT_SALIR = "salir";
constexpr const char* RESULT_INSTRUCCIONES = "instrucciones";
constexpr const char* RESULT_REINTENTAR = "reintentar";
constexpr double BACKGROUND_HALF_WIDTH = 512;

bool is(const Params& result, const char* value) { return result.is_string() && result.get<std::string>() == value; }
}  // namespace

SectionJuegoHidratacionMC::SectionJuegoHidratacionMC() { assetSwf = AssetManager::MACRO2_ASSETS; }

void SectionJuegoHidratacionMC::init() {
  OrvanSectionMC::init();
  const double best = AppData::getBestScore(AppData::GAME_HIDRATACION);
  headerConfig->showConfig = true;
  headerConfig->showPause = true;
  headerConfig->showPuntos = true;
  headerConfig->puntosType = HeaderConfig::PUNTOS_TYPE_GOTAS;
  if (best != 0) {
    headerConfig->showBestScore = true;
    headerConfig->bestScore = best;
  }
  juego_ = child<JuegoHidratacionMC>("juego_mc");
  if (!juego_) {
    // A layout without its game still gives a game, built from the game's own layout.
    juego_ = std::dynamic_pointer_cast<JuegoHidratacionMC>(AssetManager::library().createClip(GAME_SYMBOL));
    if (!juego_) juego_ = std::make_shared<JuegoHidratacionMC>();
    juego_->setName("juego_mc");
    addChild(juego_);
  }
  placeEdges();
  juego_->init();
  TrackManager::trackEvent("SectionJuegoHidratacion", "init");
  SoundManager::playLoop("loop_arcade2.mp3", AssetManager::MACRO2_ASSETS);
}

// The bottom of the 768-high scene lies on the bottom of the visible area.
void SectionJuegoHidratacionMC::placeEdges() {
  const double y = Globals::DEFAULT_HEIGHT / 2 + Globals::APP_HEIGHT / 2 - Globals::DEFAULT_HEIGHT;
  if (auto fondo = getChildByName("fondo_mc")) fondo->setPosition(Globals::DEFAULT_WIDTH / 2 - BACKGROUND_HALF_WIDTH, y);
  if (!juego_) return;
  juego_->setY(y);
  // A shape change once the game is built: its gauges and strips follow the new visible region.
  if (juego_->personaje()) juego_->placeEdges();
}

void SectionJuegoHidratacionMC::enable() {
  OrvanSectionMC::enable();
  headerConfig->functionConfig = [this] { settings(); };
  headerConfig->functionPause = [this] { pause(); };
  if (juego_ && juego_->gameStatus == JuegoHidratacionMC::STATUS_INITIALIZED) instructionsStep();
}

void SectionJuegoHidratacionMC::disable() {
  OrvanSectionMC::disable();
  headerConfig->functionConfig = nullptr;
  headerConfig->functionPause = nullptr;
}

void SectionJuegoHidratacionMC::openWindowThen(const std::string& name, const Params& params,
                                               std::function<void(const Params&)> whenClosed) {
  auto window = Globals::openWindow(name, params);
  if (!window) {
    whenClosed(Params());
    return;
  }
  WindowMC* raw = window.get();
  windowClosed_ = window->connectOnce(WindowEvent::ON_WINDOW_CLOSED,
                                      [raw, whenClosed](rt::Event&) { whenClosed(raw->windowResult); });
}

// ---------------------------------------------------------------- instructions and start

// Seen counts from the moment they are shown, even if the child leaves before closing them.
void SectionJuegoHidratacionMC::instructionsStep() {
  disable();
  if (AppData::HIDRATACION_INSTRUCCIONES) {
    startGame();
    return;
  }
  AppData::HIDRATACION_INSTRUCCIONES = true;
  AppData::persistData();
  showInstructions([this] { startGame(); });
}

void SectionJuegoHidratacionMC::showInstructions(std::function<void()> whenClosed) {
  openWindowThen("instrucciones", {{"images", instrucciones_}, {"assetsSwf", AssetManager::MACRO2_ASSETS}},
                 [whenClosed](const Params&) { whenClosed(); });
}

void SectionJuegoHidratacionMC::startGame() {
  gameListeners_.add(*juego_, GameEvent::ON_PUNTOS_CHANGED, [this](rt::Event&) {
    headerConfig->puntos = juego_->puntos();
    if (headerConfig->functionPuntos) headerConfig->functionPuntos();
  });
  gameListeners_.add(*juego_, GameEvent::ON_GAME_ENDED, [this](rt::Event&) { onGameEnded(); });
  juego_->startGame();
  enable();
}

// ---------------------------------------------------------------- pause and settings

bool SectionJuegoHidratacionMC::mayPause() const {
  return !Globals::onProgress() && juego_ && juego_->gameStatus == JuegoHidratacionMC::STATUS_PLAYING;
}

void SectionJuegoHidratacionMC::resume() {
  enable();
  juego_->resumeGame();
}

void SectionJuegoHidratacionMC::pause() {
  if (!mayPause()) return;
  disable();
  juego_->pauseGame();
  openWindowThen("pause", Params::object(), [this](const Params&) { resume(); });
}

void SectionJuegoHidratacionMC::settings() {
  if (!mayPause()) return;
  disable();
  juego_->pauseGame();
  openWindowThen("config", Params::object(), [this](const Params& result) { onSettingsClosed(result); });
}

void SectionJuegoHidratacionMC::onSettingsClosed(const Params& result) {
  if (is(result, RESULT_SALIR)) {
    Globals::openSection("macro2");
  } else if (is(result, RESULT_INSTRUCCIONES)) {
    showInstructions([this] { resume(); });
  } else {
    resume();
  }
}

// ---------------------------------------------------------------- end of a game

void SectionJuegoHidratacionMC::onGameEnded() {
  disable();
  gameListeners_.clear();
  const double puntos = juego_->puntos();
  const double before = AppData::getBestScore(AppData::GAME_HIDRATACION);
  AppData::addGame(AppData::GAME_HIDRATACION, puntos);
  const Params params = {{"puntos", puntos},
                         {"bestScore", AppData::getBestScore(AppData::GAME_HIDRATACION)},
                         {"titulo", TITULO},
                         {"texto", puntos > before ? TEXTO_MEJOR : TEXTO_ANIMO},
                         {"puntosType", HeaderConfig::PUNTOS_TYPE_GOTAS}};
  openWindowThen("finJuego", params, [this](const Params& result) { onFinJuegoClosed(result); });
}

void SectionJuegoHidratacionMC::onFinJuegoClosed(const Params& result) {
  if (is(result, RESULT_REINTENTAR)) {
    Globals::openSection("juegoHidratacion");
  } else {
    Globals::openSection("trivia", {{"game", AppData::GAME_HIDRATACION}, {"prevSec", "macro2"}});
  }
}
