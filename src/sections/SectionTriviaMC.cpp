/*
 * Asks one multiple-choice question per screen and decides which section follows. init picks a
 * question and deals its answers over the option clips; enable attaches the release handlers that
 * lead to answer, ayuda or goBack. An answer starts a chain: the option shows its result, a timer
 * holds it on view, and moveOn opens the next section. Globals::progress() in answer and
 * complete() in moveOn bracket that chain.
 */
#include "sections/SectionTriviaMC.h"

#include <algorithm>
#include <vector>

#include "data/AppData.h"
#include "kit/ParamReader.h"
#include "kit/PavikFunctions.h"
#include "kit/buttons/MobileButtonMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/Loop.h"
#include "runtime/TextField.h"
#include "sections/trivia/TriviaOpcionMC.h"
#include "shell/Globals.h"
#include "shell/Main.h"

SectionTriviaMC::~SectionTriviaMC() {
  // The timer's callback holds a bare this, so a pause still pending must not outlive the section;
  // the loop itself may already be gone.
  if (pause_ && rt::Loop::exists()) rt::Loop::current().timers().cancel(pause_);
}

void SectionTriviaMC::onConstructed() {
  OrvanSectionMC::onConstructed();
  for (int i = 0; i < OPCIONES; ++i) {
    opciones_[static_cast<std::size_t>(i)] = find<TriviaOpcionMC>("content_mc/opcion" + std::to_string(i + 1) + "_mc");
    if (auto& o = opciones_[static_cast<std::size_t>(i)]) o->setNumero(i + 1);
  }
  // Measured once, before setQuestion first moves the field; measured later, the shifted place
  // would pass for the layout.
  if (auto field = find<rt::TextField>("content_mc/pregunta_txt")) preguntaMiddleY_ = field->y() + field->boxHeight() / 2;
  if (auto help = btnAyuda()) {
    help->insideFrame = AYUDA_INSIDE_FRAME;
    help->outsideFrame = AYUDA_OUTSIDE_FRAME;
  }
}

std::shared_ptr<TriviaOpcionMC> SectionTriviaMC::opcion(int position) const {
  if (position < 1 || position > OPCIONES) return nullptr;
  return opciones_[static_cast<std::size_t>(position - 1)];
}

std::shared_ptr<MobileButtonMC> SectionTriviaMC::btnAyuda() const { return child<MobileButtonMC>("btnAyuda_mc"); }

void SectionTriviaMC::init() {
  OrvanSectionMC::init();
  readParams();
  auto question = AppData::getDataTrivia(game_);
  if (!question) {
    // A game without a bank asks the default game's questions rather than an empty one.
    Main::logText("no trivia for game " + game_);
    game_ = DEFAULT_GAME;
    question = AppData::getDataTrivia(game_);
  }
  setQuestion(question.value_or(DataTrivia()));
  headerConfig->showVolver = true;
  headerConfig->showBtnMusica = true;
  headerConfig->showBtnSonido = true;
  placeEdges();
  TrackManager::trackEvent("SectionTrivia", "init");
  SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
}

void SectionTriviaMC::placeEdges() {
  if (auto help = btnAyuda()) {
    help->setPosition(Globals::rightEdge() - AYUDA_FROM_RIGHT, Globals::bottomEdge() - AYUDA_FROM_BOTTOM);
  }
}

void SectionTriviaMC::readParams() {
  const std::string game = ParamReader::text(sectionParams, "game");
  const std::string prevSec = ParamReader::text(sectionParams, "prevSec");
  game_ = game.empty() ? DEFAULT_GAME : game;
  prevSec_ = prevSec.empty() ? DEFAULT_PREV_SEC : prevSec;
}

// The right answer is the question's first option; shuffling the positions puts it anywhere.
void SectionTriviaMC::setQuestion(const DataTrivia& question) {
  dataTrivia_ = question;
  if (auto field = find<rt::TextField>("content_mc/pregunta_txt")) {
    field->setText(question.pregunta);
    // With a box 100 high, a text 40 high starts 20 above the middle; one taller than the box
    // counts as 100 and starts at the box's laid-out top.
    field->setY(preguntaMiddleY_ - std::min(field->textHeight(), field->boxHeight()) / 2);
  }
  const auto order = PavikFunctions::randomizeArray(std::vector<unsigned>{0, 1, 2});
  for (std::size_t i = 0; i < opciones_.size(); ++i) {
    if (!opciones_[i]) continue;
    // opcionIndex keeps the place in the question's own list, so 0 marks the right answer wherever
    // it lands: an order of 2, 0, 1 puts it at screen position 2. A missing text leaves the option
    // blank.
    opciones_[i]->opcionIndex = order[i];
    opciones_[i]->setText(order[i] < question.opciones.size() ? question.opciones[order[i]] : std::string());
  }
}

void SectionTriviaMC::enable() {
  OrvanSectionMC::enable();
  headerConfig->functionVolver = [this] { goBack(); };
  // Cleared first so that calling enable again, as ayuda does, doesn't stack a second handler on a
  // button.
  buttons_.disableAll();
  for (const auto& o : opciones_) {
    if (!o || o->tachada()) continue;
    // The handler is stored in buttons_; a weak pointer keeps it from holding the option alive.
    std::weak_ptr<TriviaOpcionMC> weak = o;
    buttons_.onRelease(o, [this, weak] {
      if (auto chosen = weak.lock()) answer(chosen);
    });
  }
  buttons_.onRelease(btnAyuda(), [this] { ayuda(); });
}

void SectionTriviaMC::disable() {
  headerConfig->functionVolver = nullptr;
  buttons_.disableAll();
}

void SectionTriviaMC::answer(const std::shared_ptr<TriviaOpcionMC>& chosen) {
  if (Globals::onProgress()) return;
  Globals::progress();
  disable();
  correcta_ = chosen->opcionIndex == 0;
  // Connected before setResultado starts the result, so its completion can't go unheard.
  result_ = chosen->connectOnce(TriviaOpcionMC::ON_RESULTADO_COMPLETO, [this](rt::Event&) { resultShown(); });
  chosen->setResultado(correcta_);
}

void SectionTriviaMC::resultShown() {
  pause_ = rt::Loop::current().timers().after(PAUSA_RESULTADO_MS, [this] {
    // Zero means no timer is pending, so the destructor won't cancel one that has already fired.
    pause_ = 0;
    moveOn();
  });
}

// Every question is a new screen, so help and the crossed-out answer start afresh.
void SectionTriviaMC::moveOn() {
  if (correcta_) {
    Globals::openSection(prevSec_);
  } else {
    Globals::openSection("trivia", {{"game", game_}, {"prevSec", prevSec_}});
  }
  Globals::complete();
}

void SectionTriviaMC::ayuda() {
  if (Globals::onProgress() || usoAyuda_) return;
  usoAyuda_ = true;
  // Handlers are dropped and attached again around the crossing out, because enable skips an
  // option that is tachada.
  disable();
  for (const auto& o : opciones_) {
    if (o && o->opcionIndex != 0) {
      o->tachar();
      break;
    }
  }
  enable();
}

void SectionTriviaMC::goBack() {
  if (Globals::onProgress()) return;
  Globals::openSection(prevSec_);
}
