/*
 * Runs one feeding game on a tick that moves the items on the field, spawns foods at random gaps
 * and raises the speed. Presses on the tap area start a tongue shot, and the frog's later event
 * decides what was hit. That result, the bonus bar and the shot clock change points, lives and two
 * separate counts: racha_, which fills the bonus bar, and continuas_, which picks the praise.
 * Foods and points animations live in arrays beside their removal listeners and leave through
 * events they send. init() must run before the listeners are added, since it creates the frog they
 * attach to.
 */
#include "sections/alimentacion/JuegoAlimentacionMC.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "kit/PavikFunctions.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/PointerEvent.h"
#include "sections/alimentacion/elements/AlimentoAlimentacionMC.h"
#include "sections/alimentacion/elements/AnimacionPuntosAlimentacionMC.h"
#include "sections/alimentacion/elements/BonusAlimentacionMC.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionLenguaMC.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionMC.h"
#include "sections/alimentacion/elements/TimerAlimentacionMC.h"
#include "sections/alimentacion/events/AlimentacionTimerEvent.h"
#include "sections/alimentacion/events/AlimentoAlimentacionEvent.h"
#include "sections/alimentacion/events/AnimacionPuntosEvent.h"
#include "sections/alimentacion/events/PersonajeAlimentacionEvent.h"
#include "shell/Globals.h"

namespace {

constexpr const char* SND_LENGUA = "snd_lengua.mp3";
constexpr const char* SND_COMIDA_BIEN = "snd_comida_bien.mp3";
constexpr const char* SND_COMIDA_MAL = "snd_comida_mal.mp3";

void playEffect(const char* name) { SoundManager::playSoundEffect(name, AssetManager::MACRO1_ASSETS); }

void passPressesThrough(rt::Container& c) {
  c.setMouseEnabled(false);
  c.setMouseChildren(false);
}

// The praise by the streak at the moment of the catch; praise scores nothing extra.
const char* animacionFor(unsigned continuas) {
  // Ten is also a multiple of five, so it has to be tested before the general case. A streak of 5
  // gives ANIM_MUY_BIEN, 10 gives ANIM_GENIAL, 15 and 20 give ANIM_EXCELENTE, and 7 gives plain
  // points.
  if (continuas == 5) return AnimacionPuntosAlimentacionMC::ANIM_MUY_BIEN;
  if (continuas == 10) return AnimacionPuntosAlimentacionMC::ANIM_GENIAL;
  if (continuas % 5 == 0) return AnimacionPuntosAlimentacionMC::ANIM_EXCELENTE;
  return AnimacionPuntosAlimentacionMC::ANIM_PUNTOS;
}

}  // namespace

void JuegoAlimentacionMC::onConstructed() {
  GameBaseMC::onConstructed();
  stopAll(*this);
  personajeHolder_ = partOf<rt::Container>(*this, "personajeHolder_mc");
  alimentosHolder_ = partOf<rt::Container>(*this, "alimentosHolder_mc");
  lengua_ = partOf<PersonajeAlimentacionLenguaMC>(*this, "lengua_mc");
  bonus_ = partOf<BonusAlimentacionMC>(*this, "bonus_mc");
  timer_ = partOf<TimerAlimentacionMC>(*this, "timer_mc");
  // May be null: layOut() and addGameListeners() check it before use, and pressLenguaArea() runs
  // only through a listener attached when it exists.
  lenguaArea_ = getChildByName("lenguaArea_mc");
  // Only the tap area and the bonus bar take presses.
  for (auto* c : {personajeHolder_.get(), alimentosHolder_.get(), static_cast<rt::Container*>(lengua_.get()),
                  static_cast<rt::Container*>(timer_.get())})
    passPressesThrough(*c);
}

void JuegoAlimentacionMC::init() {
  GameBaseMC::init();
  // The arrays and the holder's children describe the same items, so both are emptied together.
  alimentosArray_.clear();
  puntosArray_.clear();
  alimentosHolder_->removeChildren();

  personaje_ = std::make_shared<PersonajeAlimentacionMC>();
  personaje_->lengua = lengua_;
  personaje_->init();
  personajeHolder_->addChild(personaje_);
  // Has to follow the creation of the frog: placeEdges() places the frog and sets posLenguaSapo
  // only when personaje_ exists.
  placeEdges();

  setPuntos(0);
  setVidas(VIDAS_INICIALES);
  drawFrsAlimento();
}

// Also when the visible region changes during a game: foods already flying keep their course.
void JuegoAlimentacionMC::placeEdges() {
  // Scaling happens about the design's centre, so the game's origin moves as it shrinks: at scale
  // 0.8 on the 1024 x 768 design it sits at (102.4, 76.8). The bonus bar is a child of the scaled
  // game, so it gets the inverse scale, here 1.25, to keep its size on the screen.
  campo_ = CampoAlimentacion::forVisible(Globals::APP_WIDTH, Globals::APP_HEIGHT);
  const rt::Point origin = campo_.origin();
  setPosition(origin.x, origin.y);
  setScale(campo_.scale);
  layOut();
  if (personaje_) {
    personaje_->setPosition(campo_.frog.x, campo_.frog.y);
    // A static shared with the foods, so it has to follow the frog whenever the layout changes.
    posLenguaSapo = campo_.mouth();
  }
  bonus_->setPosition(campo_.bonus.x, campo_.bonus.y);
  bonus_->setScale(campo_.bonusScale);
  timer_->setPosition(campo_.timer.x, campo_.timer.y);
}

// The field lies between the header and the strip the frog and the bonus bar sit in.
void JuegoAlimentacionMC::layOut() {
  if (lenguaArea_) {
    lenguaArea_->setY(campo_.fieldTop);
    lenguaArea_->setHeight(campo_.fieldBottom - campo_.fieldTop);
    if (campo_.wide) {
      lenguaArea_->setX(campo_.left);
      lenguaArea_->setWidth(campo_.right - campo_.left);
    }
  }
  // These bounds are static, one set for all foods, and come from campo_, so placeEdges() must
  // have computed campo_ first. They bound the foods' centres, half a food away from the edges of
  // the field.
  AlimentoAlimentacionMC::TOP_MARGIN = campo_.foodTop();
  AlimentoAlimentacionMC::BOTTOM_MARGIN = campo_.foodBottom();
  AlimentoAlimentacionMC::LEFT_MARGIN = campo_.foodLeft();
  AlimentoAlimentacionMC::RIGHT_MARGIN = campo_.foodRight();
}

void JuegoAlimentacionMC::extraLife() {
  GameBaseMC::extraLife();
  personaje_->restart();
  // Needed to restart spawning: the tick goes on counting while the game is ending and can pass
  // frsAlimento_, and nextFrame() spawns only when the two are equal. Drawing a new gap sets the
  // count back to 0.
  drawFrsAlimento();
  timer_->close();
}

// Keeps pcSpeed_ in step with currentSpeed_, so the speed must be changed through here. Speed 1
// gives 0, speed 4 gives 3 / 9 = 0.33 and speed 10 gives 1. A food takes the fraction when it is
// spawned, so those already flying are not sped up.
void JuegoAlimentacionMC::setCurrentSpeed(double value) {
  currentSpeed_ = PavikFunctions::getLimitedValue(value, MIN_SPEED, MAX_SPEED);
  pcSpeed_ = (currentSpeed_ - MIN_SPEED) / (MAX_SPEED - MIN_SPEED);
}

void JuegoAlimentacionMC::setRacha(unsigned value) {
  // The count stops at MAX_RACHA, where the division gives exactly 1, the value pressBonus()
  // compares with. Without the cast, integer division would give 0 until the bar was full.
  racha_ = std::min(value, MAX_RACHA);
  bonus_->setPercent(static_cast<double>(racha_) / MAX_RACHA);
}

std::vector<std::shared_ptr<AlimentoAlimentacionMC>> JuegoAlimentacionMC::alimentos() const {
  // A copy, so that callers can walk it while removeAlimento() erases from the array; the shared
  // pointers keep the foods alive meanwhile.
  std::vector<std::shared_ptr<AlimentoAlimentacionMC>> out;
  for (const auto& a : alimentosArray_) out.push_back(a.item);
  return out;
}

std::vector<std::shared_ptr<AnimacionPuntosAlimentacionMC>> JuegoAlimentacionMC::animaciones() const {
  std::vector<std::shared_ptr<AnimacionPuntosAlimentacionMC>> out;
  for (const auto& a : puntosArray_) out.push_back(a.item);
  return out;
}

// ---------------------------------------------------------------- listeners

void JuegoAlimentacionMC::addGameListeners() {
  GameBaseMC::addGameListeners();
  // Clearing first keeps a second call from attaching the same handlers twice.
  gameListeners_.clear();
  gameListeners_.on<PersonajeAlimentacionEvent>(*personaje_, PersonajeAlimentacionEvent::ON_DISPARO_IN,
                                                [this](PersonajeAlimentacionEvent& e) { onDisparoIn(e.tgPoint); });
  if (lenguaArea_) {
    gameListeners_.on<rt::PointerEvent>(*lenguaArea_, rt::PointerEvent::POINTER_DOWN,
                                        [this](rt::PointerEvent& e) { pressLenguaArea(e.stagePosition()); });
  }
  gameListeners_.add(*bonus_, rt::PointerEvent::POINTER_DOWN, [this](rt::Event&) { pressBonus(); });
  gameListeners_.add(*timer_, AlimentacionTimerEvent::ON_TIMEOUT, [this](rt::Event&) { onTimeOut(); });
  // Items already on the field lost their listeners in removeGameListeners(), so they are
  // connected again here; without this they could not be taken off the field after a stop.
  for (auto& a : alimentosArray_) a.removal = listenTo(*a.item);
  for (auto& a : puntosArray_) a.removal = listenTo(*a.item);
  attachTick([this] { nextFrame(); });
}

// Foods and animations stay in their arrays and on the screen; without the tick they stand still
// until addGameListeners() picks them up again.
void JuegoAlimentacionMC::removeGameListeners() {
  GameBaseMC::removeGameListeners();
  gameListeners_.clear();
  for (auto& a : alimentosArray_) a.removal.reset();
  for (auto& a : puntosArray_) a.removal.reset();
  detachTick();
}

// The caller keeps the connection in the food's own array entry, where removeGameListeners() can
// reset it.
rt::Connection JuegoAlimentacionMC::listenTo(AlimentoAlimentacionMC& alimento) {
  return alimento.connect<AlimentoAlimentacionEvent>(
      AlimentoAlimentacionEvent::ON_REMOVE, [this](AlimentoAlimentacionEvent& e) { removeAlimento(e.alimento_mc); });
}

rt::Connection JuegoAlimentacionMC::listenTo(AnimacionPuntosAlimentacionMC& animacion) {
  return animacion.connect<AnimacionPuntosEvent>(AnimacionPuntosEvent::ON_REMOVE,
                                                 [this](AnimacionPuntosEvent& e) { removeAnimacion(e.anim_mc); });
}

// ---------------------------------------------------------------- the tick

void JuegoAlimentacionMC::nextFrame() {
  ++frsCount_;
  ++frsCountAlimento_;
  // Counts the items present at the start of the tick, even those that leave during it, so the
  // game can end at the earliest on the tick after the last one has gone.
  int n = advanceItems();
  bonus_->nextFrame();
  personaje_->nextFrame();
  timer_->nextAnimFrame(playing());
  // Asked again after the parts have moved: if a handler ended the game during this tick, no food
  // is spawned and the speed stays.
  if (playing()) {
    // Equality is enough because the count rises by one a tick and drawFrsAlimento() sets it to 0
    // with each new gap.
    if (frsCountAlimento_ == frsAlimento_) spawnAlimento();
    if (frsCount_ % FRS_INCREASE_SPEED == 0) setCurrentSpeed(currentSpeed_ + 1);
  } else if (gameStatus == STATUS_ENDING) {
    // The frog's closing animation counts as one more item, so the end waits for it as well as for
    // an empty field.
    if (personaje_->status == PersonajeAlimentacionMC::STATUS_ENDING) ++n;
    if (n == 0) onGameEnded();
  }
}

// Every item present when the tick began moves once, even when another leaves during the walk.
int JuegoAlimentacionMC::advanceItems() {
  const auto foods = alimentos();
  const auto animations = animaciones();
  for (const auto& food : foods) food->nextFrame();
  for (const auto& animation : animations) animation->nextFrame();
  return static_cast<int>(foods.size() + animations.size());
}

void JuegoAlimentacionMC::spawnAlimento() {
  auto alimento = std::make_shared<AlimentoAlimentacionMC>();
  alimento->init(pcSpeed_);
  alimento->setMouseEnabled(false);
  alimento->setMouseChildren(false);
  // Connected before the food's first nextFrame(), so its leaving cannot be missed. Spawning comes
  // after advanceItems(), so a new food first moves on the next tick.
  alimentosArray_.push_back({alimento, listenTo(*alimento)});
  alimentosHolder_->addChild(alimento);
  drawFrsAlimento();
}

void JuegoAlimentacionMC::drawFrsAlimento() {
  // Each bound slides in a straight line from its slow value to its fast one: 15 to 30 ticks at
  // speed 1, 5 to 10 at speed 10. At speed 4, rest is 0.67, the bounds are 11.67 and 23.33, and
  // truncation makes them 11 and 23.
  const double rest = 1 - pcSpeed_;
  const double lo = MAX_SPEED_MIN_FRS_ALIMENTO + (MIN_SPEED_MIN_FRS_ALIMENTO - MAX_SPEED_MIN_FRS_ALIMENTO) * rest;
  const double hi = MAX_SPEED_MAX_FRS_ALIMENTO + (MIN_SPEED_MAX_FRS_ALIMENTO - MAX_SPEED_MAX_FRS_ALIMENTO) * rest;
  frsAlimento_ = static_cast<unsigned>(PavikFunctions::randomInteger(static_cast<std::int32_t>(std::trunc(lo)),
                                                                     static_cast<std::int32_t>(std::trunc(hi))));
  frsCountAlimento_ = 0;
}

// ---------------------------------------------------------------- presses

// By fifths of the tap area's width; each bound belongs to the fifth on its left.
const char* JuegoAlimentacionMC::aimClipFor(double lx) {
  // A press at 20 takes the first clip and one at 20.5 the second; anything above 80 takes the
  // last.
  if (lx <= 20) return PersonajeAlimentacionMC::ANIMACION_DISPARO_1;
  if (lx <= 40) return PersonajeAlimentacionMC::ANIMACION_DISPARO_2;
  if (lx <= 60) return PersonajeAlimentacionMC::ANIMACION_DISPARO_3;
  if (lx <= 80) return PersonajeAlimentacionMC::ANIMACION_DISPARO_4;
  return PersonajeAlimentacionMC::ANIMACION_DISPARO_5;
}

// Only starts the shot and closes the shot clock; what is hit is decided in onDisparoIn(), when
// the frog reports the tongue's arrival. A press while the frog cannot shoot is dropped and leaves
// the clock alone.
void JuegoAlimentacionMC::pressLenguaArea(rt::Point stagePoint) {
  if (!playing() || !personaje_->puedeDisparar()) return;
  const rt::Point local = lenguaArea_->globalToLocal(stagePoint);
  // The local point is in the area's own unscaled units, which is what aimClipFor() expects. The
  // target must be in the game's coordinates, so scale and position are applied again: with x 0
  // and scaleX 10.24, local 50 becomes 512. This holds as long as the area is not rotated.
  const rt::Point target = {lenguaArea_->x() + local.x * lenguaArea_->scaleX(),
                            lenguaArea_->y() + local.y * lenguaArea_->scaleY()};
  personaje_->disparar(aimClipFor(local.x), target);
  timer_->close();
  playEffect(SND_LENGUA);
}

void JuegoAlimentacionMC::pressBonus() {
  if (!playing() || bonus_->percent() != 1) return;
  timer_->close();
  unsigned i = 0;
  for (const auto& alimento : alimentos()) {
    // The delay grows by 4 for each food, healthy or not, so three foods get 0, 4 and 8 and are
    // swallowed one after another. Unhealthy foods go too, with no points and no life lost.
    alimento->comer(true, 4 * i++);
    if (!alimento->correcto) continue;
    addAnimacionPuntos({alimento->x(), alimento->y()});
    setPuntos(puntos() + PUNTOS_ALIMENTO);
  }
  // Empties the bar, so further presses do nothing until ten more healthy catches fill it.
  setRacha(0);
  drawFrsAlimento();
}

// ---------------------------------------------------------------- what happens on the field

void JuegoAlimentacionMC::onDisparoIn(rt::Point target) {
  // Takes at most one food a shot: the first hit in the array, which is the one spawned earliest.
  // A shot that hits nothing changes neither lives nor streaks.
  for (const auto& alimento : alimentos()) {
    if (!alimento->testHit(target)) continue;
    alimento->comer();
    if (alimento->correcto) {
      setPuntos(puntos() + PUNTOS_ALIMENTO);
      playEffect(SND_COMIDA_BIEN);
      setRacha(racha_ + 1);
      // Raised before the animation is added, because addAnimacionPuntos() picks the praise from
      // it: the fifth catch in a row must already read 5. Unlike racha_, it has no upper limit
      // here.
      ++continuas_;
      addAnimacionPuntos({alimento->x(), alimento->y()});
    } else {
      continuas_ = 0;
      loseVida();
      // gameOver() plays the bad-food sound itself, so it is played here only when lives remain.
      if (vidas() == 0) {
        gameOver();
      } else {
        playEffect(SND_COMIDA_MAL);
        personaje_->playError();
      }
    }
    return;
  }
}

void JuegoAlimentacionMC::onTimeOut() {
  // With no lives left the game is already over; a late timeout must not take another life or run
  // gameOver() again.
  if (vidas() == 0) return;
  continuas_ = 0;
  loseVida();
  timer_->close();
  if (vidas() == 0) {
    gameOver();
  } else {
    personaje_->playError();
  }
}

void JuegoAlimentacionMC::gameOver() {
  playEffect(SND_COMIDA_MAL);
  continuas_ = 0;
  personaje_->playEnd();
  timer_->close();
  // The game does not end at once: during STATUS_ENDING, nextFrame() waits for the field to empty
  // and the frog to finish before it calls onGameEnded().
  onGameEnding();
}

void JuegoAlimentacionMC::addAnimacionPuntos(rt::Point where) {
  const char* name = animacionFor(continuas_);
  // One praise at a time: a bonus that swallows many foods on a multiple of five would pile them up.
  if (std::string_view(name) != AnimacionPuntosAlimentacionMC::ANIM_PUNTOS && praiseOnField())
    name = AnimacionPuntosAlimentacionMC::ANIM_PUNTOS;
  auto clip = AssetManager::getMovieClip(name, AssetManager::MACRO1_ASSETS);
  auto animacion = std::dynamic_pointer_cast<AnimacionPuntosAlimentacionMC>(clip);
  if (!animacion) {
    // A clip of another class (the missing-clip placeholder) plays inside one of ours.
    animacion = std::make_shared<AnimacionPuntosAlimentacionMC>();
    animacion->build(std::make_shared<rt::ClipDefinition>(), nullptr);
    animacion->addChild(clip);
  }
  animacion->setName(name);
  const rt::Point at = wholeInView(where, reachOf(*animacion));
  animacion->setPosition(at.x, at.y);
  // Shares the holder with the foods, so a food's position can be used for its points without
  // conversion.
  alimentosHolder_->addChild(animacion);
  puntosArray_.push_back({animacion, listenTo(*animacion)});
}

bool JuegoAlimentacionMC::praiseOnField() const {
  return std::any_of(puntosArray_.begin(), puntosArray_.end(), [](const auto& a) { return a.item->isPraise(); });
}

// Moved in as little as it takes to show whole, inside the screen's edges and below the header.
rt::Point JuegoAlimentacionMC::wholeInView(rt::Point where, const rt::Rect& reach) const {
  // The reach is measured from the clip's own origin, so the view is narrowed by it on both sides.
  // With a view from 0 to 1024 and a reach from -60 to 60, x is kept within 60 and 964, and a
  // catch at 1000 shows at 964. A clip larger than the view makes lo exceed hi, which std::clamp
  // does not allow, so it is centred instead.
  const rt::Rect view = campo_.shown();
  const auto fit = [](double v, double lo, double hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi); };
  return {fit(where.x, view.x - reach.x, view.right() - reach.right()),
          fit(where.y, view.y - reach.y, view.bottom() - reach.bottom())};
}

void JuegoAlimentacionMC::removeAlimento(AlimentoAlimentacionMC* alimento) {
  for (auto it = alimentosArray_.begin(); it != alimentosArray_.end(); ++it) {
    if (it->item.get() != alimento) continue;
    const auto keep = it->item;  // alive until the handler is done with it
    alimentosArray_.erase(it);
    alimentosHolder_->removeChild(alimento);
    // A healthy food that flies off uneaten breaks the praise streak but leaves the bonus bar as
    // it is. Eaten foods also leave through here, so the status has to be checked.
    if (alimento->status == AlimentoAlimentacionMC::STATUS_VOLANDO && alimento->correcto) continuas_ = 0;
    return;
  }
}

void JuegoAlimentacionMC::removeAnimacion(AnimacionPuntosAlimentacionMC* animacion) {
  for (auto it = puntosArray_.begin(); it != puntosArray_.end(); ++it) {
    if (it->item.get() != animacion) continue;
    // Erasing the entry drops the array's hold on the clip, while the raw pointer is still needed
    // for removeChild().
    const auto keep = it->item;
    puntosArray_.erase(it);
    alimentosHolder_->removeChild(animacion);
    return;
  }
}
