/*
 * Runs the world map from the table of places, which ties each button to its tooltip and
 * destination. Pressing shows the tooltip and releasing navigates, so a place with no destination
 * still gives its name. The two waterfalls are stepped by hand from the loop's tick, between
 * open() and close(), and their clips are made in init() and removed in dispose().
 */
#include "sections/SectionMundoMC.h"

#include "kit/buttons/ButtonEvent.h"
#include "kit/buttons/MobileButtonMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/Loop.h"
#include "shell/AppManager.h"
#include "shell/Globals.h"

struct SectionMundoMC::Place {
  const char* button;
  const char* buttonName;
  const char* tooltip;
  double x, y;        // where the tooltip points, in the world picture
  const char* leadsTo;  // empty: coming soon
};

const SectionMundoMC::Place SectionMundoMC::kPlaces[4] = {
    {"btn1_mc", "1", "ALIMENTACIÓN SALUDABLE", 603, 395, "macro1"},
    {"btn2_mc", "2", "PRÓXIMAMENTE", 772, 238, ""},
    {"btn3_mc", "3", "PRÓXIMAMENTE", 235, 395, ""},
    {"btn4_mc", "4", "HIDRATACIÓN", 201, 206, "macro2"},
};

void SectionMundoMC::onConstructed() {
  OrvanSectionMC::onConstructed();
  for (const Place& place : kPlaces) {
    // The path joins the container and the row's button, such as "content_mc/btn1_mc"; a missing
    // button is skipped.
    if (auto button = find<MobileButtonMC>(std::string("content_mc/") + place.button)) button->buttonName = place.buttonName;
  }
}

void SectionMundoMC::init() {
  OrvanSectionMC::init();
  headerConfig->showBtnAcercaDe = true;
  headerConfig->showBtnMusica = true;
  headerConfig->showBtnSonido = true;
  cascadaA_ = addWaterfall("mundo_cascada_a_mc", 149, 273);
  cascadaB_ = addWaterfall("mundo_cascada_b_mc", 617, 360);
  TrackManager::trackEvent("SectionMundo", "init");
  SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
}

rt::MovieClipPtr SectionMundoMC::addWaterfall(const char* linkage, double x, double y) {
  auto clip = AssetManager::getMovieClip(linkage, AssetManager::APP_ASSETS);
  // The clip is held still because stepWaterfalls() alone moves its frames.
  clip->gotoAndStop(1);
  clip->setPosition(x, y);
  if (auto holder = find<rt::Container>("fondo_mc/animaciones_mc")) holder->addChild(clip);
  return clip;
}

void SectionMundoMC::open() {
  OrvanSectionMC::open();
  startWaterfalls();
}

void SectionMundoMC::startWaterfalls() {
  // Counting restarts with each opening, so the first step comes on the third tick.
  frameCounter_ = 0;
  waterfalls_ = rt::Loop::current().connectTick([this] { stepWaterfalls(); });
}

void SectionMundoMC::stopWaterfalls() {
  waterfalls_.reset();
}

void SectionMundoMC::stepWaterfalls() {
  // Ticks 3, 6 and 9 pass this test; the ones between return without moving a frame.
  if (++frameCounter_ % WATERFALL_TICKS_PER_FRAME != 0) return;
  for (const auto& clip : {cascadaA_, cascadaB_}) {
    if (!clip) continue;
    const int frame = clip->currentFrame();
    // Frames count from 1, so the last frame is followed by 1, not 0.
    clip->gotoAndStop(frame >= clip->totalFrames() ? 1 : frame + 1);
  }
}

void SectionMundoMC::enable() {
  buttons_.disableAll();
  for (const Place& place : kPlaces) {
    auto button = find<MobileButtonMC>(std::string("content_mc/") + place.button);
    // Capturing the row by reference is sound because kPlaces is static and outlives the handlers.
    buttons_.on(button, ButtonEvent::BUTTON_PRESSED, [this, &place] { placePressed(place); });
    buttons_.onRelease(button, [this, &place] { placeReleased(place); });
  }
  headerConfig->functionAcercaDe = [this] { openAcercaDe(); };
}

void SectionMundoMC::disable() {
  buttons_.disableAll();
  headerConfig->functionAcercaDe = nullptr;
}

// A press that slides away ("buttonOut") does nothing: the tooltip stays for its time.
void SectionMundoMC::placePressed(const Place& place) {
  SoundManager::playSoundEffect("snd_boton.mp3", AssetManager::APP_ASSETS);
  AppManager::showTooltip(place.tooltip, true, place.x, place.y, TOOLTIP_SECONDS);
}

void SectionMundoMC::placeReleased(const Place& place) {
  // The first character is tested: an empty destination begins with the terminating zero and leads
  // nowhere.
  if (*place.leadsTo && !Globals::onProgress()) Globals::openSection(place.leadsTo);
}

void SectionMundoMC::openAcercaDe() {
  if (Globals::onProgress()) return;
  // The tooltip would otherwise stay for the rest of its five seconds while the window opens.
  AppManager::closeTooltip();
  openWindowWhileDisabled("acercaDe");
}

void SectionMundoMC::close() {
  // Ticks and tooltip end before the base close(), which may report the screen closed at once.
  stopWaterfalls();
  AppManager::closeTooltip();
  OrvanSectionMC::close();
}

void SectionMundoMC::dispose() {
  OrvanSectionMC::dispose();
  // The loop takes addresses so that the members themselves are reset, not copies; init() makes
  // new clips next time.
  for (auto* clip : {&cascadaA_, &cascadaB_}) {
    if (*clip) (*clip)->removeFromParent();
    clip->reset();
  }
}
