// A headless player plays whole feeding games through the real screen, pressing where the foods
// will be, over many seeds. It checks what must hold in any game and reports the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FeedingFixture.h"
#include "kit/windows/WindowMC.h"

namespace {

using feeding::Food;
using feeding::kArrival;

struct Style {
  double missShare;    // shots sent at a random point on purpose
  double aimNoise;     // spread of the aim, design units
  int minGap, maxGap;  // ticks of thought between two shots
  bool careful;        // never aims where an unhealthy food will be in reach
};
const Style kFairChild{0.2, 25, 4, 14, false};
const Style kGoodPlayer{0, 0, 0, 0, true};

struct GameRecord {
  double puntos = 0;
  unsigned ticks = 0;
  double maxSpeed = 1;
  bool ended = false;
  // Every food as it came: tick, kind, speed and height.
  std::vector<std::string> spawns;
};

class Player {
 public:
  Player(shelltest::App& app, Style style, std::uint64_t seed) : app_(app), style_(style), rng_(seed) {}

  // Plays the game on show until it ends or `maxTicks` pass; after `giveUpAfter` ticks it stops
  // shooting, so the shot clock ends the game. Every tick it checks the invariants.
  GameRecord play(unsigned giveUpAfter, unsigned maxTicks) {
    auto& game = feeding::gameOf(app_);
    GameRecord record;
    int ended = 0;
    auto listening = game.connect("onGameEnded", [&](rt::Event&) { ++ended; });
    auto timeouts = game.timer()->connect("onTimeOut", [&](rt::Event&) { --expectedVidas_; });
    int wait = 0;
    for (unsigned t = 0; t < maxTicks && game.gameStatus != "ended"; ++t) {
      if (t < giveUpAfter && game.gameStatus == "playing") act(game, wait);
      app_.h.tick();
      ++record.ticks;
      record.maxSpeed = std::max(record.maxSpeed, game.currentSpeed());
      noteSpawn(game, record);
      noteCatches(game);
      check(game);
      if (::testing::Test::HasFatalFailure()) return record;
    }
    record.puntos = game.puntos();
    record.ended = game.gameStatus == "ended";
    EXPECT_EQ(ended, record.ended ? 1 : 0);
    return record;
  }

 private:
  void noteSpawn(JuegoAlimentacionMC& game, GameRecord& record) {
    const auto foods = game.alimentos();
    if (foods.empty() || foods.back().get() == newest_) return;
    newest_ = foods.back().get();
    record.spawns.push_back(std::to_string(record.ticks) + ":" + newest_->alimentoId() + ":" +
                            std::to_string(newest_->speedX()) + ":" + std::to_string(newest_->y()));
  }

  // What the player saw swallowed: the tongue's catches score or cost a life, the bonus scores
  // every healthy food on the field, also one already on its way into the mouth.
  void noteCatches(JuegoAlimentacionMC& game) {
    const auto foods = game.alimentos();
    for (const auto& f : foods) {
      if (f->status != "comido" || !eaten_.insert(f).second) continue;
      if (f->correcto) expectedPuntos_ += 10;
      else --expectedVidas_;
    }
    std::erase_if(eaten_, [&](const Food& f) { return std::find(foods.begin(), foods.end(), f) == foods.end(); });
  }
  void noteBonus(JuegoAlimentacionMC& game) {
    for (const auto& f : game.alimentos()) {
      if (f->correcto) expectedPuntos_ += 10;
      eaten_.insert(f);
    }
  }

  void act(JuegoAlimentacionMC& game, int& wait) {
    if (game.bonus()->percent() == 1) {
      noteBonus(game);
      pressBonus(game);
    }
    if (wait > 0) {
      --wait;
      return;
    }
    if (!game.personaje()->puedeDisparar()) return;
    auto target = choose(game);
    if (!target) return;
    feeding::pressAt(app_, *target);
    wait = style_.maxGap > 0 ? std::uniform_int_distribution<int>(style_.minGap, style_.maxGap)(rng_) : 0;
  }

  static rt::Point ahead(const Food& f) { return {f->x() + kArrival * f->speedX(), f->y()}; }
  static bool inField(rt::Point p) {
    return p.x > Globals::leftEdge() + 10 && p.x < Globals::rightEdge() - 10 &&
           p.y > AlimentoAlimentacionMC::TOP_MARGIN - 40 && p.y < AlimentoAlimentacionMC::BOTTOM_MARGIN + 40;
  }

  std::optional<rt::Point> choose(JuegoAlimentacionMC& game) {
    std::uniform_real_distribution<double> unit(0, 1);
    if (unit(rng_) < style_.missShare) {
      return rt::Point{Globals::leftEdge() + unit(rng_) * Globals::APP_WIDTH,
                       AlimentoAlimentacionMC::TOP_MARGIN +
                           unit(rng_) * (AlimentoAlimentacionMC::BOTTOM_MARGIN - AlimentoAlimentacionMC::TOP_MARGIN)};
    }
    std::normal_distribution<double> noise(0, std::max(style_.aimNoise, 1e-9));
    const auto foods = game.alimentos();
    for (const auto& f : foods) {
      if (f->status != "volando" || !f->correcto) continue;
      rt::Point p = ahead(f);
      if (!inField(p)) continue;
      if (style_.aimNoise > 0) p = {p.x + noise(rng_), p.y + noise(rng_)};
      if (style_.careful && junkInReach(foods, f, p)) continue;
      return p;
    }
    return std::nullopt;
  }

  // An older flying food in reach of the target would be swallowed first.
  static bool junkInReach(const std::vector<Food>& foods, const Food& aimed, rt::Point p) {
    for (const auto& f : foods) {
      if (f == aimed) return false;
      if (f->status != "volando") continue;
      const rt::Point q = ahead(f);
      if (std::hypot(q.x - p.x, q.y - p.y) < AlimentoAlimentacionMC::DISTANCE_HIT + 20) return true;
    }
    return false;
  }

  void pressBonus(JuegoAlimentacionMC& game) {
    const rt::Rect b = game.bonus()->getBounds(nullptr);
    const rt::Point p{b.x + b.width / 2, b.y + b.height / 2};
    app_.h.stage().pointerDown(p);
    app_.h.stage().pointerUp(p);
  }

  void check(JuegoAlimentacionMC& game) {
    ASSERT_EQ(game.puntos(), expectedPuntos_) << "ten for every healthy food swallowed, nothing else";
    ASSERT_EQ(static_cast<int>(game.vidas()), expectedVidas_) << "one life for every unhealthy catch and every timeout";
    ASSERT_GE(game.currentSpeed(), 1);
    ASSERT_LE(game.currentSpeed(), 10);
    if (game.gameStatus == "playing") {
      // The level follows the ticks of play.
      ASSERT_GE(game.currentSpeed(), std::min(10.0, 1.0 + (game.frsCount() - 1) / 1000)) << game.frsCount();
    }
  }

  shelltest::App& app_;
  Style style_;
  std::mt19937_64 rng_;
  const AlimentoAlimentacionMC* newest_ = nullptr;
  double expectedPuntos_ = 0;
  int expectedVidas_ = static_cast<int>(JuegoAlimentacionMC::VIDAS_INICIALES);
  std::set<Food> eaten_;
};

// After the end the busy counter returns to 0 and nothing is left on the field.
void expectCleanEnd(shelltest::App& app) {
  auto& game = feeding::gameOf(app);
  EXPECT_TRUE(game.alimentos().empty());
  EXPECT_TRUE(game.animaciones().empty());
  EXPECT_EQ(game.getChildByName("alimentosHolder_mc")->asContainer()->numChildren(), 0u);
  EXPECT_TRUE(app.tickUntil([] { return !Globals::onProgress(); }, 120, 0));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

class FeedingPlayer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_ = std::make_unique<shelltest::App>();
    ready_ = feeding::reachTopic(*app_);
    // Whole games need no pictures: the tree, input and ticks run without a display.
    app_->h.stage().setDisplay(nullptr);
    app_->h.stage().setSize(1024, 768);
    AppData::SAPO_INSTRUCCIONES = true;
  }
  static void TearDownTestSuite() { app_.reset(); }
  void SetUp() override { ASSERT_TRUE(ready_); }

  static inline std::unique_ptr<shelltest::App> app_;
  static inline bool ready_ = false;
};

TEST_F(FeedingPlayer, AFairChildFinishesEveryGameScoringAndLosingLivesOnlyByTheRules) {
  std::vector<double> scores, lengths;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    ASSERT_TRUE(feeding::openGame(*app_, seed));
    Player child(*app_, kFairChild, seed * 7919);
    const GameRecord r = child.play(20000, 40000);
    ASSERT_TRUE(r.ended) << "seed " << seed;
    expectCleanEnd(*app_);
    scores.push_back(r.puntos);
    lengths.push_back(r.ticks);
  }
  std::cout << "fair child over " << scores.size() << " games: median score " << median(scores)
            << ", median length " << median(lengths) << " ticks (" << median(lengths) / 30 << " s)\n";
  RecordProperty("median_score", std::to_string(median(scores)));
  RecordProperty("median_ticks", std::to_string(median(lengths)));
  EXPECT_GT(median(scores), 0);
}

TEST_F(FeedingPlayer, AGoodPlayerReachesTheLastLevel) {
  ASSERT_TRUE(feeding::openGame(*app_, 5));
  Player good(*app_, kGoodPlayer, 5);
  const GameRecord r = good.play(9500, 20000);
  EXPECT_EQ(r.maxSpeed, 10);
  EXPECT_TRUE(r.ended);
  expectCleanEnd(*app_);
  std::cout << "good player: level " << r.maxSpeed << ", score " << r.puntos << ", " << r.ticks << " ticks\n";
}

TEST_F(FeedingPlayer, TheSameSeedAndTheSamePressesReplayTheSameGame) {
  GameRecord runs[2];
  for (auto& run : runs) {
    ASSERT_TRUE(feeding::openGame(*app_, 42));
    Player child(*app_, kFairChild, 99);
    run = child.play(20000, 40000);
  }
  EXPECT_GT(runs[0].spawns.size(), 10u);
  EXPECT_EQ(runs[0].spawns, runs[1].spawns);
  EXPECT_EQ(runs[0].puntos, runs[1].puntos);
  EXPECT_EQ(runs[0].ticks, runs[1].ticks);
}

}  // namespace
