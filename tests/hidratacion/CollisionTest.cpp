/*
 * Checks which contacts between the puma's box and a cactus or flower count, and what each one
 * changes. The fixture puts both on the stage, and a table row places the puma by its feet so that
 * the box ends just inside, on or beyond an edge of the element's rectangle. A cactus hit returns
 * true, while a flower returns false even when it throws the puma up. Sounds are reset before each
 * check, so the played counts belong to that check alone.
 */
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "sections/hidratacion/elementos/ElementoInteractivoMC.h"

namespace {
using runnertest::RunnerTest;

// A cactus or flower at a fixed place and the puma's box put against it: the puma's feet at
// (px, py) give the box px - 36 .. px + 47 by py - 84 .. py - 14.
class Collision : public RunnerTest {
 protected:
  std::shared_ptr<PersonajeHidratacionMC> puma = std::make_shared<PersonajeHidratacionMC>();
  std::shared_ptr<rt::Container> layer = std::make_shared<rt::Container>();

  void SetUp() override {
    RunnerTest::SetUp();
    h.stage().addChild(layer);
    h.stage().addChild(puma);
    puma->init();
  }
  std::shared_ptr<ElementoInteractivoMC> place(const char* kind, double x, double y) {
    auto e = std::make_shared<ElementoInteractivoMC>(Params{{"type", kind}});
    e->setPosition(x, y);
    layer->addChild(e);
    return e;
  }
  void pumaAt(double px, double py, bool onGround, double speedY) {
    puma->setPosition(px, py);
    puma->onGround = onGround;
    puma->speedY = speedY;
    puma->nextFrame();  // the box follows
    // The frame step above may change both values, so they are set again for the check to see
    // exactly what the row asks for.
    puma->onGround = onGround;
    puma->speedY = speedY;
  }
};

struct Case {
  const char* what;
  double px, py;
  bool hits;
};

// Small cactus at (1000, 500): its rectangle is 1005 .. 1068 by 505 .. 595.
TEST_F(Collision, ACactusCountsFromTheSideAndFromAboveButNotFromBelowOrOnAnEdge) {
  // The edges aren't treated alike. At px 959 the box's right edge is 1006, one past the cactus's
  // left edge 1005, and hits; at 958 it only touches and misses. Going down, a box bottom of 505
  // on the top edge misses, 595 on the bottom edge still hits and 596 misses.
  const Case cases[] = {
      {"running into its side", 1005 - 47 + 1, 600, true},
      {"box bottom on the rectangle's bottom", 1030, 595 + 14, true},
      {"box bottom 1 px below", 1030, 596 + 14, false},
      {"landing on its top", 1030, 530, true},
      {"box right edge on its left edge", 1005 - 47, 600, false},
      {"box bottom on its top edge", 1030, 505 + 14, false},
      {"past it", 1068 + 36, 600, false},
  };
  for (const auto& c : cases) {
    auto cactus = place(ElementoInteractivoMC::ELEMENT_CACTUS_CHICO, 1000, 500);
    pumaAt(c.px, c.py, true, 0);
    SoundManager::reset();
    EXPECT_EQ(cactus->checkCollition(*puma), c.hits) << c.what;
    EXPECT_EQ(cactus->activo, !c.hits) << c.what;
    EXPECT_EQ(puma->blinking(), c.hits) << c.what;
    EXPECT_EQ(played("snd_cactus.mp3"), c.hits ? 1 : 0) << c.what;
    // One puma serves all the rows, so the blinking from a hit has to run out here; the next row
    // may expect none.
    puma->playChoque();
    for (int i = 0; i < 60; ++i) puma->nextFrame();
  }
}

struct FlorCase {
  const char* what;
  bool onGround;
  double speedY;
  double py;
  bool bounces;
};

// Flower at (1000, 500): its rectangle is 1061 .. 1135 by 511 .. 557.
TEST_F(Collision, AFlowerThrowsUpOnlyAPumaFallingOntoIt) {
  // At px 1100 the box spans 1064 to 1147, across the flower, so the height and the motion decide.
  // A py of 540 puts the box bottom at 526, inside 511 to 557, and there only a positive, downward
  // speed bounces. The last row's bottom is 558, one too low.
  const FlorCase cases[] = {
      {"falling onto it", false, 4, 540, true},
      {"rising through it", false, -4, 540, false},
      {"at the top of a jump", false, 0, 540, false},
      {"running into it on the ground", true, 0, 560, false},
      {"falling, box bottom below it", false, 4, 557 + 14 + 1, false},
  };
  for (const auto& c : cases) {
    auto flor = place(ElementoInteractivoMC::ELEMENT_FLOR, 1000, 500);
    pumaAt(1100, c.py, c.onGround, c.speedY);
    SoundManager::reset();
    EXPECT_FALSE(flor->checkCollition(*puma)) << c.what;  // never an energy change
    EXPECT_EQ(flor->activo, !c.bounces) << c.what;
    EXPECT_EQ(played("snd_rebote.mp3"), c.bounces ? 1 : 0) << c.what;
    if (c.bounces) {
      EXPECT_DOUBLE_EQ(puma->speedY, -35) << c.what;
      EXPECT_EQ(puma->status, PersonajeHidratacionMC::STATUS_UP) << c.what;
    }
  }
}

TEST_F(Collision, AUsedFlowerPlaysItsClipOnceAndStaysOnTheLastFrame) {
  auto flor = place(ElementoInteractivoMC::ELEMENT_FLOR, 1000, 500);
  flor->build();
  auto clip = std::dynamic_pointer_cast<rt::MovieClip>(flor->getChildAt(0));
  ASSERT_TRUE(clip);
  flor->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 1);  // still active: nothing
  flor->activo = false;
  for (int frame = 2; frame <= 10; ++frame) {
    flor->nextFrame();
    EXPECT_EQ(clip->currentFrame(), frame);
  }
  // One step past frame 10 shows that the clip holds its last frame instead of looping back to 1.
  flor->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 10);
}
}  // namespace
