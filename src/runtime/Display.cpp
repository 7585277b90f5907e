#include "runtime/Display.h"

#include <algorithm>

#include "runtime/Debug.h"

namespace rt {

namespace {
// The whole of the display the window is on (or the first one).
SDL_Rect displayBounds(SDL_Window* window) {
  const int index = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(index, &bounds) != 0) bounds = {0, 0, 0, 0};
  return bounds;
}

SDL_Renderer* createRenderer(SDL_Window* window, const DisplayOptions& options) {
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (!options.softwareRenderer) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync))
      return r;
    debugOutput(std::string("no GPU renderer (") + SDL_GetError() + "); using the software renderer");
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}
}  // namespace

std::unique_ptr<Display> Display::open(const DisplayOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    debugOutput(std::string("video: ") + SDL_GetError());
    return nullptr;
  }
  // One pointer: touches arrive as touch events, the mouse as mouse events, never both.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Where no window manager grants full screen (a kiosk, a bare X session) the window keeps the
  // size it was made with: made as large as the display, it fills it either way.
  const SDL_Rect whole = displayBounds(nullptr);
  const bool wholeDisplay = options.fullscreen && whole.w > 0 && whole.h > 0;
  SDL_Window* window = wholeDisplay ? SDL_CreateWindow(options.title.c_str(), whole.x, whole.y, whole.w, whole.h, flags)
                                    : SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                       SDL_WINDOWPOS_CENTERED, options.windowWidth, options.windowHeight, flags);
  if (!window) {
    debugOutput(std::string("window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_Renderer* renderer = createRenderer(window, options);
  if (!renderer) {
    debugOutput(std::string("renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  return std::unique_ptr<Display>(new Display(window, renderer, options));
}

Display::Display(SDL_Window* window, SDL_Renderer* renderer, const DisplayOptions& options)
    : window_(window), renderer_(renderer), options_(options) {}

Display::~Display() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Display::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Display::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

PixelDensity Display::pixelDensity() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return PixelDensity::between(w, h, pixelWidth(), pixelHeight());
}

std::string Display::rendererName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

bool Display::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Display::toggleFullscreen() {
  if (fullscreen()) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, options_.windowWidth, options_.windowHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    // First as large as the display, for platforms where the request for full screen goes unheard.
    const SDL_Rect whole = displayBounds(window_);
    if (whole.w > 0 && whole.h > 0) {
      SDL_SetWindowPosition(window_, whole.x, whole.y);
      SDL_SetWindowSize(window_, whole.w, whole.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

}  // namespace rt
