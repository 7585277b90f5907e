#include "sections/SectionJuegoHidratacionMC.h"

#include <algorithm>

#include "data/AppData.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "shell/Globals.h"

namespace {
constexpr double BACKGROUND_HALF_WIDTH = 512;
// A 3:4 tablet's visible width.
constexpr double NARROWEST_VIEW = 576;
}  // namespace

SectionJuegoHidratacionMC::SectionJuegoHidratacionMC()
    : SectionJuegoMC({.nombre = AppData::GAME_HIDRATACION,
                      .seccion = "juegoHidratacion",
                      .tema = "macro2",
                      .instruccionesVistas = &AppData::State::hidratacionInstrucciones,
                      .instrucciones = {"instrucciones_2_1.png", "instrucciones_2_2.png", "instrucciones_2_3.png"},
                      .titulo = TITULO,
                      .textoMejor = TEXTO_MEJOR,
                      .textoOtro = TEXTO_ANIMO,
                      .puntosType = HeaderConfig::PUNTOS_TYPE_GOTAS}) {
  assetSwf = AssetManager::MACRO2_ASSETS;
}

GameBaseMC* SectionJuegoHidratacionMC::game() const { return juego_.get(); }

std::string SectionJuegoHidratacionMC::textoFin(bool mejor) const {
  if (juego_ && juego_->won()) return mejor ? TEXTO_GANADO_MEJOR : TEXTO_GANADO;
  return SectionJuegoMC::textoFin(mejor);
}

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

// The background's bottom lies on the bottom of the visible area. The game plays in the band
// a 4:3 display shows under the header: a shorter visible area shrinks the game until that band
// fits between the header and the bottom, and a narrower one starts the game at its left edge, so
// the puma and what it can reach are in sight on every shape. Narrower than a 3:4 tablet, the
// game shrinks to show as much of the way ahead as there, the gauges in the sky above the band.
void SectionJuegoHidratacionMC::placeEdges() {
  const double y = Globals::bottomEdge() - Globals::DEFAULT_HEIGHT;
  if (auto fondo = getChildByName("fondo_mc")) fondo->setPosition(Globals::DEFAULT_WIDTH / 2 - BACKGROUND_HALF_WIDTH, y);
  if (!juego_) return;
  const double band = Globals::DEFAULT_HEIGHT - Globals::HEADER_HEIGHT;
  const double scale =
      std::min({1.0, (Globals::APP_HEIGHT - Globals::HEADER_HEIGHT) / band, Globals::APP_WIDTH / NARROWEST_VIEW});
  juego_->setScale(scale);
  juego_->setPosition(Globals::leftEdge(), Globals::bottomEdge() - Globals::DEFAULT_HEIGHT * scale);
  // A shape change once the game is built: its gauges and strips follow the new visible region.
  if (juego_->personaje()) juego_->placeEdges();
}
