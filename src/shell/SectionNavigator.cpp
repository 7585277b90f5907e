/*
 * Runs a screen change as a chain of one-shot event handlers: the old screen closes, the curtain
 * covers, a package loads if needed, the screens switch, the curtain leaves and the new screen
 * opens. nextSection stays set through the whole chain and doubles as the lock against a second
 * change. Handlers are connected before the call that leads to their event, so an event sent at
 * once is not missed.
 */
#include "shell/SectionNavigator.h"

#include "events/GlobalEvent.h"
#include "home/header/HeaderMC.h"
#include "home/sectiontransition/SectionTransitionMC.h"
#include "kit/logger/LogBook.h"
#include "kit/sections/SectionEvent.h"
#include "managers/AssetManager.h"
#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "sections/OrvanSectionMC.h"
#include "shell/Globals.h"
#include "shell/LayoutClip.h"

SectionNavigator::SectionNavigator(rt::Stage& stage, Layers layers) : stage_(stage), layers_(std::move(layers)) {}

void SectionNavigator::showFirst(std::shared_ptr<OrvanSectionMC> section) {
  layers_.sections->addChild(section);
  section->init();
  section->open();
  currentSection = std::move(section);
}

void SectionNavigator::open(GlobalEvent& e) {
  // Two changes at once would put two curtains over one switch; the later request is dropped.
  if (nextSection) {
    LogBook::write("screen change under way, request ignored: " + e.sectionName);
    return;
  }
  // Created before anything is closed, so an unknown name leaves the current screen untouched.
  auto next = createSection(e.sectionName, e.sectionParams);
  if (!next) {
    LogBook::write("no screen named " + e.sectionName);
    return;
  }
  nextSection = next;
  nextSectionName_ = e.sectionName;
  e.section_mc = next;
  if (currentSection) {
    closeCurrentSection();
  } else {
    openCurtain();
  }
}

void SectionNavigator::closeCurrentSection() {
  Globals::progress();
  header_->disable();
  currentSection->disable();
  currentSection->once(SectionEvent::ON_SECTION_CLOSED, [this](rt::Event&) {
    // The curtain raises the busy count before this step lowers it: 1, 2, then 1, so it does not
    // touch 0 in mid-change. nextSectionOpened() gives back the last one.
    openCurtain();
    Globals::complete();
  });
  currentSection->close();
}

void SectionNavigator::openCurtain() {
  Globals::progress();
  transition = layoutClip<SectionTransitionMC>("sectionTransition_mc");
  layers_.transition->addChild(transition);
  transition->once(SectionTransitionMC::ON_TRANSITION_MIDDLE, [this](rt::Event&) { curtainCovers(); });
  transition->open();
}

void SectionNavigator::curtainCovers() {
  // A screen with nothing to load switches as soon as it is covered; otherwise the curtain's
  // loading part must be in before the load starts.
  if (!nextSection->mustLoad()) {
    switchSections();
    return;
  }
  transition->once(SectionTransitionMC::ON_CARGANDO_IN, [this](rt::Event&) { loadNextSection(); });
  transition->openCargando();
}

void SectionNavigator::loadNextSection(int attempt) {
  sectionLoad_ = nextSection->connectFirst({
      {SectionEvent::ON_SECTION_LOADED, [this](rt::Event&) { liftCurtain(); }},
      {SectionEvent::ON_SECTION_LOAD_ERROR,
       [this, attempt](rt::Event&) {
         rt::debugOutput("NEXT SECTION LOAD ERROR!!!");
         // With two attempts allowed, the first error (1 < 2) loads again as attempt 2, and the
         // second (2 < 2 fails) turns back.
         if (attempt < SECTION_LOAD_ATTEMPTS) {
           loadNextSection(attempt + 1);
         } else {
           returnFromFailedLoad();
         }
       }},
  });
  nextSection->load();
}

void SectionNavigator::liftCurtain() {
  transition->once(SectionTransitionMC::ON_CARGANDO_OUT, [this](rt::Event&) { switchSections(); });
  transition->closeCargando();
}

// The screen asked for cannot be shown: the curtain lifts on a new copy of the screen the child
// came from (the world map when that was the loading screen), and input works again.
void SectionNavigator::returnFromFailedLoad() {
  // showFirst() records no name, so an empty one means the first screen is still current. The old
  // screen has not been removed yet, which is why its parameters can still be read for the new
  // copy.
  const bool cameFromAScreen = !currentSectionName_.empty();
  std::string back = cameFromAScreen ? currentSectionName_ : FALLBACK_SECTION;
  auto fallback = createSection(back, cameFromAScreen ? currentSection->sectionParams : Params::object());
  // A fallback that itself needs loading is passed over for the world map, since from here the
  // chain goes straight to the switch without another load.
  if (!fallback || fallback->mustLoad()) {
    back = FALLBACK_SECTION;
    fallback = createSection(back, Params::object());
  }
  LogBook::write("screen " + nextSectionName_ + " could not be loaded, back to " + back);
  if (!fallback) return;
  nextSection = fallback;
  nextSectionName_ = back;
  liftCurtain();
}

std::shared_ptr<OrvanSectionMC> SectionNavigator::createSection(const std::string& name, const Params& params) {
  // "mundo" asks for "section_mundo_mc"; a clip of another class fails the cast and counts as no
  // screen.
  auto section = std::dynamic_pointer_cast<OrvanSectionMC>(AssetManager::library().createClip("section_" + name + "_mc"));
  if (section) section->sectionParams = params;
  return section;
}

void SectionNavigator::switchSections() {
  if (currentSection) {
    currentSection->dispose();
    layers_.sections->removeChild(currentSection.get());
    currentSection.reset();
  }
  layers_.sections->addChild(nextSection);
  nextSection->init();
  header_->setNewConfig(nextSection->headerConfig);
  // What only the old screen showed goes before the new screen's pictures are made.
  stage_.dropTexturesNotShown();
  // Both callbacks can come after the navigator is gone, so the weak pointer is checked before any
  // member is used.
  AssetManager::prepareFor(nextSection->assetPackage(), [self = weak_from_this(), this] {
    if (!self.lock()) return;
    // The new screen's large pictures decode off the loop while the curtain still covers it, so
    // no frame of the change waits for them.
    stage_.decodeAhead(*nextSection, [self = weak_from_this(), this] {
      if (self.lock()) closeCurtain();
    });
  });
}

void SectionNavigator::closeCurtain() {
  transition->once(SectionTransitionMC::ON_TRANSITION_OUT, [this](rt::Event&) { curtainGone(); });
  transition->close();
}

void SectionNavigator::curtainGone() {
  auto leaving = std::move(transition);  // kept until its own report has been handled
  layers_.transition->removeChild(leaving.get());
  nextSection->once(SectionEvent::ON_SECTION_OPENED, [this](rt::Event&) { nextSectionOpened(); });
  nextSection->open();
  // The empty task holds a reference to the curtain, which keeps it alive beyond this handler of
  // its own event; the loop lets go of it later.
  rt::Loop::current().post([leaving] {});
}

void SectionNavigator::nextSectionOpened() {
  currentSection = std::move(nextSection);
  nextSection.reset();
  currentSectionName_ = std::move(nextSectionName_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly. By now nextSection
  // is empty too, so a request made while the screen is being enabled is accepted.
  nextSectionName_.clear();
  currentSection->enable();
  header_->enable();
  Globals::complete();
}
