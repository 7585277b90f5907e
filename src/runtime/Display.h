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
  // Where the only GL is itself a software rasteriser (Mesa's llvmpipe or softpipe), takes SDL's
  // software renderer instead: it draws the same frames with far less CPU and memory there.
  // SDL's own SDL_RENDER_DRIVER, when set, is obeyed instead.
  bool avoidSoftwareGl = false;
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
  // What the GL driver calls itself ("llvmpipe (LLVM 15.0.6, 256 bits)"), when a GL renderer was
  // made (and perhaps set aside for the software one); empty otherwise.
  const std::string& glRenderer() const { return glRenderer_; }
  // Whether a GL driver named so rasterises on the CPU.
  static bool isSoftwareGl(const std::string& glRenderer);
  bool fullscreen() const;
  // F11 on the desktop: full screen <-> a resizable window of the windowed size.
  void toggleFullscreen();
  // The desktop context menu's built-in entries: an SDL window has no such menu, so there is
  // nothing to hide; kept so the application states its wish in one place.
  void hideContextMenu() {}

 private:
  Display(SDL_Window* window, SDL_Renderer* renderer, const DisplayOptions& options, std::string glRenderer);
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  DisplayOptions options_;
  std::string glRenderer_;
};

}  // namespace rt
