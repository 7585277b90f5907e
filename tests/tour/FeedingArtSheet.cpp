// Sheets of the feeding game's art, drawn by the runtime from the built package, for looking at it:
// every food over the pond, every frog clip frame by frame, the tongue stretched at many lengths and
// angles, the points clips, the bonus bar and the shot clock (tour/feeding_*.png in the build
// folder). The checks are the sizes, frame counts and markers the game's code counts on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Library.h"
#include "runtime/MovieClip.h"
#include "runtime/PackageLoader.h"
#include "runtime/Shape.h"
#include "runtime/Storage.h"
#include "support/HeadlessStage.h"

namespace {

// Bare names: the tests wrap each as juego1_NAME_mc. The order matters to the layout test, which
// picks its foods by index.
const std::vector<std::string> kFoods = {
    "botellaKids", "cereales", "choclo", "huevos", "leche", "lechuga", "naranja", "pan", "pera", "pescado",
    "pollo", "queso", "sandia", "mandarina", "manzana", "tallarines", "tomate", "yogur", "zanahoria",
    "alfajor", "bebida", "caramelos", "golosinas", "hamburguesa", "pancho", "snack"};

// The name decides which checks a clip gets: the five with izq, der or _up_ in them are held to a
// minimum frame count.
const std::vector<std::string> kFrogClips = {
    "juego1_sapo_reposo_mc", "juego1_sapo_inactivo_mc", "juego1_sapo_izq2_mc", "juego1_sapo_izq1_mc",
    "juego1_sapo_up_mc", "juego1_sapo_der1_mc", "juego1_sapo_der2_mc", "juego1_sapo_negativo_mc",
    "juego1_sapo_pierde_mc"};

const std::vector<std::string> kPointsClips = {"animacionAlimentacionPuntos_mc", "alimentacionComboMuyBien_mc",
                                               "alimentacionComboGenial_mc", "alimentacionComboExcelente_mc"};

// Each test calls load first, with a stage size that suits its sheet, then builds clips and ends
// each sheet with shoot. The loader is declared after the library it was built on, so it is
// destroyed before it.
class FeedingArt : public ::testing::Test {
 protected:
  void load(int width, int height) {
    h = std::make_unique<testsupport::HeadlessStage>(width, height);
    // Must come before installedFile below, so that the package is looked up under the folder the
    // test runs in.
    rt::Storage::redirectInstallFolder(std::filesystem::current_path());
    loader = std::make_unique<rt::PackageLoader>(library);
    bool done = false;
    loader->load(rt::Storage::installedFile("aventura", "macro1_assets.pkg").string(),
                 [&](const rt::PackageLoadResult& r) {
                   done = true;
                   loaded = r.ok;
                 });
    // Pictures decode on a worker in real time: the bound is a wall-clock one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The callback ends this loop. If the load fails or time runs out, loaded stays false and the
    // assertion below reports it.
    while (!done && std::chrono::steady_clock::now() < deadline) {
      h->tick();
      std::this_thread::yield();
    }
    ASSERT_TRUE(loaded);
  }

  // Returns a fresh instance stopped on its first frame. A missing clip is only an EXPECT failure,
  // because ASSERT cannot be used in a function that returns a value, so callers check for null
  // before going on.
  rt::MovieClipPtr clip(const std::string& name) {
    auto c = library.createClip(name);
    EXPECT_TRUE(c) << name;
    if (c) c->gotoAndStop(1);
    return c;
  }

  // A small cross where code will find a point (the tongue's root).
  static std::shared_ptr<rt::Shape> dot(double x, double y) {
    auto s = std::make_shared<rt::Shape>();
    rt::ShapeStyle red;
    red.fill = rt::Color::fromHex("#E8453C");
    red.stroke = rt::Color::fromHex("#FFFFFF");
    red.strokeWidth = 2;
    // The box runs from -6 to 6 both ways, which puts the centre of the dot on the position given.
    s->addEllipse({-6, -6, 12, 12}, red);
    s->setPosition(x, y);
    return s;
  }

  void shoot(const std::string& name) {
    // The tick comes first, so the picture is taken after the last changes to the stage.
    h->tick();
    std::filesystem::create_directories("tour");
    EXPECT_TRUE(h->writePng("tour/feeding_" + name + ".png"));
  }

  std::unique_ptr<testsupport::HeadlessStage> h;
  rt::Library library;
  std::unique_ptr<rt::PackageLoader> loader;
  bool loaded = false;
};

// Each frog clip frame by frame, one sheet a clip; the red dot is the tongue's root that the clip's
// marker gives.
TEST_F(FeedingArt, FrogClipsCarryTheMouthMarkerOnEveryFrame) {
  // Ten cells of 168 and a margin of 10 on each side make the 1700 wide stage; six rows of 152 fit
  // in its 940 height.
  const double cell = 168, rowHeight = 152, scale = 0.48;
  const int perRow = 10;
  load(static_cast<int>(perRow * cell + 20), 940);
  for (const auto& name : kFrogClips) {
    h->stage().removeChildren();
    // Only asked for its frame count. Each cell needs an instance of its own, because one clip can
    // stand on one frame at a time.
    auto probe = clip(name);
    ASSERT_TRUE(probe);
    const int frames = probe->totalFrames();
    const bool aims = name.find("izq") != std::string::npos || name.find("der") != std::string::npos ||
                      name.find("_up_") != std::string::npos;
    if (aims) {
      EXPECT_GE(frames, 8) << name << ": the tongue's arrival must fall inside the shot";
    }
    for (int f = 1; f <= frames; ++f) {
      auto frame = clip(name);
      frame->gotoAndStop(f);
      auto marker = frame->getChildByName("lengua_mc");
      ASSERT_TRUE(marker) << name << " frame " << f;
      // The resting pose fixes the marker's place: the layout test subtracts the same 169 to bring
      // the frog's mouth to the middle of the screen, x 512.
      if (name == "juego1_sapo_reposo_mc" && f == 1) {
        EXPECT_DOUBLE_EQ(marker->x(), 169);
        EXPECT_DOUBLE_EQ(marker->y(), 147);
      }
      // Frames count from 1 and cells from 0: frame 13 lands in column 2, row 1, at x 346, y 162.
      const int col = (f - 1) % perRow, row = (f - 1) / perRow;
      frame->setPosition(10 + col * cell, 10 + row * rowHeight);
      frame->setScale(scale);
      h->stage().addChild(frame);
      // The dot is a sibling of the frog, so the marker's offset is scaled by hand: 169 becomes
      // 81.12 from the frog's x, and the dot itself keeps its full size.
      h->stage().addChild(dot(frame->x() + marker->x() * scale, frame->y() + marker->y() * scale));
    }
    shoot(name.substr(std::string("juego1_").size()));
  }
}

// Every food over the pond, at flying size, centred on its origin (the hit test measures from it).
TEST_F(FeedingArt, FoodsAreAboutAHundredWideAndCentredOnTheirOrigin) {
  load(1024, 768);
  h->stage().addChild(clip("juego1_fondo_mc"));
  for (std::size_t i = 0; i < kFoods.size(); ++i) {
    auto food = clip("juego1_" + kFoods[i] + "_mc");
    ASSERT_TRUE(food);
    EXPECT_EQ(food->totalFrames(), 1);
    // Measured in the food's own coordinates, so x and y are relative to its origin, and the
    // position and tilt given below play no part.
    const rt::Rect b = food->getBounds(food.get());
    EXPECT_GE(std::max(b.width, b.height), 80) << kFoods[i];
    EXPECT_LE(std::max(b.width, b.height), 135) << kFoods[i];
    EXPECT_LT(std::abs(b.x + b.width / 2), 20) << kFoods[i];
    EXPECT_LT(std::abs(b.y + b.height / 2), 20) << kFoods[i];
    // Seven to a row: food 9 goes to column 2, row 1, at x 368, y 250. The 26 foods take four
    // rows.
    food->setPosition(80 + static_cast<double>(i % 7) * 144, 110 + static_cast<double>(i / 7) * 140);
    if (i % 3 == 1) food->setRotation(-25);
    h->stage().addChild(food);
  }
  shoot("alimentos");
}

// The tongue at the lengths and angles a shot gives it, its seven frames, the points clips, the bonus
// bar filling and glowing, and the shot clock opening and emptying.
TEST_F(FeedingArt, TongueBarClockAndPointsHaveTheirFrames) {
  load(1700, 1500);
  auto background = std::make_shared<rt::Shape>();
  rt::ShapeStyle sky;
  sky.fill = rt::Color::fromHex("#D2F1FF");
  background->addRect({0, 0, 1700, 1500}, sky);
  h->stage().addChild(background);

  const rt::Point root{850, 900};
  const double lengths[] = {50, 120, 220, 360, 520, 800, 640, 420, 300, 160};
  for (int i = 0; i < 10; ++i) {
    auto tongue = clip("juego1_lengua_mc");
    ASSERT_TRUE(tongue);
    EXPECT_EQ(tongue->totalFrames(), 7);
    tongue->gotoAndStop(4);
    tongue->setPosition(root.x, root.y);
    // Ten angles from 180 to 360 degrees in steps of 20 fan the tongues over the upper half, from
    // pointing left round to pointing right.
    tongue->setRotation(180 + i * 20);
    // Length 300 is scale 1, so 360 gives 1.2. The layout test divides by the same 300, and art of
    // another length would miss its target.
    tongue->setScaleX(lengths[i] / 300);
    h->stage().addChild(tongue);
  }
  for (int f = 1; f <= 7; ++f) {
    auto tongue = clip("juego1_lengua_mc");
    tongue->gotoAndStop(f);
    tongue->setPosition(20, 940 + f * 40);
    h->stage().addChild(tongue);
  }

  for (std::size_t i = 0; i < kPointsClips.size(); ++i) {
    auto probe = clip(kPointsClips[i]);
    ASSERT_TRUE(probe);
    EXPECT_GE(probe->totalFrames(), 15) << kPointsClips[i];
    EXPECT_LE(probe->totalFrames(), 30) << kPointsClips[i];
    for (int k = 0; k < 6; ++k) {
      auto c = clip(kPointsClips[i]);
      // Six samples from first frame to last, both included, whatever the count: 16 frames give 1,
      // 4, 7, 10, 13 and 16.
      c->gotoAndStop(1 + k * (c->totalFrames() - 1) / 5);
      // Only the first row is raised, by 10: the rows start at y 1230, 1302, 1364 and 1426.
      c->setPosition(400 + k * 220, 1240 + static_cast<double>(i) * 62 - (i ? 0 : 10));
      c->setScale(0.6);
      h->stage().addChild(c);
    }
  }

  const double percents[] = {0, 0.3, 0.7, 1};
  for (int i = 0; i < 4; ++i) {
    auto bonus = clip("juego1_bonus_mc");
    ASSERT_TRUE(bonus);
    auto bar = bonus->find<rt::MovieClip>("barraHolder_mc/barra_mc");
    auto glow = bonus->find<rt::MovieClip>("glow_mc");
    ASSERT_TRUE(bar && glow);
    // One frame for empty and 360 steps to full, which is what the formula below relies on: 0
    // gives frame 1 and 1 gives frame 361.
    EXPECT_EQ(bar->totalFrames(), 361);
    EXPECT_GT(glow->totalFrames(), 1);
    EXPECT_GE(bonus->getBounds(bonus.get()).height, 100);
    bar->gotoAndStop(1 + static_cast<int>(360 * percents[i]));
    // Only the full bar glows, shown halfway through the glow's frames; the other three hide it.
    glow->gotoAndStop(i == 3 ? glow->totalFrames() / 2 : 1);
    glow->setVisible(i == 3);
    bonus->setPosition(20 + i * 300, 20);
    h->stage().addChild(bonus);
  }

  auto probe = clip("juego1_timer_mc");
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->totalFrames(), 12);
  for (int f = 1; f <= 12; ++f) {
    auto timer = clip("juego1_timer_mc");
    timer->gotoAndStop(f);
    // The gauge is held at 200, its full end, so that only the opening changes along this row.
    timer->find<rt::MovieClip>("content_mc")->gotoAndStop(200);
    timer->setPosition(20 + (f - 1) * 140, 170);
    timer->setScale(0.8);
    h->stage().addChild(timer);
  }
  // The gauge runs backwards: frame 200 is the full clock and frame 1 the empty one. The timer
  // stays on 12, its last opening frame.
  const int gauge[] = {200, 170, 130, 100, 70, 40, 15, 1};
  for (int i = 0; i < 8; ++i) {
    auto timer = clip("juego1_timer_mc");
    timer->gotoAndStop(12);
    auto content = timer->find<rt::MovieClip>("content_mc");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->totalFrames(), 200);
    content->gotoAndStop(gauge[i]);
    timer->setPosition(20 + i * 200, 330);
    h->stage().addChild(timer);
  }
  shoot("piezas");
}

// The game's layout over its background, with the pieces where the game puts them: on a 4:3 screen,
// and on a phone, whose band of design y 148 to 620 is all it shows (the rest is shaded here).
TEST_F(FeedingArt, GameLayoutHoldsTheNamedChildren) {
  load(1024, 768);
  struct Band {
    const char* name;
    double top, bottom;
  };
  for (const Band& band : {Band{"juego", 0, 768}, Band{"juego_telefono", 148, 620}}) {
    h->stage().removeChildren();
    auto background = clip("juego1_fondo_mc");
    // Lines the bottom of a 768 high background up with the band's bottom: no shift on 4:3, 148 up
    // on the phone.
    background->setY(band.bottom - 768);
    h->stage().addChild(background);
    auto game = clip("juego1_juego_mc");
    ASSERT_TRUE(game);
    for (const char* child : {"lenguaArea_mc", "personajeHolder_mc", "lengua_mc", "alimentosHolder_mc", "bonus_mc",
                              "timer_mc"})
      EXPECT_TRUE(game->getChildByName(child)) << child;
    auto area = game->getChildByName("lenguaArea_mc");
    ASSERT_TRUE(area);
    // At width 100 in its own coordinates, a local x reads as a percentage across the area, and
    // scaleX turns it into a distance on the screen.
    EXPECT_DOUBLE_EQ(area->getBounds(area.get()).width, 100);
    h->stage().addChild(game);

    auto frog = clip("juego1_sapo_izq1_mc");
    frog->gotoAndStop(4);
    auto holder = game->find<rt::Container>("personajeHolder_mc");
    ASSERT_TRUE(holder);
    frog->setPosition(512 - 169, band.bottom - 300);
    holder->addChild(frog);
    auto marker = frog->getChildByName("lengua_mc");
    auto tongue = game->find<rt::MovieClip>("lengua_mc");
    ASSERT_TRUE(marker && tongue);
    // Foods fly between the field's top and bottom bounds: under the header, above the frog.
    const double fieldTop = band.top + 65 + 50, fieldBottom = band.bottom - 200 - 50;
    // Here v runs from 0 at the field's top to 1 at its bottom. The field spans y 115 to 518 on
    // 4:3 and 263 to 370 on the phone, so the spots close up with the band.
    auto at = [&](double x, double v) { return rt::Point{x, fieldTop + (fieldBottom - fieldTop) * v}; };
    const rt::Point spots[] = {at(250, 0.5), at(700, 0.1), at(880, 0.9), at(420, 0), at(120, 1), at(600, 0.8)};
    // Adding the two positions gives the root in the game's coordinates only while the frog's
    // holder sits unscaled at the game's origin and the frog itself is unscaled.
    const rt::Point root{frog->x() + marker->x(), frog->y() + marker->y()};
    const rt::Point target = spots[0];
    tongue->gotoAndStop(4);
    tongue->setPosition(root.x, root.y);
    // Since y grows downwards, a target straight above gives -90 degrees. Only the x scale is
    // changed next, so the tongue gets longer without getting thicker: 450 away is 1.5.
    tongue->setRotation(std::atan2(target.y - root.y, target.x - root.x) * 180 / M_PI);
    tongue->setScaleX(std::hypot(target.x - root.x, target.y - root.y) / 300);
    auto foods = game->find<rt::Container>("alimentosHolder_mc");
    ASSERT_TRUE(foods);
    for (int i = 0; i < 6; ++i) {
      // Takes foods 1, 5, 9, 13, 17 and 21, a spread over the list; the modulo keeps the index
      // valid if the list gets shorter.
      auto food = clip("juego1_" + kFoods[static_cast<std::size_t>(i * 4 + 1) % kFoods.size()] + "_mc");
      food->setPosition(spots[i].x, spots[i].y);
      foods->addChild(food);
    }
    auto bonus = game->find<rt::Container>("bonus_mc");
    auto bar = game->find<rt::MovieClip>("bonus_mc/barraHolder_mc/barra_mc");
    auto glow = game->find<rt::MovieClip>("bonus_mc/glow_mc");
    auto timer = game->find<rt::MovieClip>("timer_mc");
    ASSERT_TRUE(bonus && bar && glow && timer);
    bar->gotoAndStop(361);
    glow->gotoAndStop(31);
    // The bonus bar hangs from the band's bottom and the clock from its top, so both stay in view
    // on the phone.
    bonus->setPosition(28, band.bottom - 150);
    timer->gotoAndStop(12);
    timer->setPosition(1024 - 163, band.top + 100);
    game->find<rt::MovieClip>("timer_mc/content_mc")->gotoAndStop(60);
    auto points = clip("alimentacionComboGenial_mc");
    points->gotoAndStop(10);
    points->setPosition(spots[1].x, spots[1].y);
    // Added after the foods, so the praise is drawn over the one at the same spot.
    foods->addChild(points);
    auto shade = std::make_shared<rt::Shape>();
    rt::ShapeStyle dim;
    dim.fill = rt::Color::fromHex("#2B2340");
    dim.fillAlpha = 0.6;
    // On 4:3 both of these rectangles have no height; on the phone each is 148 high and dims what
    // the screen would cut off.
    shade->addRect({0, 0, 1024, band.top}, dim);
    shade->addRect({0, band.bottom, 1024, 768 - band.bottom}, dim);
    dim.fillAlpha = 0.25;
    shade->addRect({0, band.top, 1024, 65}, dim);  // where the header sits
    h->stage().addChild(shade);
    shoot(band.name);
  }
}

}  // namespace
