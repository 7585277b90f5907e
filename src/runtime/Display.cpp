#include "runtime/Display.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <filesystem>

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

// The GL driver's own name, asked of the renderer's context; empty for renderers not on GL.
std::string glRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Linux shows every GPU as a device under /dev/dri (NVIDIA's own driver as /dev/nvidia0). Without
// one GL can only be a software rasteriser, and that is known without loading it: the driver
// alone stays resident at some 60 MB once loaded.
bool surelyNoGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code error;
  return !std::filesystem::exists("/dev/dri", error) && !std::filesystem::exists("/dev/nvidia0", error);
#else
  return false;
#endif
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
  // Straight into the window's own pixels: with acceleration SDL would upload every frame
  // through a GL texture, which on a software GL costs more than the drawing itself.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

SDL_Renderer* createRenderer(SDL_Window* window, const DisplayOptions& options, std::string& glRenderer) {
  const bool cheapest = options.avoidSoftwareGl && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr;
  if (options.softwareRenderer) return createSoftwareRenderer(window);
  if (cheapest && surelyNoGpu()) {
    debugOutput("no GPU device: using the software renderer");
    return createSoftwareRenderer(window);
  }
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Batched, SDL 2.26's GL renderer can draw a mask composition kept from an earlier frame with
  // the texture of a later draw in the same batch (the render tests show it once frames are drawn
  // on the back buffer). Unbatched, each draw goes to GL at once, which measured no dearer here.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "0", SDL_HINT_DEFAULT);
  SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  if (!gpu) {
    debugOutput(std::string("no GPU renderer (") + SDL_GetError() + "); using the software renderer");
    return createSoftwareRenderer(window);
  }
  glRenderer = glRendererOf(gpu);
  if (!cheapest || !Display::isSoftwareGl(glRenderer)) return gpu;
  SDL_DestroyRenderer(gpu);
  debugOutput("GL is " + glRenderer + ", a software rasteriser: using the software renderer");
  return createSoftwareRenderer(window);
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
  // A press that comes with the window getting the focus back counts: SDL would drop one that it
  // reads in the same poll as the focus, and a child taps once, as soon as the game shows again.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
  std::string glRenderer;
  SDL_Renderer* renderer = createRenderer(window, options, glRenderer);
  if (!renderer) {
    debugOutput(std::string("renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  return std::unique_ptr<Display>(new Display(window, renderer, options, std::move(glRenderer)));
}

Display::Display(SDL_Window* window, SDL_Renderer* renderer, const DisplayOptions& options, std::string glRenderer)
    : window_(window), renderer_(renderer), options_(options), glRenderer_(std::move(glRenderer)) {}

bool Display::isSoftwareGl(const std::string& glRenderer) {
  for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
    if (glRenderer.find(rasteriser) != std::string::npos) return true;
  }
  return false;
}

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
