#include "sections/SectionJuegoHidratacionMC.h"

#include "data/AppData.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "shell/Globals.h"

namespace {
constexpr double BACKGROUND_HALF_WIDTH = 512;
}  // namespace

SectionJuegoHidratacionMC::SectionJuegoHidratacionMC()
    : SectionJuegoMC({.nombre = AppData::GAME_HIDRATACION,
                      .seccion = "juegoHidratacion",
                      .tema = "macro2",
                      .instruccionesVistas = &AppData::HIDRATACION_INSTRUCCIONES.ref(),
                      .instrucciones = {"instrucciones_2_1.png", "instrucciones_2_2.png", "instrucciones_2_3.png"},
                      .titulo = TITULO,
                      .textoMejor = TEXTO_MEJOR,
                      .textoOtro = TEXTO_ANIMO,
                      .puntosType = HeaderConfig::PUNTOS_TYPE_GOTAS}) {
  assetSwf = AssetManager::MACRO2_ASSETS;
}

GameBaseMC* SectionJuegoHidratacionMC::game() const { return juego_.get(); }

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
