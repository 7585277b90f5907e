// Milliseconds per tick (update + render) of a busy scene: 200 rotating, fading textured objects
// and 20 text fields, headless, at 1024 x 768 and 1920 x 1080, on the GPU renderer and on the
// software one.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/Clock.h"
#include "runtime/Display.h"
#include "runtime/FontRegistry.h"
#include "runtime/Loop.h"
#include "runtime/Picture.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

constexpr int kObjects = 200;
constexpr int kTextFields = 20;
constexpr int kWarmupTicks = 30;
constexpr int kMeasuredTicks = 300;
constexpr int kRuns = 5;

// A round, soft-edged 64 x 64 design-unit sprite made at twice that size, as the art is.
rt::PicturePtr sprite() {
  constexpr int size = 128;
  rt::SurfacePtr s = rt::makeArgbSurface(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x - size / 2.0 + 0.5, y - size / 2.0 + 0.5) / (size / 2.0);
      const auto a = static_cast<Uint32>(std::clamp((1 - d) * 8, 0.0, 1.0) * 255);
      const Uint32 r = 60 + x, g = 120 + y / 2, b = 200 - x / 2;
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  return rt::Picture::fromSurface(std::move(s), {});
}

struct Scene {
  std::shared_ptr<rt::Container> design = std::make_shared<rt::Container>();
  std::vector<std::shared_ptr<rt::Bitmap>> objects;
  std::vector<std::shared_ptr<rt::TextField>> fields;
  int ticks = 0;

  explicit Scene(rt::Stage& stage) {
    // The design area scaled to cover the screen, as the game's layers are.
    const double s = std::max(stage.stageWidth() / 1024.0, stage.stageHeight() / 768.0);
    design->setScale(s);
    design->setPosition((stage.stageWidth() - 1024 * s) / 2, (stage.stageHeight() - 768 * s) / 2);
    stage.addChild(design);
    const auto picture = sprite();
    for (int i = 0; i < kObjects; ++i) {
      auto b = std::make_shared<rt::Bitmap>(picture);
      b->setPosition(40 + (i % 20) * 48, 40 + (i / 20) * 60);
      objects.push_back(b);
      design->addChild(b);
    }
    for (int i = 0; i < kTextFields; ++i) {
      auto f = std::make_shared<rt::TextField>();
      f->setSize(22);
      f->setBoxSize(240, 40);
      f->setColor({40, 40, 40});
      f->setText("Puntos: " + std::to_string(i * 10) + " ¡Muy bien, Búho!");
      f->setPosition(20 + (i % 4) * 250, 660 + (i / 4) * 20.0);
      fields.push_back(f);
      design->addChild(f);
    }
  }

  // What game code does each tick: every object turns and fades, and one text changes.
  void update() {
    ++ticks;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      objects[i]->setRotation(objects[i]->rotation() + 3 + static_cast<double>(i % 5));
      objects[i]->setAlpha(0.55 + 0.45 * std::sin((ticks + static_cast<int>(i)) * 0.1));
    }
    fields[static_cast<std::size_t>(ticks) % fields.size()]->setText("Puntos: " + std::to_string(ticks));
  }
};

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One measured run on a fresh window; ms per tick, or a negative value when no display opens.
double measure(int width, int height, bool software, std::string& rendererName) {
  rt::DisplayOptions options;
  options.fullscreen = false;
  options.windowWidth = width;
  options.windowHeight = height;
  options.softwareRenderer = software;
  auto display = rt::Display::open(options);
  if (!display) return -1;
  rendererName = display->rendererName();
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  auto stage = std::make_shared<rt::Stage>();
  stage->setDisplay(display.get());
  stage->setBackground({250, 245, 230});
  loop.setParticipant(stage.get());
  Scene scene(*stage);
  const auto tick = [&] {
    clock.advance(loop.tickMs());
    scene.update();
    loop.tick();
    // Reading one pixel back waits until the renderer has really drawn the frame, so a GPU
    // driver that queues work cannot make a tick look cheaper than it is.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  };
  for (int i = 0; i < kWarmupTicks; ++i) tick();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasuredTicks; ++i) tick();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  loop.setParticipant(nullptr);
  stage->setDisplay(nullptr);
  return ms / kMeasuredTicks;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // headless unless the caller chose a driver
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* fontDir = "/usr/share/fonts/truetype/andika/";
  if (!rt::FontRegistry::shared().addFile("Andika", false, std::string(fontDir) + "Andika-Regular.ttf")) {
    std::printf("note: Andika not found; text fields draw nothing\n");
  }
  std::printf("scene: %d rotating, fading textured objects + %d text fields; median of %d runs of %d ticks\n",
              kObjects, kTextFields, kRuns, kMeasuredTicks);
  for (bool software : {false, true}) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
      std::vector<double> runs;
      std::string renderer;
      for (int r = 0; r < kRuns; ++r) runs.push_back(measure(w, h, software, renderer));
      if (runs.front() < 0) {
        std::printf("%4d x %-4d  no display\n", w, h);
        continue;
      }
      std::printf("%4d x %-4d  %-9s  %7.3f ms/tick  (runs: %.3f .. %.3f)\n", w, h, renderer.c_str(), medianOf(runs),
                  *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()));
    }
  }
  return 0;
}
