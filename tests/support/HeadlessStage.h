#pragma once
#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Clock.h"
#include "runtime/Container.h"
#include "runtime/Display.h"
#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "runtime/Screenshot.h"
#include "runtime/Surface.h"

namespace testsupport {

// From design coordinates (what scenario tests speak) to stage pixels.
struct DesignMapping {
  double scale = 1;
  double offsetX = 0;
  double offsetY = 0;
  rt::Point toScreen(rt::Point design) const { return {offsetX + design.x * scale, offsetY + design.y * scale}; }
};

// A stage in a headless window (SDL_VIDEODRIVER=offscreen) on the manual clock, with helpers to
// step time, press and drag at design coordinates, find objects and look at the frame.
class HeadlessStage {
 public:
  // `avoidSoftwareGl`: as the game does by default (see DisplayOptions); tests ask for a renderer.
  explicit HeadlessStage(int width = 1024, int height = 768, double ticksPerSecond = 30, bool softwareRenderer = false,
                         bool avoidSoftwareGl = false);
  ~HeadlessStage();

  rt::Stage& stage() { return *stage_; }
  const std::shared_ptr<rt::Stage>& stagePtr() const { return stage_; }
  rt::Loop& loop() { return loop_; }
  rt::ManualClock& clock() { return clock_; }
  rt::Display* display() { return display_.get(); }
  std::string rendererName() const;

  void setMapping(DesignMapping m) { mapping_ = m; }
  const DesignMapping& mapping() const { return mapping_; }

  // Ticks: the clock moves one tick's length before each.
  void tick(int count = 1);
  // Ticks until at least `ms` of clock time has passed.
  void advanceTime(double ms);

  // Pointer at design coordinates. drag moves with the pointer down (or up: hover).
  void press(rt::Point design, bool touch = false);
  void drag(rt::Point design, bool touch = false);
  void release(rt::Point design, bool touch = false);
  void tap(rt::Point design, bool touch = false);
  void pressKey(SDL_Keycode key);
  void type(const std::string& utf8);

  // A descendant of the stage by its path of instance names ("section_mc/btnJugar_mc").
  rt::DisplayObjectPtr find(std::string_view path) const;
  template <class T>
  std::shared_ptr<T> find(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(find(path));
  }

  // The current frame, drawn now.
  rt::SurfacePtr capture();
  // Writes the current frame to a PNG (relative paths land in the build folder); false on failure.
  bool writePng(const std::string& path);

 private:
  rt::ManualClock clock_;
  rt::Loop loop_;
  std::unique_ptr<rt::Display> display_;
  std::shared_ptr<rt::Stage> stage_;
  DesignMapping mapping_;
};

// While it lives the loop takes input and advances timelines but draws nothing: a long game
// played headless costs its logic only. A screenshot still draws the frame it takes.
class WithoutDrawing : public rt::FrameParticipant {
 public:
  explicit WithoutDrawing(HeadlessStage& h) : h_(h) { h_.loop().setParticipant(this); }
  ~WithoutDrawing() override { h_.loop().setParticipant(&h_.stage()); }
  WithoutDrawing(const WithoutDrawing&) = delete;
  WithoutDrawing& operator=(const WithoutDrawing&) = delete;
  void pollInput() override { h_.stage().pollInput(); }
  void advanceTimelines() override { h_.stage().advanceTimelines(); }

 private:
  HeadlessStage& h_;
};

// Colour of a pixel of an ARGB8888 surface, as 0xAARRGGBB (0 outside).
std::uint32_t pixelAt(const SDL_Surface* s, int x, int y);

// Whether two colours differ by at most `tolerance` in every channel.
bool colourNear(std::uint32_t a, std::uint32_t b, int tolerance = 8);

// ---- Definitions (header-only, so every suite compiles them in) ----

// GPU drivers keep allocations for the process and are unloaded at exit, which leaves the leak
// checker with unnamed frames it cannot match against its suppressions; keeping every loaded
// library loaded lets it name them.
inline void keepLoadedLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}


inline HeadlessStage::HeadlessStage(int width, int height, double ticksPerSecond, bool softwareRenderer,
                                    bool avoidSoftwareGl)
    : loop_(clock_, ticksPerSecond), stage_(std::make_shared<rt::Stage>()) {
  rt::DisplayOptions options;
  options.fullscreen = false;
  options.windowWidth = width;
  options.windowHeight = height;
  options.softwareRenderer = softwareRenderer;
  options.avoidSoftwareGl = avoidSoftwareGl;
  display_ = rt::Display::open(options);
  keepLoadedLibrariesLoaded();
  if (display_) {
    stage_->setDisplay(display_.get());
  } else {
    stage_->setSize(width, height);  // no video: the tree and input still work
  }
  loop_.setParticipant(stage_.get());
}

inline HeadlessStage::~HeadlessStage() {
  loop_.setParticipant(nullptr);
  stage_->setDisplay(nullptr);
}

inline std::string HeadlessStage::rendererName() const { return display_ ? display_->rendererName() : "none"; }

inline void HeadlessStage::tick(int count) {
  for (int i = 0; i < count; ++i) {
    clock_.advance(loop_.tickMs());
    loop_.tick();
  }
}

inline void HeadlessStage::advanceTime(double ms) {
  const double end = clock_.nowMs() + ms;
  while (clock_.nowMs() < end - 1e-9) {
    // A last tick that ends within rounding of `end` lands on it exactly, so a timer or tween
    // due at `end` (1100 ms = 33 ticks) is due after the call, not one tick later.
    double step = loop_.tickMs();
    if (std::abs(end - clock_.nowMs() - step) < 1e-6) step = end - clock_.nowMs();
    clock_.advance(step);
    loop_.tick();
  }
}

inline void HeadlessStage::press(rt::Point design, bool touch) { stage_->pointerDown(mapping_.toScreen(design), touch); }

inline void HeadlessStage::drag(rt::Point design, bool touch) { stage_->pointerMove(mapping_.toScreen(design), touch); }

inline void HeadlessStage::release(rt::Point design, bool touch) { stage_->pointerUp(mapping_.toScreen(design), touch); }

inline void HeadlessStage::tap(rt::Point design, bool touch) {
  press(design, touch);
  release(design, touch);
}

inline void HeadlessStage::pressKey(SDL_Keycode key) {
  stage_->keyDown(key);
  stage_->keyUp(key);
}

inline void HeadlessStage::type(const std::string& utf8) { stage_->textInput(utf8); }

inline rt::DisplayObjectPtr HeadlessStage::find(std::string_view path) const { return stage_->findByPath(path); }

inline rt::SurfacePtr HeadlessStage::capture() { return rt::captureFrame(*stage_); }

inline bool HeadlessStage::writePng(const std::string& path) { return rt::writeFramePng(*stage_, path); }

inline std::uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

inline bool colourNear(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (std::abs(d) > tolerance) return false;
  }
  return true;
}

}  // namespace testsupport
