/*
 * Runs the feeding game's screen, from building it out of its asset package to the choice made
 * when a game ends. init creates the background and the game, fills in the header, then starts the
 * game and the music. While it is played, changes of lives are copied to the header and losing the
 * foreground pauses. When it ends, the player may be offered an extra life; taking it resumes the
 * same game, and any other answer leads to the final screen.
 */
#include "sections/SectionJuegoAlimentacionMC.h"

#include "data/AppData.h"
#include "events/GameEvent.h"
#include "kit/windows/WindowMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/Debug.h"
#include "runtime/Foreground.h"
#include "sections/alimentacion/JuegoAlimentacionMC.h"
#include "shell/Globals.h"

namespace {
// Compared with the result the "vidaExtra" window closes with, so the two strings must match.
constexpr const char* RESULT_SEGUIR_JUGANDO = "seguirJugando";
}  // namespace

SectionJuegoAlimentacionMC::SectionJuegoAlimentacionMC()
    : SectionJuegoMC({.nombre = AppData::GAME_SAPO,
                      .seccion = "juegoAlimentacion",
                      .tema = "macro1",
                      .instruccionesVistas = &AppData::State::sapoInstrucciones,
                      .instrucciones = {"instrucciones_1_1.png", "instrucciones_1_2.png", "instrucciones_1_3.png",
                                        "instrucciones_1_4.png", "instrucciones_1_5.png"},
                      .titulo = TITULO,
                      .textoMejor = TEXTO_MEJOR,
                      .textoOtro = TEXTO_OTRO,
                      .puntosType = std::nullopt}) {
  // Set on construction, so mustLoad can tell that the package is needed before init takes clips
  // from it.
  assetSwf = AssetManager::MACRO1_ASSETS;
}

// Null until placeParts has run.
GameBaseMC* SectionJuegoAlimentacionMC::game() const { return juego_.get(); }

// The screen exists before its package is loaded; its background and game come from the package.
void SectionJuegoAlimentacionMC::placeParts() {
  auto fondo = AssetManager::getMovieClip(FONDO, AssetManager::MACRO1_ASSETS);
  fondo->setName("fondo_mc");
  addChild(fondo);
  auto juego = AssetManager::getMovieClip(JUEGO, AssetManager::MACRO1_ASSETS);
  juego->setName("juego_mc");
  addChild(juego);
  // The part is looked up by name, so the clip is named and added first.
  juego_ = GameBaseMC::partOf<JuegoAlimentacionMC>(*this, "juego_mc");
}

void SectionJuegoAlimentacionMC::init() {
  OrvanSectionMC::init();
  placeParts();
  auto& header = *headerConfig;
  header.showConfig = header.showPause = header.showPuntos = header.showVidas = true;
  // A best score of 0 counts as none, and the header is not told to show it.
  if (const double best = AppData::getBestScore(AppData::GAME_SAPO); best != 0) {
    header.showBestScore = true;
    header.bestScore = best;
  }
  placeEdges();
  juego_->init();
  // Called by hand after the game's init, so the header starts with the game's current lives
  // without waiting for a change event.
  onVidasChanged();
  onPuntosChanged();
  TrackManager::trackEvent("SectionJuegoAlimentacion", "init");
  SoundManager::playLoop("loop_arcade1.mp3", AssetManager::MACRO1_ASSETS);
}

// The background's bottom edge on the visible bottom; the game follows once it is laid out.
void SectionJuegoAlimentacionMC::placeEdges() {
  // With the visible bottom 40 units below DEFAULT_HEIGHT y is 40; with it 40 above, y is -40.
  if (auto fondo = getChildByName("fondo_mc")) fondo->setPosition(0, Globals::bottomEdge() - Globals::DEFAULT_HEIGHT);
  if (juego_ && juego_->gameStatus != GameBaseMC::STATUS_NULL) juego_->placeEdges();
}

void SectionJuegoAlimentacionMC::addGameListeners(rt::Connections& listeners) {
  // Needs juego_, so the listeners can only be added after placeParts.
  listeners.add(*juego_, GameEvent::ON_VIDAS_CHANGED, [this](rt::Event&) { onVidasChanged(); });
  listeners.add(rt::Foreground::events(), rt::Foreground::DEACTIVATE, [this](rt::Event&) { pauseStep(); });
}

void SectionJuegoAlimentacionMC::onVidasChanged() {
  headerConfig->vidas = juego_->vidas();
  // The count is stored even when no callback is set.
  if (headerConfig->functionVidas) headerConfig->functionVidas();
}

// Nothing is recorded until the offer is answered; it is made once per screen, so once a game.
void SectionJuegoAlimentacionMC::onGameEnded() {
  rt::debugOutput("GAME ENDED!!!");
  disable();
  const double n = AppData::getVidasExtra(AppData::GAME_SAPO);
  // The flag is set only when the offer is accepted, so the next end goes straight to the final
  // screen even if extra lives remain.
  if (n > 0 && !vidaExtraUsada) {
    openWindowThen("vidaExtra", {{"vidas", n}}, [this](const Params& result) {
      // The type is checked first because the window may close with something other than a string,
      // which counts as a refusal.
      result.is_string() && result.get<std::string>() == RESULT_SEGUIR_JUGANDO ? takeVidaExtra() : showFinJuego();
    });
    // The callback decides what follows; going on here would show the final screen along with the
    // offer.
    return;
  }
  showFinJuego();
}

// The same game goes on with one life, its points and its speed.
void SectionJuegoAlimentacionMC::takeVidaExtra() {
  vidaExtraUsada = true;
  AppData::useVidaExtra(AppData::GAME_SAPO);
  // Attached before extraLife, so a change of lives it announces reaches the header.
  attachGameListeners();
  juego_->extraLife();
  resume();
}
