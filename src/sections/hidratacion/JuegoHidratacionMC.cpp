/*
 * Runs a scrolling jumping game in which the layers are shifted left by the puma's speedX while
 * the puma itself rises and falls. init turns the rows of NivelHidratacion into elements: those in
 * view are built and listed by type, the others wait in order of x until the scroll reaches them.
 * On each tick onFrame steps the animations and then either plays a frame or carries on the
 * ending. The ending starts when the time is up and the puma is on the ground, or when it falls to
 * PERSONAJE_DIE_Y, and endWhenDone closes it.
 */
#include "sections/hidratacion/JuegoHidratacionMC.h"

#include <algorithm>
#include <cmath>

#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/Debug.h"
#include "runtime/KeyEvent.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"
#include "sections/hidratacion/data/HidratacionAssets.h"
#include "sections/hidratacion/data/HidratacionData.h"
#include "sections/hidratacion/elementos/ElementoComidaGotaMC.h"
#include "sections/hidratacion/elementos/ElementoEstaticoMC.h"
#include "sections/hidratacion/elementos/ElementoPlataformaFlotanteMC.h"
#include "sections/hidratacion/elementos/ElementoPlataformaPastoMC.h"
#include "sections/hidratacion/elementos/ElementoPlataformaPiedraMC.h"
#include "shell/Globals.h"

namespace {
constexpr const char* PLATAFORMAS = "elementosPlataformasHolder_mc";
constexpr const char* ESTATICOS_TOP = "elementosEstaticosTopHolder_mc";
constexpr const char* COMIDA = "elementosComidaHolder_mc";
constexpr const char* INTERACTIVOS = "elementosInteractivosHolder_mc";
constexpr const char* PERSONAJE = "personajeHolder_mc";
constexpr const char* AGUA_BOTTOM = "aguaBottomHolder_mc";
constexpr const char* AGUA_TOP = "aguaTopHolder_mc";
constexpr const char* ESTATICOS_BOTTOM = "elementosEstaticosBottomHolder_mc";
constexpr const char* FONDO = "elementosFondoHolder_mc";
constexpr const char* MONTANAS = "montanasHolder_mc";
// These layers move by the full scroll. The mountains and the water are left out, since their
// strips repeat and shift only within one period.
constexpr const char* SCROLLING_LAYERS[] = {FONDO, PLATAFORMAS, ESTATICOS_TOP, ESTATICOS_BOTTOM, COMIDA, INTERACTIVOS};

void playEffect(const char* name, double factor = 1) {
  SoundManager::playSoundEffect(name, AssetManager::MACRO2_ASSETS, factor);
}

Params kindRecord(const char* kind) { return {{"type", kind}}; }
Params largoRecord(unsigned largo) { return {{"largo", largo}}; }

// Elements are matched by address, so an element of any kind can be passed; a list that lacks it
// stays as it is.
template <class T>
void eraseFrom(std::vector<std::shared_ptr<T>>& list, const ElementoMC* elemento) {
  std::erase_if(list, [elemento](const auto& e) { return e.get() == elemento; });
}

// A layout child of a known class, made in code when the layout lacks it.
template <class T>
std::shared_ptr<T> gauge(JuegoHidratacionMC& game, const char* name) {
  if (auto found = game.child<T>(name)) return found;
  auto made = std::make_shared<T>();
  made->setName(name);
  game.addChild(made);
  return made;
}
}  // namespace

// The tick and input handlers call into this object, so they come off before its members are
// destroyed.
JuegoHidratacionMC::~JuegoHidratacionMC() { removeGameListeners(); }

void JuegoHidratacionMC::onConstructed() { stop(); }

rt::ContainerPtr JuegoHidratacionMC::holder(std::string_view name) {
  auto found = getChildByName(name);
  if (found && found->asContainer()) return std::static_pointer_cast<rt::Container>(found);
  rt::debugOutput("layer missing from the game's layout: " + std::string(name));
  auto made = std::make_shared<rt::Container>();
  // The name lets later calls find this layer instead of making another.
  made->setName(std::string(name));
  addChild(made);
  return made;
}

// ---------------------------------------------------------------- building

void JuegoHidratacionMC::init() {
  GameBaseMC::init();
  // Data and assets come before buildLevel, which makes its strips from the pictures in
  // HidratacionAssets.
  HidratacionData::init();
  HidratacionAssets::init();
  buildLevel();
  personaje_ = std::make_shared<PersonajeHidratacionMC>();
  personaje_->setPosition(HidratacionData::PERSONAJE_INI_X, HidratacionData::PERSONAJE_INI_Y);
  personaje_->speedX = HidratacionData::PERSONAJE_SPEED_X;
  holder(PERSONAJE)->addChild(personaje_);
  personaje_->init();
  timer_ = gauge<TimerHidratacionMC>(*this, "timer_mc");
  energia_ = gauge<EnergiaHidratacionMC>(*this, "energia_mc");
  // placeEdges places the gauges only when both exist, so it follows their making.
  placeEdges();
  setPuntos(0);
  // Puts the layers and strips at the starting scroll before the first tick.
  setEscenarioX(escenarioX_);
}

// Fits the strips and gauges to the present view; a strip that already has the right width is left
// alone. Each strip is one period wider than the view, so moving it left by up to a period never
// bares the right edge.
void JuegoHidratacionMC::placeEdges() {
  const auto widen = [this](const std::shared_ptr<TexturaMC>& strip, double period) {
    if (strip && strip->fillWidth() != viewWidth() + period)
      strip->setSize(viewWidth() + period, strip->fillHeight(), std::nullopt, HidratacionAssets::ANTIALIAS);
  };
  widen(montanas_, MONTANAS_PERIOD);
  widen(aguaBottom_, AGUA_PERIOD);
  widen(aguaTop_, AGUA_PERIOD);
  if (energia_ && timer_) placeGauges();
}

// The visible width in the game's own units: an APP_WIDTH of 800 at scale 2 shows 400 of them.
double JuegoHidratacionMC::viewWidth() const { return Globals::APP_WIDTH / scaleX(); }

// Undoes the game's own position and scale: with x() at 10 and scaleX() at 2, a design x of 110
// becomes 50.
rt::Point JuegoHidratacionMC::fromDesign(rt::Point p) const { return {(p.x - x()) / scaleX(), (p.y - y()) / scaleY()}; }

// Under the header, where they hang at their first places, the gauges lie over the puma's
// column: its upper platforms and its jumps pass behind them. They keep to the right of it, at one
// size on screen whatever the game's own scale.
void JuegoHidratacionMC::placeGauges() {
  const bool headerWhole = Globals::APP_WIDTH >= Globals::DEFAULT_WIDTH;
  const double scale = headerWhole ? GAUGES_IN_HEADER_SCALE : 1;
  const auto hang = [this, scale](rt::DisplayObject& gauge, rt::Point fromCorner) {
    const rt::Point p = fromDesign({Globals::rightEdge() + fromCorner.x, Globals::topEdge() + fromCorner.y});
    // The game's scale multiplies this one, so dividing by it cancels it out: with scale 1 and
    // scaleX() 2, the gauge is set to 0.5 and appears at 1.
    gauge.setScale(scale / scaleX());
    gauge.setPosition(p.x, p.y);
  };
  hang(*energia_, headerWhole ? ENERGIA_IN_HEADER : ENERGIA_UNDER_HEADER);
  hang(*timer_, headerWhole ? TIMER_IN_HEADER : TIMER_UNDER_HEADER);
}

std::shared_ptr<TexturaMC> JuegoHidratacionMC::makeStrip(const rt::PicturePtr& pattern, double width, double height,
                                                         std::string_view layer) {
  auto strip = std::make_shared<TexturaMC>(pattern);
  strip->setSize(width, height, std::nullopt, HidratacionAssets::ANTIALIAS);
  holder(layer)->addChild(strip);
  return strip;
}

void JuegoHidratacionMC::buildLevel() {
  current_.clear();
  waiting_.clear();
  plataformas_.clear();
  comidas_.clear();
  interactivos_.clear();
  animaciones_.clear();
  if (HidratacionData::SHOW_MONTANAS)
    montanas_ = makeStrip(HidratacionAssets::MONTANAS, viewWidth() + MONTANAS_PERIOD, MONTANAS_HEIGHT, MONTANAS);
  aguaBottom_ = makeStrip(HidratacionAssets::AGUA_BOTTOM, viewWidth() + AGUA_PERIOD, AGUA_BOTTOM_HEIGHT, AGUA_BOTTOM);
  aguaTop_ = makeStrip(HidratacionAssets::AGUA_TOP, viewWidth() + AGUA_PERIOD, AGUA_TOP_HEIGHT, AGUA_TOP);
  for (const auto& fila : NivelHidratacion::filas()) place(fila);
  // addNextElements stops at the first waiting element that is still ahead of the view, so
  // waiting_ must be in order of x. The stable sort keeps elements with the same x in the order of
  // the level's rows.
  const auto byX = [](const ElementoPtr& a, const ElementoPtr& b) { return sortElementos(*a, *b) < 0; };
  std::stable_sort(current_.begin(), current_.end(), byX);
  std::stable_sort(waiting_.begin(), waiting_.end(), byX);
}

void JuegoHidratacionMC::place(const NivelHidratacion::Fila& fila) {
  using Pieza = NivelHidratacion::Pieza;
  const double px = fila.x, py = fila.y;
  switch (fila.pieza) {
    // Both kinds of posts are the same element and differ only in the layer they go to.
    case Pieza::PostesArriba:
    case Pieza::PostesAbajo:
      putElementoEstatico(std::make_shared<ElementoEstaticoMC>(kindRecord(ElementoEstaticoMC::ELEMENT_POSTES)), px, py,
                          fila.pieza == Pieza::PostesArriba);
      break;
    // Only this piece and the next one use the row's largo.
    case Pieza::Pasto:
      putPlataforma(std::make_shared<ElementoPlataformaPastoMC>(largoRecord(fila.largo)), px, py);
      break;
    case Pieza::Flotante:
      putPlataforma(std::make_shared<ElementoPlataformaFlotanteMC>(largoRecord(fila.largo)), px, py);
      break;
    case Pieza::PiedraAguaBig:
      putPlataforma(std::make_shared<ElementoPlataformaPiedraMC>(kindRecord(ElementoPlataformaPiedraMC::ELEMENT_AGUA_BIG)),
                    px, py);
      break;
    case Pieza::PiedraAguaSmall:
      putPlataforma(
          std::make_shared<ElementoPlataformaPiedraMC>(kindRecord(ElementoPlataformaPiedraMC::ELEMENT_AGUA_SMALL)), px, py);
      break;
    case Pieza::PiedraPastoBig:
      putPlataforma(
          std::make_shared<ElementoPlataformaPiedraMC>(kindRecord(ElementoPlataformaPiedraMC::ELEMENT_PASTO_BIG)), px, py);
      break;
    case Pieza::Gota:
      putElementoComida(std::make_shared<ElementoComidaGotaMC>(), px, py);
      break;
    case Pieza::CactusChico:
      putElementoInteractivo(
          std::make_shared<ElementoInteractivoMC>(kindRecord(ElementoInteractivoMC::ELEMENT_CACTUS_CHICO)), px, py);
      break;
    case Pieza::CactusGrande:
      putElementoInteractivo(
          std::make_shared<ElementoInteractivoMC>(kindRecord(ElementoInteractivoMC::ELEMENT_CACTUS_GRANDE)), px, py);
      break;
    case Pieza::Flor:
      putElementoInteractivo(std::make_shared<ElementoInteractivoMC>(kindRecord(ElementoInteractivoMC::ELEMENT_FLOR)), px,
                             py);
      break;
  }
}

void JuegoHidratacionMC::put(const ElementoPtr& elemento, std::string_view layer, double px, double py) {
  // The position must be set before inView is asked. An element out of view stays in its layer,
  // hidden and not yet built, until addNextElements reaches it.
  elemento->setPosition(px, py);
  holder(layer)->addChild(elemento);
  if (inView(*elemento)) {
    bringIntoView(elemento);
  } else {
    elemento->setVisible(false);
    waiting_.push_back(elemento);
  }
}

void JuegoHidratacionMC::putPlataforma(const ElementoPtr& e, double px, double py) { put(e, PLATAFORMAS, px, py); }
void JuegoHidratacionMC::putElementoComida(const ElementoPtr& e, double px, double py) { put(e, COMIDA, px, py); }
void JuegoHidratacionMC::putElementoInteractivo(const ElementoPtr& e, double px, double py) {
  put(e, INTERACTIVOS, px, py);
}
void JuegoHidratacionMC::putElementoFondo(const ElementoPtr& e, double px, double py) { put(e, FONDO, px, py); }
void JuegoHidratacionMC::putElementoEstatico(const ElementoPtr& e, double px, double py, bool top) {
  put(e, top ? ESTATICOS_TOP : ESTATICOS_BOTTOM, px, py);
}

int JuegoHidratacionMC::sortElementos(const ElementoMC& a, const ElementoMC& b) {
  if (a.x() < b.x()) return -1;
  if (a.x() > b.x()) return 1;
  return 0;
}

// ---------------------------------------------------------------- what is in view

bool JuegoHidratacionMC::inView(const ElementoMC& elemento) const {
  // The right side is extended by elementsMargin because the lists are checked only once per
  // elementsMargin of scroll, and an element should be built before it shows. With a view of 800
  // and a margin of 100, a left edge at 900 counts as in view and one at 901 does not. The left
  // side has no margin: an element goes once its right edge is below 0.
  const double left = elemento.screenX();
  return left + elemento.width() >= 0 && left <= viewWidth() + elementsMargin;
}

void JuegoHidratacionMC::bringIntoView(const ElementoPtr& elemento) {
  elemento->setVisible(true);
  elemento->build();
  current_.push_back(elemento);
  // The casts below are unchecked, so an element's type() must agree with its class.
  switch (elemento->type()) {
    case ElementoMC::TYPE_PLATAFORMA:
      plataformas_.push_back(std::static_pointer_cast<ElementoPlataformaMC>(elemento));
      break;
    case ElementoMC::TYPE_COMIDA:
      comidas_.push_back(std::static_pointer_cast<ElementoComidaMC>(elemento));
      break;
    case ElementoMC::TYPE_INTERACTIVO:
      interactivos_.push_back(std::static_pointer_cast<ElementoInteractivoMC>(elemento));
      break;
    // Other types are kept in current_ alone: they scroll and are removed, but no step of the
    // frame looks at them.
    default:
      break;
  }
}

void JuegoHidratacionMC::forgetTyped(const ElementoMC* elemento) {
  eraseFrom(plataformas_, elemento);
  eraseFrom(comidas_, elemento);
  eraseFrom(interactivos_, elemento);
  eraseFrom(animaciones_, elemento);
}

void JuegoHidratacionMC::removeOldElements() {
  std::erase_if(current_, [this](const ElementoPtr& elemento) {
    if (inView(*elemento)) return false;
    // The element stays a child of its layer, hidden and unbuilt. It must also leave the typed
    // lists, or the frame would go on stepping and testing it.
    elemento->setVisible(false);
    elemento->unbuild();
    forgetTyped(elemento.get());
    return true;
  });
}

// The world only scrolls one way, so an element already wholly left of the view never comes in:
// it is passed over instead of holding back every element behind it.
void JuegoHidratacionMC::addNextElements() {
  while (!waiting_.empty()) {
    // A copy of the pointer, not a reference, because pop_front destroys the one in the queue
    // before the element is used.
    ElementoPtr next = waiting_.front();
    const bool passed = next->screenX() + next->width() < 0;
    if (!passed && !inView(*next)) return;
    waiting_.pop_front();
    if (!passed) bringIntoView(next);
  }
}

// The remainder takes the dividend's sign, so a strip always lies between -period and 0.
void JuegoHidratacionMC::setEscenarioX(double value) {
  escenarioX_ = value;
  for (const char* layer : SCROLLING_LAYERS) holder(layer)->setX(-value);
  if (HidratacionData::SHOW_MONTANAS && montanas_)
    montanas_->setX(std::fmod(-value * MONTANAS_FACTOR, MONTANAS_PERIOD));
  // With a period of 100 and a scroll of 250 the strip stands at -50; at 300 it is back at 0,
  // which looks the same as -100 because the pattern repeats.
  if (aguaBottom_) aguaBottom_->setX(std::fmod(-value, AGUA_PERIOD));
  if (aguaTop_) aguaTop_->setX(std::fmod(-value, AGUA_PERIOD));
  // Numbers the stretch of scroll the view is in, and the lists are checked only when it changes.
  // With a margin of 100, 199 gives 1 and 200 gives 2. A negative scroll counts as 0, which keeps
  // the conversion to unsigned valid.
  const auto k = static_cast<unsigned>(std::max(0.0, std::floor(value / elementsMargin)));
  if (k == lastUpdate_) return;
  rt::debugOutput("chequeo");
  lastUpdate_ = k;
  removeOldElements();
  addNextElements();
}

// ---------------------------------------------------------------- play

void JuegoHidratacionMC::startGame() {
  GameBaseMC::startGame();
  personaje_->playRun();
}

void JuegoHidratacionMC::addGameListeners() {
  GameBaseMC::addGameListeners();
  // Without a stage the game takes no input.
  if (rt::Stage* display = stage()) {
    input_.add(*display, rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { onPress(); });
    // While TESTING, a press of the space bar runs one frame in place of the tick, so the game can
    // be stepped by hand.
    if (HidratacionData::TESTING)
      input_.on<rt::KeyEvent>(*display, rt::KeyEvent::KEY_DOWN, [this](rt::KeyEvent& e) {
        if (e.key == SDLK_SPACE) onFrame();
      });
  }
  if (!HidratacionData::TESTING) attachTick([this] { onFrame(); });
}

void JuegoHidratacionMC::removeGameListeners() {
  GameBaseMC::removeGameListeners();
  detachTick();
  input_.clear();
}

void JuegoHidratacionMC::onPress() {
  // Input stays attached during the ending, so presses are turned away here.
  if (gameStatus != STATUS_PLAYING) return;
  // landOnPlatforms clears onGround as soon as the puma runs off an edge, so a press after that
  // cannot start a first jump.
  if (personaje_->onGround) {
    personaje_->playJump(HidratacionData::PERSONAJE_JUMP_SPEED_Y);
    playEffect("snd_salto.mp3");
  } else if (personaje_->jumping && !personaje_->doubleJump) {
    personaje_->playDoubleJump(HidratacionData::PERSONAJE_JUMP_SPEED_Y);
  }
}

void JuegoHidratacionMC::onFrame() {
  // Animations advance during play and during the ending alike, because endWhenDone waits for the
  // list to empty.
  advanceAnimations();
  if (gameStatus == STATUS_PLAYING) {
    timer_->nextFrame();
    // Time that runs out in mid-air does not end the game: it plays on until the puma lands, so a
    // last jump can still end in the water and lose.
    if (timer_->restante() > 0 || !personaje_->onGround) {
      playFrame();
    } else {
      win();
    }
  } else if (gameStatus == STATUS_ENDING) {
    personaje_->nextFrame();
    endWhenDone();
  }
}

void JuegoHidratacionMC::advanceAnimations() {
  // The stepping happens inside the test, which runs once for each animation, so a finished one
  // leaves the list on the tick it ends. It remains in current_ until it scrolls out of view.
  std::erase_if(animaciones_, [](const auto& animacion) {
    animacion->nextFrame();
    return animacion->ended;
  });
}

void JuegoHidratacionMC::playFrame() {
  PersonajeHidratacionMC& puma = *personaje_;
  // Below the water line the world stands still while the puma sinks. The scroll may add elements
  // to the typed lists or take them out, so it has to come before the loops over them.
  if (puma.y() <= HidratacionData::AGUA_Y) setEscenarioX(escenarioX_ + puma.speedX);
  // Gravity comes before the landing test, which takes speedY as the move about to be made. A
  // standing puma is held up the same way: it gains a little downward speed each frame, meets the
  // line again and has its speed set back to 0.
  puma.speedY += HidratacionData::PERSONAJE_GRAVITY;
  landOnPlatforms();
  drinkDrops();
  touchInteractives();
  // Made after the landing test, so a puma that has just landed moves by 0 and stays on the line.
  puma.setY(puma.y() + puma.speedY);
  puma.nextFrame();
  for (const auto& comida : comidas_) comida->nextFrame();
  for (const auto& interactivo : interactivos_) interactivo->nextFrame();
  showSplash();
  // The rest of this frame still runs; from the next tick onFrame takes the ending branch.
  if (puma.y() >= HidratacionData::PERSONAJE_DIE_Y) onGameEnding();
  drainEnergy();
}

// The first platform in list order under the puma's one x point, reached by this frame's move.
void JuegoHidratacionMC::landOnPlatforms() {
  PersonajeHidratacionMC& puma = *personaje_;
  for (const auto& p : plataformas_) {
    const double line = p->plataformaY();
    // y grows downward. With the line at 300, a puma at 295 with speedY 8 would reach 303 and
    // lands; with speedY 4 it reaches 299 and falls on. A rising puma passes through from below,
    // and one already under the line is not lifted onto it.
    if (puma.x() >= p->plataformaX1() && puma.x() <= p->plataformaX2() && puma.speedY >= 0 && puma.y() <= line &&
        puma.y() + puma.speedY >= line) {
      puma.speedY = 0;
      puma.setY(line);
      puma.onGround = true;
      return;
    }
  }
  puma.onGround = false;
}

void JuegoHidratacionMC::drinkDrops() {
  const double px = personaje_->x() + HidratacionData::PERSONAJE_CENTER_X;
  const double py = personaje_->y() + HidratacionData::PERSONAJE_CENTER_Y;
  for (const auto& comida : comidas_) {
    // A drop stays in comidas_ after comer() until it leaves the view, so the status decides
    // whether it can still be drunk.
    if (comida->status != ElementoComidaMC::STATUS_NORMAL || comida->distancia(px, py) >= DRINK_DISTANCE) continue;
    comida->comer();
    energia_->setEnergia(energia_->energia() + 1);
    // Starts the wait before drainEnergy takes effect afresh.
    energia_->framesCount = 0;
    // puntosEnergia is read after the energy was raised, so it reflects this drop as well.
    setPuntos(puntos() + comida->puntos + energia_->puntosEnergia());
    playEffect("snd_gota.mp3", GOTA_VOLUME);
  }
}

void JuegoHidratacionMC::touchInteractives() {
  for (const auto& interactivo : interactivos_) {
    // energiaResult is added as it stands, so a negative one takes energy away.
    if (interactivo->activo && interactivo->checkCollition(*personaje_))
      energia_->setEnergia(energia_->energia() + interactivo->energiaResult);
  }
}

void JuegoHidratacionMC::showSplash() {
  // The puma is below the water line for more than one frame, and splash_ lets only the first of
  // them make a splash.
  if (splash_ || personaje_->y() <= HidratacionData::AGUA_Y) return;
  splash_ = true;
  auto gotas = std::make_shared<ElementoAnimacionMC>(kindRecord(ElementoAnimacionMC::ANIM_GOTAS));
  // The layer stands at -escenarioX_, so the scroll is added back: with a scroll of 500 and the
  // puma at 100, the splash is put at 600 and shows at 100.
  gotas->setPosition(escenarioX_ + personaje_->x(), holder(AGUA_BOTTOM)->y());
  holder(INTERACTIVOS)->addChild(gotas);
  // The splash does not go through put, so it is listed by hand: current_ lets removeOldElements
  // drop it, and animaciones_ gets it stepped and makes the ending wait for it.
  current_.push_back(gotas);
  animaciones_.push_back(gotas);
  playEffect("snd_agua.mp3");
}

void JuegoHidratacionMC::drainEnergy() {
  // The count rises before the test: with a limit of 30, the 30th frame is the first to change the
  // energy.
  if (++energia_->framesCount >= HidratacionData::FRAMES_DECREASE_ENERGIA)
    energia_->setEnergia(energia_->energia() + HidratacionData::ENERGIA_FRAME);
}

void JuegoHidratacionMC::win() {
  personaje_->playGanaste();
  // Tells endWhenDone to leave out the losing sound.
  won_ = true;
  playEffect("snd_gane.mp3");
  onGameEnding();
}

// The ending lasts until the splash and the winning clip are over.
void JuegoHidratacionMC::endWhenDone() {
  if (!animaciones_.empty() || personaje_->gano) return;
  // The losing sound waits for the splash to finish, while the winning one plays as soon as win is
  // called.
  if (!won_) playEffect("snd_perdi.mp3");
  onGameEnded();
}
