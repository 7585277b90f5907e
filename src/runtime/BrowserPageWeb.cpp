#include <SDL.h>
#include <emscripten/emscripten.h>

#include <string>

#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

// What the page tells the game, called from the page's script (web/pre.js).
namespace {

SDL_Window* gameWindow() { return SDL_GetWindowFromID(1); }

void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  if (SDL_Window* window = gameWindow()) event.key.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&event);
}

bool shownAll(const rt::DisplayObject& object) {
  for (const rt::DisplayObject* o = &object; o; o = o->parent()) {
    if (!o->visible() || o->alpha() <= 0) return false;
  }
  return true;
}

const rt::DisplayObject* findShown(const rt::Container& container, const std::string& name) {
  for (std::size_t i = container.numChildren(); i-- > 0;) {
    const auto& child = container.getChildAt(i);
    if (child->name() == name && shownAll(*child)) return child.get();
    if (const auto* inner = dynamic_cast<const rt::Container*>(child.get())) {
      if (const auto* found = findShown(*inner, name)) return found;
    }
  }
  return nullptr;
}

const rt::DisplayObject* findShownOnStage(const std::string& name) {
  auto* stage = rt::Loop::exists() ? dynamic_cast<rt::Stage*>(rt::Loop::current().participant()) : nullptr;
  return stage ? findShown(*stage, name) : nullptr;
}

}  // namespace

extern "C" {

// For the page's scripts and the browser tests: where the topmost shown object of this instance
// name is, in the stage's pixels, as "x y width height"; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* webFindShown(const char* name) {
  static std::string answer;
  answer.clear();
  if (const auto* found = findShownOnStage(name)) {
    const rt::Rect r = found->getBounds(nullptr);
    answer = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
             std::to_string(r.height);
  }
  return answer.c_str();
}

// For the browser tests: the text of the field at `path` ("holder_mc/field_txt") inside the
// topmost shown object named by the path's first part; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* webTextOf(const char* path) {
  static std::string answer;
  answer.clear();
  const std::string whole = path;
  const auto slash = whole.find('/');
  const auto* holder = dynamic_cast<const rt::Container*>(findShownOnStage(whole.substr(0, slash)));
  if (holder && slash != std::string::npos) {
    if (auto field = holder->find<rt::TextField>(whole.substr(slash + 1))) answer = field->text();
  }
  return answer.c_str();
}

// The phone's back gesture does what a phone's back key does.
EMSCRIPTEN_KEEPALIVE void webBackPressed() {
  pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  pushKey(SDL_KEYUP, SDLK_AC_BACK);
}

// A hidden page is a window that lost the focus. The browser stops calling for frames while the
// page is hidden, so the tick that hears it runs now, before the page sleeps.
EMSCRIPTEN_KEEPALIVE void webPageShown(int shown) {
  SDL_Window* window = gameWindow();
  if (!window) return;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = shown ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  event.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&event);
  if (!shown && rt::Loop::exists()) rt::Loop::current().tick();
}

}  // extern "C"
