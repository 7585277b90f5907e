// Milliseconds per tick (update + render) of a busy scene: 200 rotating, fading textured objects
// and 20 text fields, headless, at 1024 x 768 and 1920 x 1080, on the GPU renderer and on the
// software one; beside it, a bare SDL program drawing the same quads from the same textures in
// the same run, and the ratio of the two: the median of each run's against the bare run next to
// it. Arguments "1024 768 gpu" (or "software") measure one configuration alone.
#include <SDL.h>
#include <SDL_ttf.h>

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
#include "runtime/Resample.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {

constexpr int kObjects = 200;
constexpr int kTextFields = 20;
constexpr int kWarmupTicks = 30;
constexpr int kMeasuredTicks = 300;
constexpr int kRuns = 7;
constexpr double kSpriteSide = 64;  // design units
constexpr double kTextSize = 22;
const char* const kFontFile = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";

rt::Point objectPosition(int i) { return {40.0 + (i % 20) * 48, 40.0 + (i / 20) * 60}; }
rt::Point fieldPosition(int i) { return {20.0 + (i % 4) * 250, 660 + (i / 4) * 20.0}; }
std::string fieldText(int i) { return "Puntos: " + std::to_string(i * 10) + " ¡Muy bien, Búho!"; }
// What game code does each tick to object i.
double turnPerTick(std::size_t i) { return 3 + static_cast<double>(i % 5); }
double fadeAt(int tick, std::size_t i) { return 0.55 + 0.45 * std::sin((tick + static_cast<int>(i)) * 0.1); }

// The design area scaled to cover the screen, as the game's layers are.
struct Cover {
  double scale, x, y;
  Cover(int width, int height)
      : scale(std::max(width / 1024.0, height / 768.0)), x((width - 1024 * scale) / 2), y((height - 768 * scale) / 2) {}
};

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
    const Cover cover(stage.stageWidth(), stage.stageHeight());
    design->setScale(cover.scale);
    design->setPosition(cover.x, cover.y);
    stage.addChild(design);
    const auto picture = sprite();
    for (int i = 0; i < kObjects; ++i) {
      auto b = std::make_shared<rt::Bitmap>(picture);
      const rt::Point at = objectPosition(i);
      b->setPosition(at.x, at.y);
      objects.push_back(b);
      design->addChild(b);
    }
    for (int i = 0; i < kTextFields; ++i) {
      auto f = std::make_shared<rt::TextField>();
      f->setSize(kTextSize);
      f->setBoxSize(240, 40);
      f->setColor({40, 40, 40});
      f->setText(fieldText(i));
      const rt::Point at = fieldPosition(i);
      f->setPosition(at.x, at.y);
      fields.push_back(f);
      design->addChild(f);
    }
  }

  // What game code does each tick: every object turns and fades, and one text changes.
  void update() {
    ++ticks;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      objects[i]->setRotation(objects[i]->rotation() + turnPerTick(i));
      objects[i]->setAlpha(fadeAt(ticks, i));
    }
    fields[static_cast<std::size_t>(ticks) % fields.size()]->setText("Puntos: " + std::to_string(ticks));
  }
};

// The same scene drawn by hand with SDL: one texture of the sprite at the size it is shown (the
// source itself when that is near its size, as the runtime does), each object a rotated quad,
// each text a texture, the changed one rendered again every tick.
class BareScene {
 public:
  BareScene(SDL_Renderer* renderer, int width, int height) : renderer_(renderer), cover_(width, height) {
    if (!TTF_WasInit()) TTF_Init();
    font_ = TTF_OpenFont(kFontFile, static_cast<int>(std::lround(kTextSize * cover_.scale)));
    const auto picture = sprite();
    const SDL_Surface* source = picture->pixels();
    side_ = static_cast<int>(std::lround(kSpriteSide * cover_.scale));
    rt::SurfacePtr shown;
    if (side_ < 0.9 * source->w) {
      shown = rt::downscaleArea(source, side_, side_);
    } else {
      side_ = source->w;
    }
    sprite_ = upload(shown ? shown.get() : source);
    SDL_SetTextureScaleMode(sprite_, SDL_ScaleModeLinear);
    rotation_.assign(kObjects, 0);
    for (int i = 0; i < kTextFields; ++i) texts_.push_back(renderText(fieldText(i)));
  }
  ~BareScene() {
    for (auto& t : texts_) SDL_DestroyTexture(t.texture);
    SDL_DestroyTexture(sprite_);
    if (font_) TTF_CloseFont(font_);
  }

  void tick() {
    ++ticks_;
    const std::size_t changed = static_cast<std::size_t>(ticks_) % texts_.size();
    SDL_DestroyTexture(texts_[changed].texture);
    texts_[changed] = renderText("Puntos: " + std::to_string(ticks_));
    SDL_SetRenderDrawColor(renderer_, 250, 245, 230, 255);
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < rotation_.size(); ++i) {
      rotation_[i] += turnPerTick(i);
      drawSprite(objectPosition(static_cast<int>(i)), rotation_[i], fadeAt(ticks_, i));
    }
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      const rt::Point at = fieldPosition(static_cast<int>(i));
      const int gutter = static_cast<int>(std::lround(2 * cover_.scale));
      const SDL_Rect dest{static_cast<int>(std::lround(cover_.x + at.x * cover_.scale)) + gutter,
                          static_cast<int>(std::lround(cover_.y + at.y * cover_.scale)) + gutter, texts_[i].w, texts_[i].h};
      SDL_RenderCopy(renderer_, texts_[i].texture, nullptr, &dest);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  SDL_Texture* upload(const SDL_Surface* argb) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, argb->w, argb->h);
    SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  Text renderText(const std::string& text) {
    if (!font_) return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{40, 40, 40, 255});
    if (!rendered) return {};
    rt::SurfacePtr argb = rt::toArgb(rendered);
    SDL_FreeSurface(rendered);
    return {upload(argb.get()), argb->w, argb->h};
  }

  void drawSprite(rt::Point at, double degrees, double alpha) {
    const double radians = degrees * M_PI / 180, c = std::cos(radians), s = std::sin(radians);
    const double k = kSpriteSide * cover_.scale;
    const double ox = cover_.x + at.x * cover_.scale, oy = cover_.y + at.y * cover_.scale;
    const SDL_Color colour{255, 255, 255, static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5)};
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      const double x = corners[i][0] * k, y = corners[i][1] * k;
      v[i] = {{static_cast<float>(ox + x * c - y * s), static_cast<float>(oy + x * s + y * c)},
              colour,
              {static_cast<float>(corners[i][0]), static_cast<float>(corners[i][1])}};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, sprite_, v, 4, kIndices, 6);
  }

  SDL_Renderer* renderer_;
  Cover cover_;
  TTF_Font* font_ = nullptr;
  SDL_Texture* sprite_ = nullptr;
  int side_ = 0;
  std::vector<double> rotation_;
  std::vector<Text> texts_;
  int ticks_ = 0;
};

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::unique_ptr<rt::Display> openDisplay(int width, int height, bool software) {
  rt::DisplayOptions options;
  options.fullscreen = false;
  options.windowWidth = width;
  options.windowHeight = height;
  options.softwareRenderer = software;
  return rt::Display::open(options);
}

// Ms per tick of `tick` over the measured ticks, after the warm-up; each tick waits until the
// renderer has really drawn its frame (reading one pixel back), so a GPU driver that queues work
// cannot make a tick look cheaper than it is.
template <class F>
double msPerTick(SDL_Renderer* renderer, F tick) {
  const auto drawn = [&] {
    tick();
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  };
  for (int i = 0; i < kWarmupTicks; ++i) drawn();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasuredTicks; ++i) drawn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kMeasuredTicks;
}

// One measured run of the bare SDL program on a fresh window.
double measureBare(int width, int height, bool software) {
  auto display = openDisplay(width, height, software);
  if (!display) return -1;
  BareScene scene(display->renderer(), width, height);
  return msPerTick(display->renderer(), [&] { scene.tick(); });
}

// One measured run on a fresh window; ms per tick, or a negative value when no display opens.
double measure(int width, int height, bool software, std::string& rendererName) {
  auto display = openDisplay(width, height, software);
  if (!display) return -1;
  rendererName = display->rendererName();
  rt::ManualClock clock;
  rt::Loop loop(clock, 30);
  auto stage = std::make_shared<rt::Stage>();
  stage->setDisplay(display.get());
  stage->setBackground({250, 245, 230});
  loop.setParticipant(stage.get());
  Scene scene(*stage);
  const double ms = msPerTick(display->renderer(), [&] {
    clock.advance(loop.tickMs());
    scene.update();
    loop.tick();
  });
  loop.setParticipant(nullptr);
  stage->setDisplay(nullptr);
  return ms;
}

struct Config {
  int width, height;
  bool software;
};

// All four configurations, or the one the arguments name ("1024 768 gpu" or "... software").
std::vector<Config> configsFrom(int argc, char** argv) {
  if (argc == 4) return {{std::atoi(argv[1]), std::atoi(argv[2]), std::string(argv[3]) == "software"}};
  std::vector<Config> all;
  for (bool software : {false, true}) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}}) all.push_back({w, h, software});
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // headless unless the caller chose a driver
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!rt::FontRegistry::shared().addFile("Andika", false, kFontFile)) {
    std::printf("note: Andika not found; text fields draw nothing\n");
  }
  std::printf("scene: %d rotating, fading textured objects + %d text fields; median of %d runs of %d ticks\n",
              kObjects, kTextFields, kRuns, kMeasuredTicks);
  for (const auto [w, h, software] : configsFrom(argc, argv)) {
    std::vector<double> runs, bare, ratios;
    std::string renderer;
    // Interleaved, and each run's ratio taken against the bare run beside it, so a neighbour's
    // load on the machine weighs on both alike.
    for (int r = 0; r < kRuns; ++r) {
      runs.push_back(measure(w, h, software, renderer));
      bare.push_back(measureBare(w, h, software));
      ratios.push_back(runs.back() / bare.back());
    }
    if (runs.front() < 0) {
      std::printf("%4d x %-4d  no display\n", w, h);
      continue;
    }
    std::printf("%4d x %-4d  %-9s  %7.3f ms/tick  (runs: %.3f .. %.3f)   bare SDL %7.3f ms/tick   ratio %.2f\n", w, h,
                renderer.c_str(), medianOf(runs), *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()), medianOf(bare), medianOf(ratios));
  }
  return 0;
}
