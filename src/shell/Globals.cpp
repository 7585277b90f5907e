#include "shell/Globals.h"

#include "events/GlobalEvent.h"

Globals& Globals::getInstance() {
  static Globals instance;
  return instance;
}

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
  Y_WINDOW_IN = DEFAULT_HEIGHT * 0.5 - APP_HEIGHT * 0.5 - DEFAULT_HEIGHT;
  Y_WINDOW_OUT = Y_WINDOW_IN;
  GlobalEvent e(GlobalEvent::ON_RESIZE);
  getInstance().dispatchEvent(e);
}

void Globals::sendProgress() {
  GlobalEvent e(GlobalEvent::ON_PROGRESS);
  e.progNum = progNum;
  getInstance().dispatchEvent(e);
}

void Globals::progress() {
  ++progNum;
  sendProgress();
}

void Globals::complete() {
  --progNum;
  sendProgress();
}

void Globals::setServerPath(const std::string& path) {
  SERVER_PATH = path;
  EXECUTE_FILE = path + EXECUTE_SCRIPT;
}

void Globals::reset() {
  getInstance().removeAllEventListeners();
  progNum = 0;
  Y_WINDOW_IN = Y_WINDOW_OUT = 0;
  SCREEN_WIDTH = APP_WIDTH = DEFAULT_WIDTH;
  SCREEN_HEIGHT = APP_HEIGHT = DEFAULT_HEIGHT;
  APP_SCALE = 1;
  setServerPath(settings::kServerBaseUrl);
}
