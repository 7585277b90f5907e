/*
 * Leads a game screen from the instructions through play to the end-of-game window. Enabling the
 * screen while its game is initialized starts the chain: instructions if unseen, then startGame,
 * which hooks up the listeners. Pause and settings stop the game behind a window and normally
 * resume it when that closes. The end of the game records the points and opens the final window.
 * Each of these windows goes through openWindowThen, which turns the header's handlers off and
 * passes the window's result to the next step.
 */
#include "sections/common/SectionJuegoMC.h"

#include "data/AppData.h"
#include "events/GameEvent.h"
#include "kit/windows/WindowEvent.h"
#include "kit/windows/WindowMC.h"
#include "runtime/Debug.h"
#include "sections/common/GameBaseMC.h"
#include "shell/Globals.h"

namespace {
constexpr const char* RESULT_SALIR = "salir";
constexpr const char* RESULT_INSTRUCCIONES = "instrucciones";
constexpr const char* RESULT_REINTENTAR = "reintentar";

// A result that is not a string, such as the empty one for a window that did not open, matches
// nothing, so callers take their last branch.
bool is(const Params& result, const char* value) { return result.is_string() && result.get<std::string>() == value; }
}  // namespace

SectionJuegoMC::SectionJuegoMC(Juego datos) : datos_(std::move(datos)) {}

void SectionJuegoMC::enable() {
  OrvanSectionMC::enable();
  rt::debugOutput("enable");
  headerConfig->functionConfig = [this] { configStep(); };
  headerConfig->functionPause = [this] { pauseStep(); };
  // When startGame and resume call enable, the status is already another one, so the instructions
  // step is not entered again.
  if (game() && game()->gameStatus == GameBaseMC::STATUS_INITIALIZED) instruccionesStep();
}

void SectionJuegoMC::disable() {
  OrvanSectionMC::disable();
  rt::debugOutput("disable");
  headerConfig->functionConfig = nullptr;
  headerConfig->functionPause = nullptr;
}

// Closing in any state ends the game without any end-of-game flow.
void SectionJuegoMC::close() {
  if (game()) game()->endGame();
  gameListeners_.clear();
  // A window that closes after this screen must no longer call back into it.
  windowClosed_.reset();
  OrvanSectionMC::close();
}

// ---------------------------------------------------------------- instructions and start

Params SectionJuegoMC::instruccionesParams() const {
  return {{"images", datos_.instrucciones}, {"assetsSwf", assetSwf}};
}

// The flag is saved before the window shows, so leaving while it is up still counts it as seen.
void SectionJuegoMC::instruccionesStep() {
  // enable has just set the header's handlers; they come off until the game has started.
  disable();
  bool& vistas = AppData::instructionsFlag(datos_.instruccionesVistas);
  if (vistas) {
    startGame();
    return;
  }
  vistas = true;
  AppData::persistData();
  openWindowThen("instrucciones", instruccionesParams(), [this](const Params&) { startGame(); });
}

void SectionJuegoMC::startGame() {
  // The listeners go on first so that points stored during the start reach the header.
  attachGameListeners();
  game()->startGame();
  enable();
}

void SectionJuegoMC::attachGameListeners() {
  gameListeners_.clear();
  gameListeners_.add(*game(), GameEvent::ON_PUNTOS_CHANGED, [this](rt::Event&) { onPuntosChanged(); });
  gameListeners_.add(*game(), GameEvent::ON_GAME_ENDED, [this](rt::Event&) { onGameEnded(); });
  addGameListeners(gameListeners_);
}

void SectionJuegoMC::onPuntosChanged() {
  headerConfig->puntos = game()->puntos();
  if (headerConfig->functionPuntos) headerConfig->functionPuntos();
}

// ---------------------------------------------------------------- pause and settings

bool SectionJuegoMC::mayPause() const {
  // An ending game cannot be paused from the header, although pauseGame itself would accept it.
  return !Globals::onProgress() && game() && game()->gameStatus == GameBaseMC::STATUS_PLAYING;
}

void SectionJuegoMC::resume() {
  enable();
  game()->resumeGame();
}

void SectionJuegoMC::pauseStep() {
  if (!mayPause()) return;
  disable();
  game()->pauseGame();
  openWindowThen("pause", Params::object(), [this](const Params&) { resume(); });
}

void SectionJuegoMC::configStep() {
  if (!mayPause()) return;
  disable();
  game()->pauseGame();
  openWindowThen("config", Params::object(), [this](const Params& result) { onConfigClosed(result); });
}

// Leaving keeps the game paused until this screen closes and ends it; nothing is recorded.
void SectionJuegoMC::onConfigClosed(const Params& result) {
  if (is(result, RESULT_SALIR)) {
    Globals::openSection(datos_.tema);
  } else if (is(result, RESULT_INSTRUCCIONES)) {
    // Opened from the settings, the instructions lead back to the paused game instead of starting
    // it.
    openWindowThen("instrucciones", instruccionesParams(), [this](const Params&) { resume(); });
  } else {
    resume();
  }
}

// ---------------------------------------------------------------- the end of a game

void SectionJuegoMC::onGameEnded() {
  disable();
  showFinJuego();
}

void SectionJuegoMC::showFinJuego() {
  // Read before addGame, because the best score may include this game afterwards. With a best of
  // 50, 60 points give the praise and 50 give the other text, as equalling it is not enough.
  const double before = AppData::getBestScore(datos_.nombre);
  const double puntos = game()->puntos();
  AppData::addGame(datos_.nombre, puntos);
  Params params = {{"puntos", puntos},
                   {"bestScore", AppData::getBestScore(datos_.nombre)},
                   {"titulo", datos_.titulo},
                   {"texto", textoFin(puntos > before)}};
  if (datos_.puntosType) params["puntosType"] = *datos_.puntosType;
  openWindowThen("finJuego", params, [this](const Params& result) {
    if (is(result, RESULT_REINTENTAR)) {
      Globals::openSection(datos_.seccion);
    } else {
      // Any result other than RESULT_REINTENTAR, including none, leads to the trivia.
      Globals::openSection("trivia", {{"game", datos_.nombre}, {"prevSec", datos_.tema}});
    }
  });
}

std::string SectionJuegoMC::textoFin(bool mejor) const { return mejor ? datos_.textoMejor : datos_.textoOtro; }

void SectionJuegoMC::openWindowThen(const std::string& name, const Params& params, WindowClosed then) {
  disable();
  auto window = Globals::openWindow(name, params);
  if (!window) {
    then(Params());
    return;
  }
  WindowMC* w = window.get();
  // windowClosed_ holds a single connection, so one window's closing is awaited at a time.
  windowClosed_ = window->connectOnce(WindowEvent::ON_WINDOW_CLOSED,
                                      [w, then = std::move(then)](rt::Event&) { then(w->windowResult); });
}
