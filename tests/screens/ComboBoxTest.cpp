// The combo box as the registration screen shows it: the real layout on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RegistroSteps.h"
#include "kit/components/combobox/ComboBoxEvent.h"

namespace {

using shelltest::App;

// The registration screen's department list, at a display of the given shape.
class ComboBoxFixture {
 protected:
  explicit ComboBoxFixture(std::pair<int, int> shape = {1024, 768}) : app(shape.first, shape.second) {}
  void reachList() {
    ASSERT_TRUE(registro::reach(app));
    box = registro::combo(app, "departamento_mc");
    ASSERT_TRUE(box);
    for (const char* type : {ComboBoxEvent::ON_MENU_OPENED, ComboBoxEvent::ON_MENU_CLOSED, ComboBoxEvent::ON_VALUE_SELECTED})
      box->on<ComboBoxEvent>(type, [this, type](ComboBoxEvent& e) {
        heard.push_back(std::string(type) + (e.value.is_null() ? "" : " " + e.value.dump() + " " + e.label));
        EXPECT_EQ(e.comboBox, box.get());
      });
  }
  OrvanComboMenu& menu() { return registro::menu(*box); }
  double scroll() { return menu().scrollPosition(); }
  rt::Point rowCentre(int value) { return registro::rowCentre(*box, value); }
  void settle() { registro::settleList(app, *box); }
  void open() {
    registro::openList(app, *box);
    ASSERT_TRUE(box->opened);
  }

  // Screen pixels per design unit.
  double scale() const { return Globals::APP_SCALE; }

  App app;
  std::shared_ptr<OrvanComboMC> box;
  std::vector<std::string> heard;
};

class ComboBox : public ComboBoxFixture, public ::testing::Test {
 protected:
  void SetUp() override { reachList(); }
};

// What the finger does is measured in design units: the same drag or tap on every display.
class ComboBoxOnShapes : public ComboBoxFixture, public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  ComboBoxOnShapes() : ComboBoxFixture(GetParam()) {}
  void SetUp() override { reachList(); }
};

TEST_F(ComboBox, TheWindowShowsAtMostFourRowsAndScrollsOverTheRest) {
  struct Case {
    int rows;
    double window, lowest;
  };
  // Rows are 60 high. The window takes up to four, so 19 rows give 240 and three give 180. The
  // lowest scroll position is minus the height of the rows that don't fit: 15 × 60 = 900 for 19
  // rows, 2 × 60 = 120 for six, and 0 when all of them fit.
  const Case cases[] = {{19, 240, -900}, {6, 240, -120}, {4, 240, 0}, {3, 180, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    // Empties the list, so that each case counts its own rows and none from the previous case.
    box->init();
    for (int i = 1; i <= c.rows; ++i) box->addItem(i, "Fila " + std::to_string(i));
    box->refresh();
    EXPECT_EQ(menu().rows().size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(menu().rows().back()->y(), (c.rows - 1) * OrvanComboMenu::altoFila);
    EXPECT_EQ(menu().windowHeight(), c.window);
    EXPECT_NEAR(menu().getChildByName("mask_mc")->getBounds(nullptr).height, c.window, 1);
    EXPECT_EQ(menu().movement()->minValue(), c.lowest);
    EXPECT_EQ(menu().movement()->maxValue(), 0);

    open();
    registro::dragList(app, rowCentre(1), -1500);  // as far up as it goes
    settle();
    // The drag of 1500 is longer than any of the ranges, so the list must stop at its limit; with
    // four rows or fewer it doesn't move at all.
    EXPECT_EQ(scroll(), c.lowest);
    box->closeSubMenu();
    app.h.tick();
  }
}

TEST_F(ComboBox, ATapOnTheBoxOpensTheListAndAnEmptyBoxStaysClosed) {
  open();
  EXPECT_TRUE(menu().visible());
  EXPECT_FALSE(box->getChildByName("area_mc")->visible()) << "the closed box takes no taps while open";
  EXPECT_TRUE(menu().rows().front()->useHandCursor());
  box->closeSubMenu();
  box->closeSubMenu();  // closed already: reported all the same
  EXPECT_FALSE(menu().visible());
  EXPECT_TRUE(box->getChildByName("area_mc")->visible());
  EXPECT_EQ(heard, (std::vector<std::string>{"onMenuOpened", "onMenuClosed", "onMenuClosed"}));

  heard.clear();
  // Without rows the tap neither opens the box nor reports an event.
  box->init();
  box->refresh();
  registro::openList(app, *box);
  EXPECT_FALSE(box->opened);
  EXPECT_TRUE(heard.empty());
}

TEST_P(ComboBoxOnShapes, TheRowsStayUnderTheFingerAndStopAtTheFirstAndLastRows) {
  open();
  const double rowY = rowCentre(3).y;
  registro::dragList(app, rowCentre(3), -100 * scale());
  settle();
  EXPECT_NEAR(scroll(), -100, 1e-6);
  EXPECT_NEAR(rowCentre(3).y, rowY - 100 * scale(), 1e-6) << "where the finger left it";
  registro::dragList(app, rowCentre(4), -3000);
  settle();
  EXPECT_EQ(scroll(), -900) << "the last row at the bottom of the window";
  registro::dragList(app, rowCentre(19), 3000);
  settle();
  EXPECT_EQ(scroll(), 0);
  EXPECT_EQ(registro::screen(app)->departamento(), 0u) << "a drag chooses nothing";
  EXPECT_TRUE(box->opened);
}

TEST_F(ComboBox, TheWheelMovesTheListARowANotch) {
  open();
  app.h.stage().pointerMove(rowCentre(2));
  app.h.stage().wheel(-3);
  settle();
  // Three notches of 60 give -180 and one back gives -120. Fifty more would go far past the top,
  // so the position is held at 0.
  EXPECT_EQ(scroll(), -180);
  app.h.stage().wheel(1);
  settle();
  EXPECT_EQ(scroll(), -120);
  app.h.stage().wheel(50);
  settle();
  EXPECT_EQ(scroll(), 0);
  app.h.stage().pointerMove({100, 600});  // over the screen, not the list
  app.h.stage().wheel(-3);
  settle();
  EXPECT_EQ(scroll(), 0);
}

// A tap chooses only when the finger's travel since the press stays under 30 units, however fast
// it moved: every move counts, and so does a release away from the last move.
TEST_P(ComboBoxOnShapes, ATapChoosesARowOnlyWithinThirtyUnitsOfTravel) {
  struct Case {
    const char* what;
    double fromY;                 // units from the row's centre (the row is 60 high)
    std::vector<rt::Point> path;  // moves, in units from the row's centre, one tick after each
    int ticksPerMove;
    rt::Point release;
    bool chooses;
  };
  const Case cases[] = {
      {"still", 0, {}, 0, {0, 0}, true},
      {"a slow wobble", 0, {{0, 4}, {0, 8}, {0, 12}}, 1, {0, 12}, true},
      {"sideways", 0, {{20, 0}}, 0, {20, 0}, true},
      {"29.5 down within the row", -26, {{0, 3.5}}, 1, {0, 3.5}, true},
      {"30.5 down within the row", -26, {{0, 4.5}}, 1, {0, 4.5}, false},
      {"20 down and back within a tick", 0, {{0, 20}, {0, 0}}, 0, {0, 0}, false},
      {"released 45 away with no move", -26, {}, 0, {0, 19}, false},
      {"onto the next row", 0, {{0, 45}}, 5, {0, 45}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    open();
    const rt::Point centre = rowCentre(2);
    const auto at = [&](rt::Point units) { return rt::Point{centre.x + units.x * scale(), centre.y + units.y * scale()}; };
    screentest::pressAt(app, at({0, c.fromY}));
    for (const rt::Point& p : c.path) {
      screentest::moveTo(app, at(p));
      app.h.tick(c.ticksPerMove);
    }
    screentest::releaseAt(app, at(c.release));
    // The screen, listening first, closes the list while the choice is being reported.
    const bool chosen = heard == std::vector<std::string>{"onMenuOpened", "onMenuClosed", "onValueSelected 2 Canelones"};
    EXPECT_EQ(chosen, c.chooses) << ::testing::PrintToString(heard);
    if (chosen) {
      EXPECT_EQ(registro::screen(app)->departamento(), 2u);
    } else {
      EXPECT_TRUE(box->opened);
      box->closeSubMenu();
    }
    settle();
    box->closeSubMenu();
    // Back to the top for the next case.
    open();
    registro::dragList(app, rowCentre(1), 600);
    settle();
    box->closeSubMenu();
    app.h.tick();
  }
}

TEST_F(ComboBox, APressOutsideTheWindowClosesItWithoutAChoice) {
  open();
  const rt::Rect window = menu().getChildByName("mask_mc")->getBounds(nullptr);
  screentest::pressAt(app, {window.x + 1, window.y + 1});  // on a rounded corner, still inside the rectangle
  screentest::releaseAt(app, {window.x + 1, window.y + 1});
  EXPECT_TRUE(box->opened);
  screentest::pressAt(app, {window.x - 10, window.y + 50});
  // Checked before the release: the press alone closes the list.
  EXPECT_FALSE(box->opened);
  screentest::releaseAt(app, {window.x - 10, window.y + 50});
  EXPECT_EQ(heard, (std::vector<std::string>{"onMenuOpened", "onMenuClosed"}));
  EXPECT_EQ(registro::screen(app)->departamento(), 0u);
}

TEST_F(ComboBox, TheChosenRowIsMarkedAndTheListReopensWhereItWasLeft) {
  // A row counts as marked when its selected_mc is fully opaque. All marked rows are returned, so
  // a stale second mark would show up in the comparison.
  const auto marked = [this] {
    std::vector<int> values;
    for (const auto& row : menu().rows())
      if (row->getChildByName("selected_mc")->alpha() == 1) values.push_back(row->value.get<int>());
    return values;
  };
  EXPECT_TRUE(marked().empty());
  open();
  // The fifth row starts at 240, just below the 240-high window. Scrolling by 120 brings it to
  // 120, where the tap can reach it.
  registro::dragList(app, rowCentre(2), -120);
  settle();
  screentest::tapOn(app, *menu().rows().at(4));
  EXPECT_EQ(registro::screen(app)->departamento(), 5u);
  EXPECT_EQ(box->getChildByName("label_txt") ? std::static_pointer_cast<rt::TextField>(box->getChildByName("label_txt"))->text() : "", "Durazno");
  EXPECT_EQ(marked(), (std::vector<int>{5}));
  box->selectValue("7");  // the same number written as text
  EXPECT_EQ(marked(), (std::vector<int>{7}));
  // No row has the value 0, so selecting it clears the mark.
  box->selectValue(0);
  EXPECT_TRUE(marked().empty());

  open();
  // Two selections by code came in between, and neither of them moved the list.
  EXPECT_EQ(scroll(), -120) << "where it was closed";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ComboBoxOnShapes, ::testing::Values(std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2340, 1080}),
                         [](const auto& testInfo) { return std::to_string(testInfo.param.first) + "x" + std::to_string(testInfo.param.second); });

}  // namespace
