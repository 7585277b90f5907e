#include "home/header/HeaderMC.h"

#include "home/header/HeaderBestScoreMC.h"
#include "home/header/HeaderPuntosMC.h"
#include "home/header/HeaderVidasMC.h"
#include "kit/buttons/MobileButtonMC.h"
#include <algorithm>
#include <array>

#include "events/GlobalEvent.h"
#include "managers/SoundManager.h"
#include "runtime/KeyEvent.h"
#include "runtime/Stage.h"
#include "shell/Globals.h"

namespace {

// Pieces that keep to the right edge of the visible width.
constexpr std::array kRightPieces{"btnMusica_mc", "btnSonido_mc", "vidas_mc"};
// The buttons at the left end, before the displays.
constexpr std::array kLeftButtons{"btnVolver_mc", "btnConfig_mc", "btnPause_mc", "btnAcercade_mc"};
// The displays, in their order along the bar.
constexpr std::array kDisplays{"puntos_mc", "bestScore_mc", "vidas_mc"};
// Clear space between displays packed into a narrow bar, and from the visible edge.
constexpr double kPackedGap = 20;
constexpr double kEdgeMargin = 8;

bool isRightPiece(const std::string& name) {
  return std::find(kRightPieces.begin(), kRightPieces.end(), name) != kRightPieces.end();
}

bool overlapAlongBar(const rt::Rect& a, const rt::Rect& b) { return a.x < b.right() && b.x < a.right(); }

}  // namespace

void HeaderMC::onConstructed() {
  stop();
  setMouseEnabled(false);
  setVisible(false);
  for (std::size_t i = 0; i < numChildren(); ++i) {
    auto piece = getChildAt(i);
    placements_.push_back({piece, {piece->x(), piece->y()}});
  }
  resize_ = Globals::getInstance().connect(GlobalEvent::ON_RESIZE, [this](rt::Event&) { placeForVisibleWidth(); });
  placeForVisibleWidth();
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
  if (config_) {
    config_->functionPuntos = nullptr;
    config_->functionVidas = nullptr;
  }
  config_ = std::move(config);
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
  placeForVisibleWidth();
  setVisible(true);
}

// The header is scaled from the screen's top-left corner, so its visible width is the design
// area's: on a display narrower than 4:3 the layout's right end lies past the screen's edge.
void HeaderMC::placeForVisibleWidth() {
  const double visible = Globals::APP_WIDTH;
  const double shift = std::min(0.0, visible - Globals::DEFAULT_WIDTH);
  for (const auto& p : placements_) {
    p.piece->setScale(1);
    p.piece->setPosition(p.at.x + (isRightPiece(p.piece->name()) ? shift : 0), p.at.y);
  }
  double left = 0;
  for (const char* name : kLeftButtons) {
    if (auto b = getChildByName(name); b && b->visible()) left = std::max(left, drawnBox(*b).right());
  }
  std::vector<rt::Rect> taken;
  bool crowded = false;
  for (const char* name : kDisplays) {
    auto d = getChildByName(name);
    if (!d || !d->visible()) continue;
    const rt::Rect box = drawnBox(*d);
    crowded = crowded || box.x < left || box.right() > visible;
    for (const rt::Rect& other : taken) crowded = crowded || overlapAlongBar(box, other);
    taken.push_back(box);
  }
  if (crowded) packDisplays(left + kPackedGap, visible - kEdgeMargin);
}

// The shown displays side by side between the left buttons and the right edge, shrunk alike
// when their row is wider than that; each keeps the middle of its place in the bar's height.
void HeaderMC::packDisplays(double left, double right) {
  std::vector<std::shared_ptr<rt::DisplayObject>> row;
  double needed = 0;
  for (const char* name : kDisplays) {
    auto d = getChildByName(name);
    if (!d || !d->visible()) continue;
    needed += drawnBox(*d).width + (row.empty() ? 0 : kPackedGap);
    row.push_back(d);
  }
  const double scale = needed > 0 ? std::min(1.0, (right - left) / needed) : 1;
  double x = left;
  for (const auto& d : row) {
    const rt::Rect box = drawnBox(*d);
    const double offsetX = box.x - d->x(), offsetY = box.y - d->y();
    d->setScale(scale);
    d->setPosition(x - offsetX * scale, box.y + box.height * (1 - scale) / 2 - offsetY * scale);
    x += (box.width + kPackedGap) * scale;
  }
}

// A piece's drawn rectangle in the header's units, at the scale it has now.
rt::Rect HeaderMC::drawnBox(const rt::DisplayObject& piece) const { return piece.getBounds(this); }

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
