/*
 * Checks the level table first as plain data, then through the elements a running game builds from
 * it. Each fixture-based test lets the runner fixture make or start a game, then compares two
 * lists: the elements in view and those still waiting to the right, sorted by x. Scrolling moves
 * elements from the second list to the first and later out of both. View width, pictures and the
 * mountains switch are globals, so tests set them before the game is made; a later change of width
 * needs placeEdges to take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "RunnerFixture.h"
#include "runtime/Bitmap.h"
#include "sections/hidratacion/data/HidratacionAssets.h"
#include "sections/hidratacion/data/NivelHidratacion.h"
#include "sections/hidratacion/elementos/ElementoComidaGotaMC.h"
#include "sections/hidratacion/elementos/ElementoEstaticoMC.h"
#include "sections/hidratacion/elementos/ElementoPlataformaFlotanteMC.h"
#include "sections/hidratacion/elementos/ElementoPlataformaPastoMC.h"
#include "sections/hidratacion/elementos/ElementoPlataformaPiedraMC.h"

namespace {
using runnertest::RunnerTest;
using Pieza = NivelHidratacion::Pieza;

// The counts below add up to the whole table: 58 drops, 19 platforms and stones, 5 cacti, 2
// flowers and 2 posts make 86, so a row of another kind would break one of them.
TEST(LevelData, HoldsEightySixPiecesOfEachKindInTheirNumbers) {
  std::map<Pieza, int> count;
  // A kind met for the first time starts at 0, and one without rows reads as 0 in the checks
  // below.
  for (const auto& fila : NivelHidratacion::filas()) ++count[fila.pieza];
  EXPECT_EQ(NivelHidratacion::filas().size(), 86u);
  EXPECT_EQ(count[Pieza::Gota], 58);
  EXPECT_EQ(count[Pieza::Pasto] + count[Pieza::Flotante] + count[Pieza::PiedraAguaBig] + count[Pieza::PiedraAguaSmall] +
                count[Pieza::PiedraPastoBig],
            19);
  EXPECT_EQ(count[Pieza::Pasto], 6);
  EXPECT_EQ(count[Pieza::Flotante], 8);
  EXPECT_EQ(count[Pieza::PiedraAguaSmall], 3);
  EXPECT_EQ(count[Pieza::CactusChico], 3);
  EXPECT_EQ(count[Pieza::CactusGrande], 2);
  EXPECT_EQ(count[Pieza::Flor], 2);
  EXPECT_EQ(count[Pieza::PostesArriba] + count[Pieza::PostesAbajo], 2);
  // The second stretch's rows are offsets from world x 6330; its last grass platform is where the
  // puma stands when the time is up.
  const auto& last = NivelHidratacion::filas().back();
  EXPECT_EQ(last.pieza, Pieza::Pasto);
  EXPECT_DOUBLE_EQ(last.x, 6330 + 4375);
  // The puma stands at 232 on screen and the world moves 13 a frame, so after 899 frames it is at
  // world x 232 + 11687 = 11919. The platform starts at 10705, and its right end reaches that far
  // only with a largo of 4 or more: 10705 + 334 + 4 * 285 = 12179.
  const double pumaAtTheEnd = 232 + 899 * 13;
  EXPECT_GE(pumaAtTheEnd, last.x);
  EXPECT_LE(pumaAtTheEnd, last.x + 334 + 285 * last.largo);
}

TEST(LevelData, AtMostOneDropStandsAtAnyPosition) {
  std::vector<std::pair<double, double>> drops;
  for (const auto& fila : NivelHidratacion::filas())
    if (fila.pieza == Pieza::Gota) drops.emplace_back(fila.x, fila.y);
  // Sorting puts equal positions side by side, so one pass over neighbours finds any duplicate.
  // Both coordinates must match exactly; drops stacked at one x with different y are allowed.
  std::sort(drops.begin(), drops.end());
  EXPECT_EQ(std::adjacent_find(drops.begin(), drops.end()), drops.end());
}

// Shared helpers for tests that look at what the game has built. A kind that builds its pieces
// ahead of coming into view has to be added to the exception in picturedOnlyInView, or the
// scrolling test reports it as built early.
class LevelBuild : public RunnerTest {
 protected:
  // Grass and floating platforms are made of their pieces; every other kind takes its picture
  // only while in view.
  static bool picturedOnlyInView(const ElementoMC& e) {
    return !dynamic_cast<const ElementoPlataformaPastoMC*>(&e) && !dynamic_cast<const ElementoPlataformaFlotanteMC*>(&e);
  }
  // Keeps the order of the game's own list, so comparing with a literal vector checks the order as
  // well as the members.
  std::vector<double> dropXs() const {
    std::vector<double> xs;
    for (const auto& c : game->comidas()) xs.push_back(c->x());
    return xs;
  }
};

TEST_F(LevelBuild, AtTheStartTheFirstPlatformTheFiveNearDropsAndThePostsAreInView) {
  makeGame();
  EXPECT_EQ(dropXs(), (std::vector<double>{464, 597, 731, 886, 1053}));
  ASSERT_EQ(game->plataformas().size(), 1u);
  EXPECT_DOUBLE_EQ(game->plataformas()[0]->x(), -106);
  // Five drops, one platform and the posts, whose right edge at -185 + 190 = 5 is still inside the
  // view.
  EXPECT_EQ(game->currentElements().size(), 7u);  // with the posts at -185, 190 px wide
  EXPECT_EQ(game->waitingElements().size(), 86u - 7u);
  // The view takes in elements up to 1024 + 100 = 1124, so 1053 is the last drop inside and 1444
  // has to wait.
  EXPECT_DOUBLE_EQ(game->waitingElements().front()->x(), 1444);
  // Waiting elements are hidden and sorted by x; those in view are shown and built.
  EXPECT_TRUE(std::is_sorted(game->waitingElements().begin(), game->waitingElements().end(),
                             [](const auto& a, const auto& b) { return a->x() < b->x(); }));
  for (const auto& e : game->waitingElements()) EXPECT_FALSE(e->visible());
  for (const auto& e : game->currentElements()) EXPECT_TRUE(e->visible());
  for (const auto& e : game->currentElements()) EXPECT_GE(e->x() + e->width(), 0) << e->x();
  // Nothing waits to the left of the view at the start: an element there could only be passed
  // over.
  for (const auto& e : game->waitingElements()) EXPECT_GE(e->x() + e->width(), 0) << e->x();
}

TEST_F(LevelBuild, ANarrowerViewStartsWithFewerElements) {
  struct Case {
    double appWidth;
    std::vector<double> drops;
  };
  // A drop whose left edge is exactly at the visible width + 100 is in view.
  const Case cases[] = {{786, {464, 597, 731, 886}}, {785.99, {464, 597, 731}}, {631, {464, 597, 731}}, {400, {464}}};
  // The width is set before each new game because the first elements in view are chosen as the
  // game is made. At 786 the limit is 886 and the drop there is in; at 785.99 the limit is 885.99
  // and it is out.
  for (const auto& c : cases) {
    Globals::APP_WIDTH = c.appWidth;
    makeGame();
    EXPECT_EQ(dropXs(), c.drops) << "width " << c.appWidth;
  }
}

TEST_F(LevelBuild, TheStripsAreOnePeriodWiderThanTheViewAndOnlyMove) {
  Globals::APP_WIDTH = 1500;
  startGame();
  EXPECT_DOUBLE_EQ(game->montanas()->fillWidth(), 1500 + 933);
  EXPECT_DOUBLE_EQ(game->montanas()->fillHeight(), 182);
  EXPECT_DOUBLE_EQ(game->aguaBottom()->fillWidth(), 1500 + 364);
  EXPECT_DOUBLE_EQ(game->aguaBottom()->fillHeight(), 13);
  EXPECT_DOUBLE_EQ(game->aguaTop()->fillHeight(), 71);
  struct Case {
    double scroll, montanas, agua;
  };
  // Mountains move at 0.9 of the scroll and wrap every 933; water moves at full scroll and wraps
  // every 364. At 5000 the mountains have gone 4500, less 4 * 933 leaves 768, and the water 5000 -
  // 13 * 364 = 268.
  const Case cases[] = {{0, 0, 0}, {1000, -900, -272}, {1036.6666666666667, -0.0, -308.6666666666667}, {364, -327.6, 0},
                        {5000, -768, -268}};
  for (const auto& c : cases) {
    game->setEscenarioX(c.scroll);
    EXPECT_NEAR(game->montanas()->x(), c.montanas, 1e-6) << c.scroll;
    EXPECT_NEAR(game->aguaBottom()->x(), c.agua, 1e-9) << c.scroll;
    EXPECT_NEAR(game->aguaTop()->x(), c.agua, 1e-9) << c.scroll;
    // Staying above -933 and at most 0 is what keeps the view covered: a strip one period wider
    // than the view still reaches past its right edge at the furthest shift.
    EXPECT_LE(game->montanas()->x(), 0);
    EXPECT_GT(game->montanas()->x(), -933);
  }
  game->setEscenarioX(0);
  // Drawn once; scrolling only moves them.
  frames(60);
  EXPECT_EQ(game->montanas()->rasterisations(), 1u);
  EXPECT_EQ(game->aguaTop()->rasterisations(), 1u);
  EXPECT_EQ(game->aguaBottom()->rasterisations(), 1u);

  // A new shape: the strips are drawn again once, as wide as the new view needs.
  Globals::APP_WIDTH = 1800;
  // Changing the width alone does nothing to strips already drawn; this call refits them. The
  // count of 2 below shows that the frames after it add no further drawing.
  game->placeEdges();
  frames(10);
  EXPECT_DOUBLE_EQ(game->montanas()->fillWidth(), 1800 + 933);
  EXPECT_DOUBLE_EQ(game->aguaTop()->fillWidth(), 1800 + 364);
  EXPECT_DOUBLE_EQ(game->aguaTop()->fillHeight(), 71);
  EXPECT_EQ(game->montanas()->rasterisations(), 2u);
}

TEST_F(LevelBuild, WithoutMountainsNoStripIsMadeAndScrollingStillWorks) {
  // Has to be off before the game is started, since the strip is made with the game. The null
  // montanas() must then be tolerated on every scrolling frame.
  HidratacionData::SHOW_MONTANAS = false;
  startGame();
  EXPECT_FALSE(game->montanas());
  EXPECT_EQ(game->holder("montanasHolder_mc")->numChildren(), 0u);
  frames(20);
  EXPECT_DOUBLE_EQ(game->escenarioX(), 20 * 13);
}

TEST_F(LevelBuild, OnlyElementsInViewAreListedBuiltAndShownAsTheWorldScrolls) {
  startGame();
  HidratacionData::SHOW_MONTANAS = true;
  int updates = 0;
  double lastChecked = 0;
  for (int frame = 1; frame <= 85; ++frame) {
    frames(1);
    const double scroll = game->escenarioX();
    // Lists are checked only on frames where the scroll enters a new hundred: 91 on frame 7 is
    // skipped, 104 on frame 8 is checked. In between, an element may have crossed a limit while
    // still in its old list.
    if (std::floor(scroll / 100) == std::floor(lastChecked / 100)) continue;
    lastChecked = scroll;
    ++updates;
    for (const auto& e : game->currentElements()) {
      const double left = e->screenX();
      EXPECT_GE(left + e->width(), 0) << "scroll " << scroll;
      EXPECT_LE(left, 1024 + 100) << "scroll " << scroll;
      auto comida = std::dynamic_pointer_cast<ElementoComidaMC>(e);
      // Food already eaten stays in the list while in view but must remain hidden, so being listed
      // does not by itself mean being visible.
      EXPECT_EQ(e->visible(), !comida || comida->status != ElementoComidaMC::STATUS_COMIDO);
      EXPECT_GT(e->numChildren(), 0u) << "built at world x " << e->x();
    }
    for (const auto& e : game->waitingElements()) {
      if (picturedOnlyInView(*e)) {
        EXPECT_EQ(e->numChildren(), 0u) << "built early at world x " << e->x();
      }
    }
    // The element about to come in waits until its left edge is inside the margin.
    if (!game->waitingElements().empty()) {
      EXPECT_GT(game->waitingElements().front()->screenX(), 1124);
    }
  }
  // Guards against a loop that passes by checking nothing, for instance if the scroll stood still.
  EXPECT_GT(updates, 8);
  // The posts at -185 left the view long ago: out of the list, hidden and without their picture.
  auto posts = game->holder("elementosEstaticosTopHolder_mc")->getChildAt(0);
  // Asserts that child 0 really is the posts before judging it. An element that has left the view
  // stays a child of its holder; only its picture is dropped.
  ASSERT_DOUBLE_EQ(posts->x(), -185);
  EXPECT_EQ(std::count(game->currentElements().begin(), game->currentElements().end(), posts), 0);
  EXPECT_FALSE(posts->visible());
  EXPECT_EQ(std::static_pointer_cast<rt::Container>(posts)->numChildren(), 0u);
}

TEST_F(LevelBuild, EveryDropSharesTheOnePictureThroughAViewOfItsOwn) {
  makeGame();
  ASSERT_TRUE(HidratacionAssets::GOTA);
  std::vector<const rt::Bitmap*> views;
  for (const auto& c : game->comidas()) {
    ASSERT_EQ(c->numChildren(), 1u);
    auto view = std::dynamic_pointer_cast<rt::Bitmap>(c->getChildAt(0));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->picture(), HidratacionAssets::GOTA);
    EXPECT_FALSE(view->smoothing());
    views.push_back(view.get());
  }
  // Sorted addresses put a view shared by two drops side by side. Each drop needs its own view
  // because a display object has one place in the tree, while the picture behind it can be shared.
  std::sort(views.begin(), views.end());
  EXPECT_EQ(std::adjacent_find(views.begin(), views.end()), views.end());
  // Waiting drops have no picture yet.
  for (const auto& e : game->waitingElements()) {
    if (std::dynamic_pointer_cast<ElementoComidaGotaMC>(e)) {
      EXPECT_EQ(e->numChildren(), 0u);
    }
  }
}

// Holds a factory rather than an element, so that nothing is constructed until the loop runs,
// after makeGame. Stones, posts, cacti and the flower take their width from their picture, which
// must be there by then.
struct WidthCase {
  const char* what;
  std::function<ElementoPtr()> make;
  double width;
};

TEST_F(LevelBuild, LogicalWidthsOfEveryKind) {
  makeGame();
  const WidthCase cases[] = {
      {"grass, largo 0", [] { return std::make_shared<ElementoPlataformaPastoMC>(Params{{"largo", 0}}); }, 334},
      {"grass, no largo", [] { return std::make_shared<ElementoPlataformaPastoMC>(Params::object()); }, 334},
      {"grass, largo 4", [] { return std::make_shared<ElementoPlataformaPastoMC>(Params{{"largo", 4}}); }, 334 + 4 * 285},
      {"floating, largo 0", [] { return std::make_shared<ElementoPlataformaFlotanteMC>(Params{{"largo", 0}}); }, 282},
      {"floating, largo 6", [] { return std::make_shared<ElementoPlataformaFlotanteMC>(Params{{"largo", 6}}); },
       282 + 6 * 160},
      {"stone without a kind", [] { return std::make_shared<ElementoPlataformaPiedraMC>(Params::object()); }, 150},
      {"stone aguaSmall", [] { return std::make_shared<ElementoPlataformaPiedraMC>(Params{{"type", "aguaSmall"}}); }, 110},
      {"stone pastoBig", [] { return std::make_shared<ElementoPlataformaPiedraMC>(Params{{"type", "pastoBig"}}); }, 200},
      {"posts", [] { return std::make_shared<ElementoEstaticoMC>(Params{{"type", "postes"}}); }, 190},
      {"small cactus", [] { return std::make_shared<ElementoInteractivoMC>(Params{{"type", "cactusChico"}}); }, 73},
      {"big cactus", [] { return std::make_shared<ElementoInteractivoMC>(Params{{"type", "cactusGrande"}}); }, 142},
      {"flower", [] { return std::make_shared<ElementoInteractivoMC>(Params{{"type", "flor"}}); }, 190},
      {"drop", [] { return std::make_shared<ElementoComidaGotaMC>(); }, 32},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.make()->width(), c.width) << c.what;
}

// Grass of largo 2 is two 167 px ends around two 285 px middles: the last piece starts at 737 and
// ends at 904, the logical width. The floating platform's left end starts at -52, left of its
// origin, while its right end stops at 275 + 167 = 442, again the logical width 282 + 160.
TEST_F(LevelBuild, PlatformPiecesMeetEndToEndAndTheEndsMirror) {
  makeGame();
  ElementoPlataformaPastoMC pasto(Params{{"largo", 2}});
  ASSERT_EQ(pasto.numChildren(), 4u);
  auto piece = [&](const rt::Container& c, std::size_t i) { return std::dynamic_pointer_cast<rt::Bitmap>(c.getChildAt(i)); };
  EXPECT_DOUBLE_EQ(piece(pasto, 0)->x(), 0);
  EXPECT_DOUBLE_EQ(piece(pasto, 1)->x(), 167);
  EXPECT_DOUBLE_EQ(piece(pasto, 2)->x(), 167 + 285);
  EXPECT_DOUBLE_EQ(piece(pasto, 3)->x(), 334 + 570 - 167);
  EXPECT_TRUE(piece(pasto, 3)->mirrored());
  EXPECT_FALSE(piece(pasto, 0)->mirrored());

  ElementoPlataformaFlotanteMC flotante(Params{{"largo", 1}});
  ASSERT_EQ(flotante.numChildren(), 3u);
  EXPECT_DOUBLE_EQ(piece(flotante, 0)->x(), 115 - 167);
  EXPECT_TRUE(piece(flotante, 0)->mirrored());
  EXPECT_DOUBLE_EQ(piece(flotante, 1)->x(), 115);
  EXPECT_DOUBLE_EQ(piece(flotante, 2)->x(), 115 + 160);
  EXPECT_FALSE(piece(flotante, 2)->mirrored());
}

class MissingPictures : public RunnerTest {
 protected:
  // Replaces the usual setup instead of adding to it, because the named pictures have to be absent
  // before any game is made.
  void SetUp() override {
    SetUpWith({"postes.png", "piedra_4.png", "cactus_2.png", "gota.png", "piso_1.png", "montañas.png"});
  }
};

TEST_F(MissingPictures, LeaveTheirFieldsEmptyAndTheirElementsDrawNothing) {
  makeGame();
  EXPECT_FALSE(HidratacionAssets::POSTES);
  EXPECT_FALSE(HidratacionAssets::GOTA);
  EXPECT_TRUE(HidratacionAssets::PISO_2);
  // Widths measured from a picture fall to 0 without it, while those worked out from largo, and
  // the drop's fixed 32, stay as they are.
  EXPECT_DOUBLE_EQ(ElementoEstaticoMC(Params{{"type", "postes"}}).width(), 0);
  EXPECT_DOUBLE_EQ(ElementoPlataformaPiedraMC(Params::object()).width(), 0);
  EXPECT_DOUBLE_EQ(ElementoInteractivoMC(Params{{"type", "cactusChico"}}).width(), 0);
  EXPECT_DOUBLE_EQ(ElementoPlataformaPastoMC(Params{{"largo", 3}}).width(), 334 + 3 * 285);
  ElementoComidaGotaMC gota;
  gota.build();
  EXPECT_EQ(gota.numChildren(), 0u);
  EXPECT_DOUBLE_EQ(gota.width(), 32);
  // Its centre lies on its top edge.
  EXPECT_DOUBLE_EQ(gota.distancia(16, 0), 0);
  // Posts without a picture lie wholly left of the view from the start; they are passed over
  // and the rest of the level still comes into view.
  EXPECT_DOUBLE_EQ(game->waitingElements().front()->x(), -185);
  game->startGame();
  frames(40);
  // Forty frames scroll up to 520, which brings the drop at 1444 to 924 on screen, well inside the
  // 1124 limit.
  EXPECT_TRUE(std::any_of(game->comidas().begin(), game->comidas().end(), [](const auto& c) { return c->x() == 1444; }));
  EXPECT_TRUE(std::none_of(game->waitingElements().begin(), game->waitingElements().end(),
                           [](const auto& e) { return e->x() == -185; }));
}
}  // namespace
