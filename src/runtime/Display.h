#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/Geometry.h"

namespace rt {

struct DisplayOptions {
  std::string title = "";
  // Full screen on the desktop's mode; otherwise a resizable window of the size below.
  bool fullscreen = true;
  int windowWidth = 1024;
  int windowHeight = 768;
  // Skips the GPU renderers (the software renderer is the fallback anyway).
  bool softwareRenderer = false;
  bool vsync = false;
};

// The window and its SDL renderer. Headless runs use SDL_VIDEODRIVER=offscreen.
class Display {
 public:
  // Null (with a debug line) when no window or renderer can be made.
  static std::unique_ptr<Display> open(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The drawable size in pixels (the stage's coordinates).
  int pixelWidth() const;
  int pixelHeight() const;
  // Pixels per window coordinate, for mouse positions.
  PixelDensity pixelDensity() const;
  // SDL's name of the renderer ("opengl", "software", ...).
  std::string rendererName() const;
  bool fullscreen() const;
  // F11 on the desktop: full screen <-> a resizable window of the windowed size.
  void toggleFullscreen();
  // The desktop context menu's built-in entries: an SDL window has no such menu, so there is
  // nothing to hide; kept so the application states its wish in one place.
  void hideContextMenu() {}

 private:
  Display(SDL_Window* window, SDL_Renderer* renderer, const DisplayOptions& options);
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  DisplayOptions options_;
};

}  // namespace rt
