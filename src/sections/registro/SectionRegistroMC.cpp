/*
 * Runs the registration form along a timeline: open plays to frame 44 and reports opened, close
 * plays on to frame 59 and reports closed. Both lists share one path through Choice records, with
 * code 0 for nothing chosen. While a list is open its box sits on topHolder_mc, and it returns to
 * its own holder when the list closes. Accepting needs both texts and both choices before it fills
 * the player record and opens the next section.
 */
#include "sections/registro/SectionRegistroMC.h"

#include "components/combobox/OrvanComboMC.h"
#include "components/textinput/TextInputMC.h"
#include "data/AppData.h"
#include "kit/buttons/MobileButtonMC.h"
#include "kit/components/combobox/ComboBoxEvent.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/Debug.h"
#include "sections/registro/ErrorMC.h"
#include "shell/Globals.h"

void SectionRegistroMC::onConstructed() {
  OrvanSectionMC::onConstructed();
  anim_open = true;
  if (auto n = notice()) n->setMouseEnabled(false);
  stop();
  addFrameScript(INSIDE_FRAME, [this] { reachedInside(); });
  addFrameScript(OUTSIDE_FRAME, [this] { reachedOutside(); });
  // The code pointer leads to the member that complete and aceptar read, so setCode updates the
  // form's answer directly.
  choices_.push_back({"departamento_mc", "departamentoHolder_mc", &AppData::departamentos, PROMPT_DEPARTAMENTO,
                      "departamento_opened", "departamento_closed", &departamento_, nullptr, {}});
  choices_.push_back({"ano_mc", "anoHolder_mc", &AppData::anos, PROMPT_ANO, "ano opened", "ano closed", &ano_, nullptr, {}});
  // Kept from here on: init moves them into their holders.
  for (Choice& choice : choices_) choice.combo = child<OrvanComboMC>(choice.name);
}

std::shared_ptr<TextInputMC> SectionRegistroMC::nombre() const { return child<TextInputMC>("nombre_mc"); }
std::shared_ptr<TextInputMC> SectionRegistroMC::escuela() const { return child<TextInputMC>("escuela_mc"); }
std::shared_ptr<ErrorMC> SectionRegistroMC::notice() const { return child<ErrorMC>("error_mc"); }

void SectionRegistroMC::init() {
  OrvanSectionMC::init();
  headerConfig->showHeader = false;
  if (auto field = nombre()) field->setDefaultText(PROMPT_NOMBRE);
  if (auto field = escuela()) field->setDefaultText(PROMPT_ESCUELA);
  for (Choice& choice : choices_) {
    fill(choice);
    putInHolder(choice);
  }
  TrackManager::trackEvent("SectionRegistro", "init");
  SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
}

void SectionRegistroMC::fill(Choice& choice) {
  if (!choice.combo) return;
  choice.combo->init();
  const auto& entries = choice.entries();
  // Values start at 1 because code 0 stands for nothing chosen.
  for (std::size_t i = 0; i < entries.size(); ++i) choice.combo->addItem(i + 1, entries[i]);
  choice.combo->refresh();
  setCode(choice, 0);
}

void SectionRegistroMC::setCode(Choice& choice, unsigned code) {
  const auto& entries = choice.entries();
  if (code > entries.size()) code = 0;  // not an entry of the list
  *choice.code = code;
  // The code is stored even when the layout has no box.
  if (!choice.combo) return;
  choice.combo->selectValue(code);
  // Code 3 shows entries[2], and code 0 shows the prompt.
  choice.combo->setLabel(code == 0 ? std::string(choice.prompt) : entries[code - 1]);
}

void SectionRegistroMC::putInHolder(Choice& choice) {
  auto holder = child<rt::Container>(choice.holder);
  if (!choice.combo || !holder) return;
  holder->addChild(choice.combo);
  choice.combo->setPosition(0, 0);
}

// The open list covers the fields below it: the box sits on the top holder, where its own holder is.
void SectionRegistroMC::liftAboveFields(Choice& choice) {
  auto holder = child<rt::Container>(choice.holder);
  auto top = child<rt::Container>("topHolder_mc");
  if (!choice.combo || !holder || !top) return;
  // The holder's origin is turned into topHolder_mc coordinates, so the box keeps its place on
  // screen under its new parent.
  const rt::Point at = top->globalToLocal(holder->localToGlobal({0, 0}));
  top->addChild(choice.combo);
  choice.combo->setPosition(at.x, at.y);
}

void SectionRegistroMC::open() {
  OrvanSectionMC::open();
  gotoAndPlay(1);
}

void SectionRegistroMC::reachedInside() {
  stop();
  opened();
}

void SectionRegistroMC::reachedOutside() {
  stop();
  closed();
}

void SectionRegistroMC::enable() {
  // Clears earlier listeners first, so a second enable does not attach the list handlers twice.
  disable();
  for (const auto& field : {nombre(), escuela()})
    if (field) field->enable();
  for (Choice& choice : choices_) enableChoice(choice);
  buttons_.onRelease(child<MobileButtonMC>("btnAceptar_mc"), [this] { aceptar(); });
  buttons_.onRelease(child<MobileButtonMC>("btnMasTarde_mc"), [this] { masTarde(); });
}

void SectionRegistroMC::disable() {
  for (const auto& field : {nombre(), escuela()})
    if (field) field->disable();
  for (Choice& choice : choices_) disableChoice(choice);
  buttons_.disableAll();
}

void SectionRegistroMC::enableChoice(Choice& choice) {
  if (!choice.combo) return;
  auto& combo = *choice.combo;
  combo.enable();
  // The handlers hold a reference into choices_, so that vector must not grow or shrink while they
  // are attached.
  choice.listening.on<ComboBoxEvent>(combo, ComboBoxEvent::ON_VALUE_SELECTED, [this, &choice](ComboBoxEvent& e) {
    // A value that is no number clears the choice and brings the prompt back.
    setCode(choice, e.value.is_number() ? e.value.get<unsigned>() : 0);
    choice.combo->closeSubMenu();
  });
  choice.listening.add(combo, ComboBoxEvent::ON_MENU_OPENED, [this, &choice](rt::Event&) {
    rt::debugOutput(choice.openedLine);
    liftAboveFields(choice);
  });
  choice.listening.add(combo, ComboBoxEvent::ON_MENU_CLOSED, [this, &choice](rt::Event&) {
    rt::debugOutput(choice.closedLine);
    putInHolder(choice);
  });
}

void SectionRegistroMC::disableChoice(Choice& choice) {
  if (!choice.combo) return;
  choice.combo->disable();
  choice.listening.clear();
}

bool SectionRegistroMC::complete() const {
  const auto name = nombre();
  const auto school = escuela();
  // A text field absent from the layout counts as unfilled.
  return name && !name->text().empty() && school && !school->text().empty() && departamento_ != 0 && ano_ != 0;
}

void SectionRegistroMC::aceptar() {
  if (Globals::onProgress()) return;
  auto n = notice();
  if (!complete()) {
    // Nothing is stored, and the form stays open for another try.
    if (n) n->open();
    return;
  }
  if (n) n->close();
  auto record = AppData::currentDataUsuario();
  // complete has already found both fields, so they are used here without a check.
  record->nombre = nombre()->text();
  record->escuela = escuela()->text();
  // The record keeps list positions as text: the third entry becomes "3".
  record->departamento = std::to_string(departamento_);
  record->ano = std::to_string(ano_);
  record->guardar();
  Globals::openSection("mundo");
}

void SectionRegistroMC::masTarde() {
  if (!Globals::onProgress()) Globals::openSection("mundo");
}

void SectionRegistroMC::close() {
  OrvanSectionMC::close();
  if (auto n = notice()) n->close();
  // Starts at frame 46, past the script on 44 that would stop the clip and report it open again,
  // and runs to 59.
  gotoAndPlay(INSIDE_FRAME + 2);
}
