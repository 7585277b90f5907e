/*
 * Shows the header bar described by a shared HeaderConfig record and passes presses back to the
 * functions in it. setNewConfig applies a record and puts into it the functions that redraw points
 * and lives after their values change. enable then connects the buttons that record shows, and the
 * phone's back key when the back button is among them, so it has to follow setNewConfig. Both work
 * from the one table in controls(), which keeps a button's visibility and its action together.
 */
#include "home/header/HeaderMC.h"

#include "home/header/HeaderBestScoreMC.h"
#include "home/header/HeaderPuntosMC.h"
#include "home/header/HeaderVidasMC.h"
#include "kit/buttons/MobileButtonMC.h"
#include "managers/SoundManager.h"
#include "runtime/KeyEvent.h"
#include "runtime/Stage.h"

void HeaderMC::onConstructed() {
  stop();
  setMouseEnabled(false);
  setVisible(false);
}

std::shared_ptr<MobileButtonMC> HeaderMC::button(const std::string& name) const { return child<MobileButtonMC>(name); }
std::shared_ptr<HeaderPuntosMC> HeaderMC::puntos() const { return child<HeaderPuntosMC>("puntos_mc"); }
std::shared_ptr<HeaderBestScoreMC> HeaderMC::bestScore() const { return child<HeaderBestScoreMC>("bestScore_mc"); }
std::shared_ptr<HeaderVidasMC> HeaderMC::vidas() const { return child<HeaderVidasMC>("vidas_mc"); }

// Each row ties a child's name to the flag that shows it and the action it runs. Music and sound
// are switched here; the other four call the record's own function, looked up at the press, so a
// function the screen sets later still counts.
std::vector<HeaderMC::Control> HeaderMC::controls() {
  return {
      {"btnVolver_mc", &HeaderConfig::showVolver, [this] { callHook(&HeaderConfig::functionVolver); }},
      {"btnConfig_mc", &HeaderConfig::showConfig, [this] { callHook(&HeaderConfig::functionConfig); }},
      {"btnPause_mc", &HeaderConfig::showPause, [this] { callHook(&HeaderConfig::functionPause); }},
      {"btnAcercade_mc", &HeaderConfig::showBtnAcercaDe, [this] { callHook(&HeaderConfig::functionAcercaDe); }},
      {"btnMusica_mc", &HeaderConfig::showBtnMusica, [this] { toggleMusica(); }},
      {"btnSonido_mc", &HeaderConfig::showBtnSonido, [this] { toggleSonido(); }},
  };
}

void HeaderMC::callHook(std::function<void()> HeaderConfig::*hook) {
  if (!config_) return;
  // The hook may replace the record (a screen change); hold what runs.
  auto fn = (*config_).*hook;
  if (fn) fn();
}

void HeaderMC::setNewConfig(std::shared_ptr<HeaderConfig> config) {
  // The old record is shared and may live on; the functions put into it capture this header, so
  // they are taken back before it is let go.
  if (config_) {
    config_->functionPuntos = nullptr;
    config_->functionVidas = nullptr;
  }
  config_ = std::move(config);
  // A null record, or one with `showHeader` false, hides the whole bar and gets no redraw
  // functions.
  if (!config_ || !config_->showHeader) {
    setVisible(false);
    return;
  }
  for (const auto& c : controls()) {
    if (auto b = button(c.name)) b->setVisible((*config_).*c.shown);
  }
  if (auto p = puntos()) {
    p->setVisible(config_->showPuntos);
    p->setType(config_->puntosType);
  }
  if (auto b = bestScore()) b->setVisible(config_->showBestScore);
  if (auto v = vidas()) v->setVisible(config_->showVidas);
  refreshOffMarks();
  // `functionPuntos` stays empty when points are not shown, and `functionVidas` likewise for
  // lives, so a caller must test them before calling.
  if (config_->showPuntos) {
    config_->functionPuntos = [this] { refreshPuntos(); };
    refreshPuntos();
  }
  if (config_->showBestScore) {
    if (auto b = bestScore()) b->setPuntos(config_->bestScore);
  }
  if (config_->showVidas) {
    config_->functionVidas = [this] { refreshVidas(); };
    refreshVidas();
  }
  setVisible(true);
}

// The mark means "off", hence the negation: music on gives false and no mark.
void HeaderMC::refreshOffMarks() {
  if (!config_ || !config_->showHeader) return;
  if (auto b = button("btnMusica_mc"); b && config_->showBtnMusica) b->showOffMark(!SoundManager::musica());
  if (auto b = button("btnSonido_mc"); b && config_->showBtnSonido) b->showOffMark(!SoundManager::sonido());
}

void HeaderMC::refreshPuntos() {
  if (auto p = puntos(); p && config_) p->setPuntos(config_->puntos);
}

void HeaderMC::refreshVidas() {
  if (auto v = vidas(); v && config_) v->setVidas(config_->vidas);
}

void HeaderMC::toggleMusica() {
  SoundManager::setMusica(!SoundManager::musica());
  refreshOffMarks();
}

void HeaderMC::toggleSonido() {
  SoundManager::setSonido(!SoundManager::sonido());
  refreshOffMarks();
}

void HeaderMC::enable() {
  // Old connections go first, so calling enable twice does not run an action twice.
  disable();
  if (!config_ || !config_->showHeader) return;
  for (const auto& c : controls()) {
    if ((*config_).*c.shown) buttons_.onRelease(button(c.name), c.action);
  }
  if (config_->showVolver) listenForBackKey();
}

void HeaderMC::disable() {
  buttons_.disableAll();
  backKey_.reset();
}

// The phone's back key does what the back button would do if pressed now.
void HeaderMC::listenForBackKey() {
  rt::Stage* s = stage();
  if (!s) return;
  backKey_ = s->connect<rt::KeyEvent>(rt::KeyEvent::KEY_UP, [this](rt::KeyEvent& e) {
    if (e.key == SDLK_AC_BACK && backButtonTakesPresses()) callHook(&HeaderConfig::functionVolver);
  });
}

// Not while a text field is being typed in, nor when a window or its cover lies over the button.
bool HeaderMC::backButtonTakesPresses() const {
  rt::Stage* s = stage();
  auto back = button("btnVolver_mc");
  if (!s || !back || s->focus()) return false;
  // The test point is the button's centre: a box at x 10, y 20, 40 wide and 30 high gives (30,
  // 35).
  const rt::Rect box = back->getBounds(nullptr);
  for (const rt::DisplayObject* o = s->objectUnder({box.x + box.width / 2, box.y + box.height / 2}); o; o = o->parent()) {
    // The object hit may be a part drawn inside the button, so its parents are climbed until the
    // button is met; running out of parents means something else lies on top.
    if (o == back.get()) return true;
  }
  return false;
}
