/*
 * Carries navigation requests, resizes and the busy count as events on one hub. A listener answers
 * a request by writing the new object into the event, which is how openSection and openWindow can
 * return it as soon as the dispatch ends.
 */
#include "shell/Globals.h"

#include "events/GlobalEvent.h"
#include "kit/remote/phpgateway/PHPGateway.h"

namespace {
Globals::State& state() { return ServiceState<Globals::State>::current(); }
}  // namespace

// State owns a Globals through unique_ptr, and Globals is still incomplete where State is
// declared, so these are defined here.
Globals::State::State() = default;
Globals::State::~State() = default;
Globals::State::State(State&&) noexcept = default;
Globals::State& Globals::State::operator=(State&&) noexcept = default;

Globals& Globals::getInstance() {
  State& s = state();
  // The constructor is private, which rules out make_unique.
  if (!s.hub) s.hub.reset(new Globals());
  return *s.hub;
}

double Globals::busyCount() { return state().progNum; }

std::shared_ptr<SectionMC> Globals::openSection(const std::string& name, const Params& params) {
  GlobalEvent e(GlobalEvent::ON_OPEN_SECTION);
  e.sectionName = name;
  e.sectionParams = params.is_null() ? Params::object() : params;
  getInstance().dispatchEvent(e);
  return e.section_mc;
}

std::shared_ptr<WindowMC> Globals::openWindow(const std::string& name, const Params& params) {
  GlobalEvent e(GlobalEvent::ON_OPEN_WINDOW);
  e.windowName = name;
  e.windowParams = params.is_null() ? Params::object() : params;
  getInstance().dispatchEvent(e);
  return e.window_mc;
}

void Globals::resize() {
  // One design height above the visible top edge: for an APP_HEIGHT of 1024, 384 - 512 - 768 =
  // -896. APP_HEIGHT must be up to date before this runs.
  Y_WINDOW_IN = DEFAULT_HEIGHT * 0.5 - APP_HEIGHT * 0.5 - DEFAULT_HEIGHT;
  Y_WINDOW_OUT = Y_WINDOW_IN;
  GlobalEvent e(GlobalEvent::ON_RESIZE);
  getInstance().dispatchEvent(e);
}

void Globals::sendProgress() {
  GlobalEvent e(GlobalEvent::ON_PROGRESS);
  e.progNum = state().progNum;
  getInstance().dispatchEvent(e);
}

void Globals::progress() {
  ++state().progNum;
  sendProgress();
}

void Globals::complete() {
  // Nothing stops the count at zero, so each call has to match an earlier progress().
  --state().progNum;
  sendProgress();
}

void Globals::setServerPath(const std::string& path) {
  SERVER_PATH = path;
  // Joined as it is, so the path must bring its own trailing slash.
  EXECUTE_FILE = path + EXECUTE_SCRIPT;
  PHPGateway::EXECUTE_FILE = EXECUTE_FILE;
}

void Globals::reset() {
  State fresh;
  std::swap(state(), fresh);
  // The gateway keeps its own copy of the address, which the swap does not touch.
  setServerPath(SERVER_PATH);
}
