// The runner's art, drawn by the runtime from the built package: sheets to look at
// (tour/runner_*.png in the build folder) and the checks that keep the art true to the level's
// geometry: sizes, walking lines, cactus outlines, the puma inside its hit box, seamless joints.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "runtime/Bitmap.h"
#include "runtime/MovieClip.h"
#include "runtime/PackageLoader.h"
#include "runtime/Shape.h"
#include "runtime/Storage.h"
#include "runtime/TextField.h"
#include "runtime/TiledFill.h"
#include "support/HeadlessStage.h"

namespace {

constexpr const char* kPumaClips[] = {"juego2_puma_reposo_mc", "juego2_puma_run_mc",    "juego2_puma_up_mc",
                                      "juego2_puma_down_mc",   "juego2_puma_choque_mc", "juego2_puma_ganaste_mc"};
// The puma's hit box around its feet, and the drinking point above them.
const rt::Rect kHitBox{-36, -84, 83, 70};

bool loadInto(testsupport::HeadlessStage& h, rt::Library& library, const std::string& package) {
  rt::Storage::redirectInstallFolder(std::filesystem::current_path());
  rt::PackageLoader loader(library);
  bool done = false, ok = false;
  loader.load(rt::Storage::installedFile("aventura", package + ".pkg").string(), [&](const rt::PackageLoadResult& r) {
    done = true;
    ok = r.ok;
  });
  // Pictures decode on a worker in real time: the bound is a wall-clock one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    h.tick();
    std::this_thread::yield();
  }
  return ok;
}

std::uint32_t argbAt(const SDL_Surface* s, int x, int y) { return testsupport::pixelAt(s, x, y); }
int alphaOf(std::uint32_t c) { return static_cast<int>(c >> 24); }
int colourDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16, 24}) d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

// Ink bounds of a picture in design units: the rows and columns holding a pixel at least half opaque.
rt::Rect inkBounds(const rt::Picture& p) {
  const SDL_Surface* s = p.pixels();
  int left = s->w, right = -1, top = s->h, bottom = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaOf(argbAt(s, x, y)) >= 128) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  const double sx = p.pixelScaleX(), sy = p.pixelScaleY();
  return {left / sx, top / sy, (right + 1 - left) / sx, (bottom + 1 - top) / sy};
}

// Ink bounds of a picture shown in a clip, in the clip's coordinates.
rt::Rect inkInParent(const rt::DisplayObject& child) {
  const auto* bitmap = dynamic_cast<const rt::Bitmap*>(&child);
  if (!bitmap || !bitmap->picture()) return child.getBounds(child.parent());
  rt::Rect ink = inkBounds(*bitmap->picture());
  ink.x += bitmap->picture()->origin().x;
  ink.y += bitmap->picture()->origin().y;
  return child.localMatrix().applyToRect(ink);
}

class RunnerArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    stage_ = new testsupport::HeadlessStage(2340, 1080);
    library_ = new rt::Library();
    loaded_ = loadInto(*stage_, *library_, "boot") && loadInto(*stage_, *library_, "macro2_assets");
  }
  static void TearDownTestSuite() {
    delete library_;
    delete stage_;
  }
  void SetUp() override {
    ASSERT_TRUE(loaded_);
    while (stage_->stage().numChildren() > 0) stage_->stage().removeChildAt(0);
  }
  static rt::PicturePtr picture(const std::string& name) { return library_->picture(name); }
  static rt::MovieClipPtr clip(const std::string& name) { return library_->createClip(name); }
  static rt::Stage& stage() { return stage_->stage(); }

  // A sheet page: the stage cleared to a light ground at this size.
  static std::shared_ptr<rt::Container> page(double scale) {
    auto ground = std::make_shared<rt::Shape>();
    rt::ShapeStyle style;
    style.fill = rt::Color{0xEE, 0xEA, 0xE0};
    ground->addRect({0, 0, 2340, 1080}, style);
    stage().addChild(ground);
    auto content = std::make_shared<rt::Container>();
    content->setScale(scale);
    stage().addChild(content);
    return content;
  }
  static void shoot(const std::string& name) {
    stage_->tick();
    std::filesystem::create_directories("tour");
    EXPECT_TRUE(stage_->writePng("tour/" + name + ".png")) << name;
  }

  static testsupport::HeadlessStage* stage_;
  static rt::Library* library_;
  static bool loaded_;
};
testsupport::HeadlessStage* RunnerArt::stage_ = nullptr;
rt::Library* RunnerArt::library_ = nullptr;
bool RunnerArt::loaded_ = false;

// A thin outline to show a rectangle the game counts with (hit boxes, walking lines).
std::shared_ptr<rt::Shape> guide(const rt::Rect& r, rt::Color colour) {
  auto s = std::make_shared<rt::Shape>();
  rt::ShapeStyle style;
  style.stroke = colour;
  style.strokeWidth = 1;
  s->addRect(r, style);
  return s;
}
const rt::Color kRed{0xE0, 0x20, 0x20}, kGreen{0x10, 0xA0, 0x30}, kBlue{0x20, 0x40, 0xE0};

// ---------------------------------------------------------------- sizes the level counts with

struct TileSize {
  const char* name;
  double width;      // 0: any
  double height;     // 0: any
  double minWidth;   // 0: none
};

TEST_F(RunnerArt, TilesHaveTheSizesTheLevelCountsWith) {
  const TileSize tiles[] = {
      {"montañas.png", 933, 182, 0},  {"agua_top.png", 364, 71, 0},  {"agua_bottom.png", 364, 13, 0},
      {"piso_1.png", 285, 0, 0},       {"piso_2.png", 167, 0, 0},     {"plataforma_flotante_1.png", 160, 0, 0},
      {"plataforma_flotante_2.png", 167, 0, 0}, {"postes.png", 0, 0, 185}, {"piedra.png", 0, 0, 0},
      {"piedra_2.png", 0, 0, 0},       {"piedra_4.png", 0, 0, 0},     {"gota.png", 0, 0, 28},
      {"cactus_1.png", 0, 0, 0},       {"cactus_2.png", 0, 0, 0},
  };
  for (const auto& t : tiles) {
    auto p = picture(t.name);
    ASSERT_TRUE(p) << t.name;
    if (t.width) {
      EXPECT_EQ(p->width(), t.width) << t.name;
    }
    if (t.height) {
      EXPECT_EQ(p->height(), t.height) << t.name;
    }
    EXPECT_GE(p->width(), t.minWidth) << t.name;
    EXPECT_EQ(p->origin().x, 0) << t.name;
    EXPECT_EQ(p->origin().y, 0) << t.name;
  }
  EXPECT_LE(picture("gota.png")->width(), 36);
  // The pieces of one platform kind line up: same height, so the ends meet the middles.
  EXPECT_EQ(picture("piso_1.png")->height(), picture("piso_2.png")->height());
  EXPECT_EQ(picture("plataforma_flotante_1.png")->height(), picture("plataforma_flotante_2.png")->height());
}

// The feet stand 32 below a platform's top: the drawn top must be just above that line, not
// floating over it nor sunk under it. Taken as the median first opaque row over the middle half.
TEST_F(RunnerArt, WalkingLinesSitOnTheDrawnTops) {
  for (const char* name : {"piso_1.png", "piso_2.png", "plataforma_flotante_1.png", "plataforma_flotante_2.png",
                           "piedra.png", "piedra_2.png", "piedra_4.png"}) {
    auto p = picture(name);
    ASSERT_TRUE(p) << name;
    const SDL_Surface* s = p->pixels();
    std::vector<double> tops;
    for (int x = s->w / 4; x < 3 * s->w / 4; ++x) {
      int y = 0;
      while (y < s->h && alphaOf(argbAt(s, x, y)) < 128) ++y;
      tops.push_back(y / p->pixelScaleY());
    }
    std::nth_element(tops.begin(), tops.begin() + tops.size() / 2, tops.end());
    const double top = tops[tops.size() / 2];
    EXPECT_GE(top, 20) << name;
    EXPECT_LE(top, 32) << name;
  }
}

struct CactusRect {
  const char* name;
  rt::Rect hit;
};

// What a child sees touching a cactus is what counts: the drawn outline reaches the hit
// rectangle's left, right and top edges (its bottom lies at or under the ground).
TEST_F(RunnerArt, CactusOutlinesMatchTheirHitRectangles) {
  for (const auto& c : {CactusRect{"cactus_2.png", {5, 5, 63, 90}}, CactusRect{"cactus_1.png", {20, 30, 102, 170}}}) {
    auto p = picture(c.name);
    ASSERT_TRUE(p) << c.name;
    const rt::Rect ink = inkBounds(*p);
    EXPECT_NEAR(ink.x, c.hit.x, 3) << c.name;
    EXPECT_NEAR(ink.right(), c.hit.right(), 3) << c.name;
    EXPECT_NEAR(ink.y, c.hit.y, 3) << c.name;
    EXPECT_GE(ink.bottom(), c.hit.bottom() - 3) << c.name;
  }
}

// ---------------------------------------------------------------- seams

struct Joint {
  const char* left;
  bool leftMirrored;
  const char* right;
  bool rightMirrored;
};

// Two pieces laid side by side (or a strip meeting its own repeat) at whole pixels without
// smoothing: the column on each side of the joint must continue the other; a broken shape shows
// as many rows changing at once.
TEST_F(RunnerArt, StripsAndPlatformPiecesJoinWithoutASeam) {
  const Joint joints[] = {
      {"montañas.png", false, "montañas.png", false},
      {"agua_top.png", false, "agua_top.png", false},
      {"agua_bottom.png", false, "agua_bottom.png", false},
      {"piso_2.png", false, "piso_1.png", false},
      {"piso_1.png", false, "piso_1.png", false},
      {"piso_1.png", false, "piso_2.png", true},
      {"plataforma_flotante_2.png", true, "plataforma_flotante_1.png", false},
      {"plataforma_flotante_1.png", false, "plataforma_flotante_1.png", false},
      {"plataforma_flotante_1.png", false, "plataforma_flotante_2.png", false},
  };
  for (const auto& j : joints) {
    auto a = picture(j.left), b = picture(j.right);
    ASSERT_TRUE(a && b) << j.left << " | " << j.right;
    const SDL_Surface* sa = a->pixels();
    const SDL_Surface* sb = b->pixels();
    ASSERT_EQ(sa->h, sb->h) << j.left << " | " << j.right;
    const int ax = j.leftMirrored ? 0 : sa->w - 1;
    const int bx = j.rightMirrored ? sb->w - 1 : 0;
    int broken = 0;
    for (int y = 0; y < sa->h; ++y)
      if (colourDistance(argbAt(sa, ax, y), argbAt(sb, bx, y)) > 96) ++broken;
    EXPECT_LE(broken, std::max(2, sa->h / 25)) << j.left << (j.leftMirrored ? " (mirrored)" : "") << " | " << j.right
                                             << (j.rightMirrored ? " (mirrored)" : "");
  }
}

struct Strip {
  const char* picture;
  double period;
  double factor;
};

// The endless strips as the game shows them on a phone's wide screen: repeated, unsmoothed, at a
// scroll that is no multiple of their period. A seam would be one column unlike its neighbour
// from top to bottom; the art itself never changes a whole column at once.
TEST_F(RunnerArt, EndlessStripsShowNoSeamAtTheWidestShape) {
  const double scale = 2340.0 / 1024.0, scroll = 5137;
  for (const auto& s : {Strip{"montañas.png", 933, 0.9}, Strip{"agua_bottom.png", 364, 1}, Strip{"agua_top.png", 364, 1}}) {
    SetUp();
    auto content = page(scale);
    auto p = picture(s.picture);
    ASSERT_TRUE(p) << s.picture;
    auto fill = std::make_shared<rt::TiledFill>(p);
    fill->setSize(1024 + s.period, p->height(), std::nullopt, false);
    fill->setPosition(std::fmod(-scroll * s.factor, s.period), 10);
    content->addChild(fill);
    stage_->tick();
    auto shot = stage_->capture();
    const int top = static_cast<int>(std::ceil(10 * scale)) + 1;
    const int bottom = static_cast<int>((10 + p->height()) * scale) - 1;
    int worst = 0, worstX = 0;
    for (int x = 0; x + 1 < 2340; ++x) {
      int changed = 0;
      for (int y = top; y < bottom; ++y)
        if (colourDistance(argbAt(shot.get(), x, y), argbAt(shot.get(), x + 1, y)) > 96) ++changed;
      if (changed > worst) worst = changed, worstX = x;
    }
    EXPECT_LT(worst, (bottom - top) * 6 / 10) << s.picture << " column " << worstX;
  }
}

// ---------------------------------------------------------------- the puma

struct PumaClip {
  const char* name;
  bool grounded;  // the paws rest on the origin in every frame
};

// The body (torso and head) stays inside the hit box on every frame of the clips shown in play
// (the winning hop comes after the last test); the paws stand on the origin in the clips that
// show the puma on the ground.
TEST_F(RunnerArt, PumaStaysInsideItsHitBoxWithFeetOnTheOrigin) {
  for (const auto& c : {PumaClip{"juego2_puma_reposo_mc", true}, PumaClip{"juego2_puma_run_mc", true},
                        PumaClip{"juego2_puma_up_mc", false}, PumaClip{"juego2_puma_down_mc", false},
                        PumaClip{"juego2_puma_choque_mc", true}}) {
    auto puma = clip(c.name);
    ASSERT_TRUE(puma) << c.name;
    for (int f = 1; f <= puma->totalFrames(); ++f) {
      puma->gotoAndStop(f);
      for (const char* part : {"cuerpo_mc", "cabeza_mc"}) {
        auto body = puma->getChildByName(part);
        ASSERT_TRUE(body) << c.name << " " << part;
        const rt::Rect b = inkInParent(*body);
        // Ears and outline may reach a little past the box; nothing more.
        EXPECT_GE(b.x, kHitBox.x - 5) << c.name << " frame " << f << " " << part;
        EXPECT_LE(b.right(), kHitBox.right() + 5) << c.name << " frame " << f << " " << part;
        EXPECT_GE(b.y, kHitBox.y - 8) << c.name << " frame " << f << " " << part;
        EXPECT_LE(b.bottom(), kHitBox.bottom() + 5) << c.name << " frame " << f << " " << part;
      }
      if (c.grounded) {
        double lowest = -1000;
        for (std::size_t i = 0; i < puma->numChildren(); ++i) lowest = std::max(lowest, inkInParent(*puma->getChildAt(i)).bottom());
        EXPECT_NEAR(lowest, 0, 3) << c.name << " frame " << f;
      }
    }
  }
}

// The game loops the run clip over frames 1 to N - 1 and holds the others on N - 1: the step
// from N - 1 back to 1 must look like any other step, and the winning clip ends within 2 s.
TEST_F(RunnerArt, RunCycleLoopsWithoutAJumpAndTheWinIsShort) {
  auto run = clip("juego2_puma_run_mc");
  ASSERT_TRUE(run);
  const int n = run->totalFrames();
  ASSERT_GE(n, 5);
  auto positions = [&](int frame) {
    run->gotoAndStop(frame);
    std::vector<rt::Point> out;
    for (std::size_t i = 0; i < run->numChildren(); ++i) {
      const auto& child = run->getChildAt(i);
      const rt::Rect b = child->getBounds(run.get());
      out.push_back({b.x + b.width / 2, b.y + b.height / 2});
    }
    return out;
  };
  auto step = [&](int from, int to) {
    auto a = positions(from), b = positions(to);
    double most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::hypot(a[i].x - b[i].x, a[i].y - b[i].y));
    return most;
  };
  double usual = 0;
  for (int f = 1; f + 1 <= n - 1; ++f) usual = std::max(usual, step(f, f + 1));
  EXPECT_GT(usual, 0.5) << "the run clip does not move";
  EXPECT_LE(step(n - 1, 1), usual * 1.25);

  auto win = clip("juego2_puma_ganaste_mc");
  ASSERT_TRUE(win);
  EXPECT_LT(win->totalFrames() - 1, 2 * settings::kFrameRate);
  EXPECT_GT(win->totalFrames(), 10);
}

// ---------------------------------------------------------------- gauges and layout

// The gauge's water grows with its frame: empty on the first, full on the last.
TEST_F(RunnerArt, EnergyGaugeFillsFromEmptyToFull) {
  auto gauge = clip("juego2_energia_mc");
  ASSERT_TRUE(gauge);
  ASSERT_EQ(gauge->totalFrames(), 101);
  page(1)->addChild(gauge);
  std::vector<int> water;
  for (int frame : {1, 26, 51, 76, 101}) {
    gauge->gotoAndStop(frame);
    stage_->tick();
    auto shot = stage_->capture();
    int count = 0;
    for (int x = 60; x < 250; ++x)
      for (int y = 70; y < 120; ++y)
        if (colourDistance(argbAt(shot.get(), x, y), 0xFF33A3E0) < 24) ++count;
    water.push_back(count);
  }
  EXPECT_LT(water.front(), 40);
  for (std::size_t i = 1; i < water.size(); ++i) EXPECT_GT(water[i], water[i - 1] + 200) << "frame step " << i;
}

// Named children of the game's layout in an order that reads: mountains at the back, the water
// in front of the ground and the puma (it sinks behind it), the gauges over everything.
TEST_F(RunnerArt, GameLayoutStacksItsLayers) {
  auto game = clip("juego2_juego_mc");
  ASSERT_TRUE(game);
  auto index = [&](const char* name) {
    auto child = game->getChildByName(name);
    EXPECT_TRUE(child) << name;
    return child ? game->getChildIndex(child.get()) : -1;
  };
  EXPECT_LT(index("montanasHolder_mc"), index("elementosEstaticosBottomHolder_mc"));
  EXPECT_LT(index("elementosEstaticosBottomHolder_mc"), index("elementosPlataformasHolder_mc"));
  EXPECT_LT(index("elementosPlataformasHolder_mc"), index("personajeHolder_mc"));
  EXPECT_LT(index("elementosComidaHolder_mc"), index("personajeHolder_mc"));
  EXPECT_LT(index("personajeHolder_mc"), index("aguaTopHolder_mc"));
  EXPECT_LT(index("aguaTopHolder_mc"), index("energia_mc"));
  EXPECT_LT(index("aguaBottomHolder_mc"), index("timer_mc"));
  auto timer = std::dynamic_pointer_cast<rt::Container>(game->getChildByName("timer_mc"));
  ASSERT_TRUE(timer);
  EXPECT_TRUE(std::dynamic_pointer_cast<rt::TextField>(timer->getChildByName("tiempo_txt")));
}

// ---------------------------------------------------------------- sheets to look at

TEST_F(RunnerArt, SheetOfTiles) {
  auto content = page(1.2);
  double x = 10, y = 10, rowHeight = 0;
  auto place = [&](rt::DisplayObjectPtr object, double w, double h) {
    if (x + w > 1900) x = 10, y += rowHeight + 16, rowHeight = 0;
    object->setPosition(x, y);
    content->addChild(object);
    x += w + 16;
    rowHeight = std::max(rowHeight, h);
  };
  for (const char* name : {"montañas.png", "agua_bottom.png", "agua_top.png", "piso_2.png", "piso_1.png",
                           "plataforma_flotante_2.png", "plataforma_flotante_1.png", "postes.png", "piedra.png",
                           "piedra_4.png", "piedra_2.png", "gota.png", "cactus_2.png", "cactus_1.png"}) {
    auto p = picture(name);
    ASSERT_TRUE(p) << name;
    auto holder = std::make_shared<rt::Container>();
    auto bitmap = std::make_shared<rt::Bitmap>(p);
    bitmap->setSmoothing(false);
    holder->addChild(bitmap);
    holder->addChild(guide({0, 0, p->width(), p->height()}, kBlue));
    const std::string n = name;
    if (n.rfind("pi", 0) == 0 || n.rfind("pl", 0) == 0) holder->addChild(guide({0, 32, p->width(), 0.5}, kRed));
    if (n == "cactus_2.png") holder->addChild(guide({5, 5, 63, 90}, kGreen));
    if (n == "cactus_1.png") holder->addChild(guide({20, 30, 102, 170}, kGreen));
    place(holder, p->width(), p->height());
  }
  // A grass platform (largo 2) and a floating one (largo 2), pieced as the game lays them.
  auto piece = [](const rt::PicturePtr& p, double px, bool mirrored) {
    auto b = std::make_shared<rt::Bitmap>(p);
    b->setSmoothing(false);
    b->setMirrored(mirrored);
    b->setPosition(px, 0);
    return b;
  };
  auto grass = std::make_shared<rt::Container>();
  grass->addChild(piece(picture("piso_2.png"), 0, false));
  for (int i = 0; i < 2; ++i) grass->addChild(piece(picture("piso_1.png"), 167 + 285 * i, false));
  grass->addChild(piece(picture("piso_2.png"), 334 + 285 * 2 - picture("piso_2.png")->width(), true));
  grass->addChild(guide({0, 32, 334 + 285 * 2, 0.5}, kRed));
  x = 10, y += rowHeight + 30, rowHeight = 0;
  place(grass, 904, 64);
  auto floating = std::make_shared<rt::Container>();
  const double w2 = picture("plataforma_flotante_2.png")->width();
  floating->addChild(piece(picture("plataforma_flotante_2.png"), 115 - w2 + 60, true));
  for (int i = 0; i < 2; ++i) floating->addChild(piece(picture("plataforma_flotante_1.png"), 60 + 115 + 160 * i, false));
  floating->addChild(piece(picture("plataforma_flotante_2.png"), 60 + 115 + 160 * 2, false));
  floating->addChild(guide({60, 32, 282 + 160 * 2, 0.5}, kRed));
  place(floating, 700, 100);
  shoot("runner_tiles");
}

TEST_F(RunnerArt, SheetOfPumaFrames) {
  auto content = page(1.05);
  double y = 96;
  for (const char* name : kPumaClips) {
    auto probe = clip(name);
    ASSERT_TRUE(probe) << name;
    for (int f = 1; f <= probe->totalFrames(); ++f) {
      auto puma = clip(name);
      puma->gotoAndStop(f);
      const double x = 50 + ((f - 1) % 16) * 122;
      const double rowY = y + ((f - 1) / 16) * 110;
      puma->setPosition(x, rowY);
      content->addChild(guide({x + kHitBox.x, rowY + kHitBox.y, kHitBox.width, kHitBox.height}, kRed));
      content->addChild(guide({x - 6, rowY, 12, 0.5}, kBlue));
      content->addChild(puma);
    }
    y += ((probe->totalFrames() - 1) / 16 + 1) * 110;
  }
  shoot("runner_puma");
}

TEST_F(RunnerArt, SheetOfFlowerSplashAndGauges) {
  auto content = page(1.2);
  auto row = [&](const char* name, double y, double dx, double ox) {
    auto probe = clip(name);
    ASSERT_TRUE(probe) << name;
    for (int f = 1; f <= probe->totalFrames(); ++f) {
      auto c = clip(name);
      c->gotoAndStop(f);
      c->setPosition(ox + (f - 1) * dx, y);
      content->addChild(c);
    }
  };
  row("juego2_flor_mc", 10, 150, 0);
  auto water = std::make_shared<rt::TiledFill>(picture("agua_bottom.png"));
  water->setSize(1900, 13, std::nullopt, false);
  water->setPosition(0, 260);
  auto body = std::make_shared<rt::TiledFill>(picture("agua_top.png"));
  body->setSize(1900, 71, std::nullopt, false);
  body->setPosition(0, 273);
  row("juego2_gotas_mc", 260, 130, 70);
  content->addChild(body);
  content->addChild(water);
  for (int i = 0; i < 5; ++i) {
    auto gauge = clip("juego2_energia_mc");
    gauge->gotoAndStop(1 + 25 * i);
    gauge->setPosition(10 + 270 * i, 300);
    content->addChild(gauge);
  }
  auto timer = clip("juego2_timer_mc");
  timer->setPosition(1400, 300);
  content->addChild(timer);
  shoot("runner_items");
}

// The game's scene at a phone's wide shape (the design area fills the width; y 148 to 620
// shows): background, mountains, water and a stretch of level at a scroll where every strip is
// mid-period, drawn unsmoothed at whole pixels as the game does.
TEST_F(RunnerArt, SceneAtTheWidestShape) {
  const double scale = 2340.0 / 1024.0, appHeight = 1080 / scale;
  auto content = page(scale);
  content->setPosition(0, 540 - 384 * scale);
  auto fondo = clip("juego2_fondo_mc");
  ASSERT_TRUE(fondo);
  fondo->setPosition(0, appHeight / 2 - 384);
  content->addChild(fondo);
  auto game = clip("juego2_juego_mc");
  ASSERT_TRUE(game);
  game->setPosition(0, appHeight / 2 - 384);
  content->addChild(game);
  const double scroll = 5137;
  auto holder = [&](const char* name) { return std::dynamic_pointer_cast<rt::Container>(game->getChildByName(name)); };
  auto strip = [&](const char* holderName, const char* pic, double period, double factor, double height) {
    auto fill = std::make_shared<rt::TiledFill>(picture(pic));
    fill->setSize(1024 + period, height, std::nullopt, false);
    fill->setX(std::fmod(-scroll * factor, period));
    holder(holderName)->addChild(fill);
  };
  strip("montanasHolder_mc", "montañas.png", 933, 0.9, 182);
  strip("aguaBottomHolder_mc", "agua_bottom.png", 364, 1, 13);
  strip("aguaTopHolder_mc", "agua_top.png", 364, 1, 71);
  auto put = [&](const char* layer, const char* pic, double x, double y, bool mirrored = false) {
    auto b = std::make_shared<rt::Bitmap>(picture(pic));
    b->setSmoothing(false);
    b->setMirrored(mirrored);
    b->setPosition(x, y);
    holder(layer)->addChild(b);
  };
  const char* ground = "elementosPlataformasHolder_mc";
  // Grass largo 1 from x -40, a floating platform largo 1 over it with a small cactus, drops,
  // stones in the water, a flower and a big cactus on the next grass.
  put("elementosEstaticosTopHolder_mc", "postes.png", -150, 579);
  put(ground, "piso_2.png", -40, 663);
  put(ground, "piso_1.png", 127, 663);
  put(ground, "piso_2.png", 412 - 167 + 167, 663, true);
  put(ground, "plataforma_flotante_2.png", 330 + 115 - 167, 400, true);
  put(ground, "plataforma_flotante_1.png", 330 + 115, 400);
  put(ground, "plataforma_flotante_2.png", 330 + 275, 400);
  put("elementosInteractivosHolder_mc", "cactus_2.png", 560, 324);
  put(ground, "piedra_2.png", 640, 670);
  put(ground, "piedra_4.png", 800, 576);
  put(ground, "piso_2.png", 980, 663);
  for (int i = 0; i < 4; ++i) put("elementosComidaHolder_mc", "gota.png", 300 + 60 * i, 593);
  auto flower = clip("juego2_flor_mc");
  flower->gotoAndStop(1);
  flower->setPosition(500, 616);
  holder("elementosInteractivosHolder_mc")->addChild(flower);
  auto puma = clip("juego2_puma_run_mc");
  puma->gotoAndStop(3);
  puma->setPosition(232, 695);
  holder("personajeHolder_mc")->addChild(puma);
  shoot("runner_scene_2340x1080");
}

}  // namespace
