// The registration screen on the manual clock: validation, accepting into the save file and to a
// stand-in server, leaving without registering, the lifted list and typing into the fields.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "../data/StandInServer.h"
#include "RegistroSteps.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "runtime/Storage.h"
#include "sections/SectionMundoMC.h"

namespace {

using shelltest::App;

using screentest::saveFileBytes;

// Parsed in order, so a dump() of part of it shows the keys as the file holds them. With no save
// file the bytes are "unread", which is not JSON, and the parse throws.
nlohmann::ordered_json saveFile() { return nlohmann::ordered_json::parse(saveFileBytes()); }

// Puts every test on the registration screen of an App of its own. The helpers look the controls
// up again at each call instead of keeping them, so they follow whatever screen is current.
class Registro : public ::testing::Test {
 protected:
  // A failed walk is a fatal failure here, and gtest then skips the test's body, so the helpers
  // don't run without their screen.
  void SetUp() override { ASSERT_TRUE(registro::reach(app)); }

  std::shared_ptr<TextInputMC> nombre() { return registro::field(app, "nombre_mc"); }
  std::shared_ptr<TextInputMC> escuela() { return registro::field(app, "escuela_mc"); }
  std::shared_ptr<ErrorMC> notice() { return registro::screen(app)->child<ErrorMC>("error_mc"); }
  void press(const char* button) { screentest::tapOn(app, *registro::button(app, button)); }
  // Takes the focus out of the text fields. The tap does what a child would do; clearing the focus
  // afterwards makes the result certain whatever the tap landed on.
  void leaveFields() {
    screentest::tapOn(app, *registro::screen(app)->getChildByName("topHolder_mc"));  // nowhere in particular
    app.h.stage().setFocus(nullptr);
  }
  // Chooses by value, counted from 1: value 3 taps the row at index 2. The list has to be opened
  // first, as the rows are tapped where they are drawn.
  void choose(const char* comboName, int value) {
    auto box = registro::combo(app, comboName);
    ASSERT_TRUE(box);
    registro::openList(app, *box);
    // Values 1 to 4 are in view as soon as the list opens. For 16 the list is dragged up by 12 row
    // heights, which brings row 16 to the fourth place; the tap waits until the list has settled
    // there.
    if (value > 4) {  // brought into the window's last place
      registro::dragList(app, registro::rowCentre(*box, 1), -(value - 4) * OrvanComboMenu::altoFila, 20);
      registro::settleList(app, *box);
    }
    screentest::tapOn(app, *registro::menu(*box).rows().at(static_cast<std::size_t>(value - 1)));
    app.h.tick();
  }
  // Fills the four fields with a valid registration. The spaces around the name are there to be
  // trimmed: the accepting test expects it stored without them. Department 16 needs the list
  // scrolled and year 4 doesn't, so both ways of choosing are used.
  void fillAll() {
    registro::typeInto(app, *nombre(), "  María José Núñez ");
    registro::typeInto(app, *escuela(), "Escuela N.º 5 Güemes");
    leaveFields();
    choose("departamento_mc", 16);
    choose("ano_mc", 4);
  }

  App app;
};

// A form with one thing missing shows the notice and stores nothing, whichever it is; spaces and
// the prompt count as nothing. The notice takes no tap until it has come to rest.
TEST_F(Registro, EveryMissingFieldShowsTheNoticeAndStoresNothing) {
  const std::string before = saveFileBytes();
  struct Form {
    const char* what;
    std::optional<std::string> name, school;  // none: left showing its prompt
    int departamento, ano;
  };
  const Form forms[] = {
      {"no name", std::nullopt, "Escuela 5", 3, 2},
      {"a name of spaces", "    ", "Escuela 5", 3, 2},
      {"no school", "Ana", std::nullopt, 3, 2},
      {"a school of spaces", "Ana", "  ", 3, 2},
      {"no department", "Ana", "Escuela 5", 0, 2},
      {"no year", "Ana", "Escuela 5", 3, 0},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.what);
    Globals::openSection("registro");  // a fresh form
    ASSERT_TRUE(app.reach<SectionRegistroMC>());
    if (form.name) registro::typeInto(app, *nombre(), *form.name);
    if (form.school) registro::typeInto(app, *escuela(), *form.school);
    leaveFields();
    if (form.departamento) choose("departamento_mc", form.departamento);
    if (form.ano) choose("ano_mc", form.ano);
    press("btnAceptar_mc");
    app.h.tick(2);
    screentest::tapOn(app, *notice());
    EXPECT_TRUE(notice()->visible()) << "a tap while it opens";
    app.h.tick(10);
    EXPECT_TRUE(notice()->visible());
    EXPECT_FALSE(notice()->isPlaying()) << "rests on its last frame";
    EXPECT_EQ(saveFileBytes(), before);
    EXPECT_NE(registro::screen(app), nullptr);
    screentest::tapOn(app, *notice());  // a tap on the notice at rest puts it away
    EXPECT_FALSE(notice()->visible());
  }
}

// While the form flies in, its fields take no typing: the prompt must not end up in the name.
TEST(RegistroOpening, ATapOnAFieldBeforeTheFormHasOpenedTakesNoTyping) {
  App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  Globals::openSection("registro");
  // The screen being brought in, until it reports itself opened.
  const auto incoming = [&] { return std::dynamic_pointer_cast<SectionRegistroMC>(app.main->navigator->nextSection); };
  ASSERT_TRUE(app.tickUntil([&] { return incoming() && incoming()->currentFrame() >= 30; }));
  auto form = incoming();
  ASSERT_LT(form->currentFrame(), SectionRegistroMC::INSIDE_FRAME);
  auto name = form->child<TextInputMC>("nombre_mc");
  const rt::DisplayObject* hit = app.h.stage().objectUnder(screentest::centreOf(*name->field()));
  while (hit && hit != name.get()) hit = hit->parent();
  ASSERT_EQ(hit, name.get()) << "the press lands on the field";
  registro::typeInto(app, *name, "Ana");
  EXPECT_EQ(name->field()->text(), SectionRegistroMC::PROMPT_NOMBRE);
  EXPECT_EQ(name->text(), "");

  ASSERT_TRUE(app.reach<SectionRegistroMC>());
  registro::typeInto(app, *name, "Ana");
  EXPECT_EQ(name->field()->text(), "Ana");
}

TEST_F(Registro, AcceptingStoresTheFourFieldsAndSendsThemToTheServer) {
  standin::Server server;
  server.reply("error=0&usuario_id=321");
  // Set before the press, since accepting is what sends the request.
  PHPGateway::EXECUTE_FILE = server.url();
  fillAll();
  press("btnAceptar_mc");
  // Read with no tick after the press: the four fields are written at once, without waiting for
  // the server, so there is no id yet. Comparing the dump fixes the order of the keys too, and
  // that the numbers are stored as strings.
  EXPECT_EQ(saveFile()["user"].dump(),
            R"({"nombre":"María José Núñez","escuela":"Escuela N.º 5 Güemes","departamento":"16","ano":"4"})");
  EXPECT_FALSE(notice()->visible());
  ASSERT_TRUE(app.reach<SectionMundoMC>());
  ASSERT_TRUE(app.tickUntil([&] { return AppData::currentDataUsuario()->id == "321"; }, 300, 10));

  ASSERT_EQ(server.count(), 1u);
  const auto request = server.seen().front();
  // A map keeps one entry for each key, so a variable sent twice would make it smaller than the
  // request's list.
  std::map<std::string, std::string> form(request.params.begin(), request.params.end());
  EXPECT_EQ(form.size(), request.params.size()) << "each variable once";
  // Only its presence is checked. It is then taken out, so that the rest can be compared as a
  // whole, which also rules out extra variables.
  const std::string code = form["php_rnd_code"];
  EXPECT_FALSE(code.empty());
  form.erase("php_rnd_code");
  EXPECT_EQ(form, (std::map<std::string, std::string>{{"php_class", "usuarios"},
                                                     {"php_function", "save"},
                                                     {"nombre", "María José Núñez"},
                                                     {"escuela", "Escuela N.º 5 Güemes"},
                                                     {"departamento", "16"},
                                                     {"ano", "4"}}));
  EXPECT_EQ(saveFile()["user"]["id"], "321");
}

TEST_F(Registro, MasTardeGoesToTheWorldMapAndLeavesTheSaveFileUntouched) {
  const std::string before = saveFileBytes();
  registro::typeInto(app, *nombre(), "Ana");
  leaveFields();
  choose("departamento_mc", 2);
  press("btnAceptar_mc");  // the year is missing
  app.h.tick(12);
  ASSERT_TRUE(notice()->visible());
  // Holding the old screen keeps it alive, so the later comparison can't be fooled by a new screen
  // at the same address.
  auto leaving = app.section();
  press("btnMasTarde_mc");
  EXPECT_FALSE(notice()->visible()) << "leaving the screen hides the notice";
  // No tick has run since the press, so this types into the screen that is being left.
  registro::typeInto(app, *nombre(), "x");
  EXPECT_EQ(nombre()->text(), "Ana") << "a screen on its way out takes no typing";
  ASSERT_TRUE(app.reach<SectionMundoMC>());
  EXPECT_NE(app.section(), leaving);
  EXPECT_EQ(saveFileBytes(), before);
  EXPECT_TRUE(AppData::currentDataUsuario()->nombre.empty());
}

// An open list covers the fields below it: its box sits on the top holder, on the same spot,
// until the list closes by a choice or by a press outside.
TEST_F(Registro, AnOpenListIsLiftedAboveTheOtherFieldsAndPutBack) {
  auto& form = *registro::screen(app);
  const auto indexOf = [&](const char* name) { return form.getChildIndex(form.getChildByName(name).get()); };
  for (const char* name : {"nombre_mc", "escuela_mc", "anoHolder_mc", "departamentoHolder_mc", "btnAceptar_mc",
                           "btnMasTarde_mc", "error_mc"})
    EXPECT_LT(indexOf(name), indexOf("topHolder_mc")) << name;

  for (const char* comboName : {"departamento_mc", "ano_mc"}) {
    SCOPED_TRACE(comboName);
    auto box = registro::combo(app, comboName);
    ASSERT_TRUE(box);
    // Taken before the list opens, because opening moves the box to another parent.
    const auto holder = box->parent();
    const rt::Point resting = box->localToGlobal({0, 0});
    // The second round closes the list without choosing, so the checks after the loop also show
    // that the 2 chosen in the first round survives a press outside.
    for (bool byChoice : {true, false}) {
      registro::openList(app, *box);
      EXPECT_EQ(registro::liftedCombo(app, comboName), box);
      EXPECT_NEAR(box->localToGlobal({0, 0}).x, resting.x, 1e-9);
      EXPECT_NEAR(box->localToGlobal({0, 0}).y, resting.y, 1e-9);
      if (byChoice) {
        screentest::tapOn(app, *registro::menu(*box).rows().at(1));
      } else {
        screentest::pressAt(app, {20, 700});
        screentest::releaseAt(app, {20, 700});
      }
      app.h.tick();
      EXPECT_FALSE(box->opened);
      EXPECT_EQ(box->parent(), holder);
      // Its place inside its own holder, which is (0, 0) at rest. An offset kept from the top
      // holder would show up here.
      EXPECT_EQ(box->x(), 0);
      EXPECT_EQ(box->y(), 0);
    }
  }
  EXPECT_EQ(form.departamento(), 2u);
  EXPECT_EQ(form.ano(), 2u);
}

// Typed text (keyboard or on-screen keyboard, both arrive as text input) keeps accents, ñ, ü and
// capitals; the layout's limit cuts what is pasted; characters the field refuses are dropped.
TEST_F(Registro, TheFieldsTakeSpanishTextWithinTheirLimits) {
  auto name = nombre();
  auto school = escuela();
  // The prompt is only in the inner field; the component's own text() reads as empty while it
  // shows.
  EXPECT_EQ(name->field()->text(), SectionRegistroMC::PROMPT_NOMBRE);
  EXPECT_EQ(name->text(), "");
  EXPECT_EQ(name->currentFrame(), TextInputMC::RESTING_FRAME);

  screentest::tapOn(app, *name->field());
  EXPECT_EQ(name->field()->text(), "") << "the prompt goes when the child taps in";
  EXPECT_EQ(name->currentFrame(), TextInputMC::FOCUSED_FRAME);
  leaveFields();
  EXPECT_EQ(name->field()->text(), SectionRegistroMC::PROMPT_NOMBRE) << "and comes back on an empty field";
  EXPECT_EQ(name->currentFrame(), TextInputMC::RESTING_FRAME);

  registro::typeInto(app, *name, "  ");
  leaveFields();
  EXPECT_EQ(name->field()->text(), "  ") << "spaces stay in sight";
  EXPECT_EQ(name->text(), "");

  struct Case {
    std::shared_ptr<TextInputMC> input;
    std::string typed, reads;
  };
  // Read from the layout, so the long cases follow it. They use plain letters because one byte is
  // then one character: a name of limit + 15 letters must come back as exactly the limit.
  const std::size_t nameLimit = name->field()->maxChars();
  const std::size_t schoolLimit = school->field()->maxChars();
  ASSERT_GT(nameLimit, 20u);
  ASSERT_GT(schoolLimit, nameLimit);
  // The name drops digits and "!", so "José2 Luis!" reads "José Luis", while the school keeps its
  // digits, comma and "º".
  const Case cases[] = {
      {name, "Ñandú GÜEMES Pérez-O'Neil", "Ñandú GÜEMES Pérez-O'Neil"},
      {name, "José2 Luis!", "José Luis"},
      {name, std::string(nameLimit + 15, 'a'), std::string(nameLimit, 'a')},
      {school, "Escuela N.º 123, Rivera", "Escuela N.º 123, Rivera"},
      {school, std::string(schoolLimit * 2, 'u'), std::string(schoolLimit, 'u')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    c.input->setText("");
    registro::typeInto(app, *c.input, c.typed);  // one piece, as a paste arrives
    EXPECT_EQ(c.input->text(), c.reads);
  }
  leaveFields();
}

// The box around the line of text takes the finger too: a press on its padding, where no text
// is drawn, starts typing in that field. Pressing the focused field again keeps the focus where
// it is and brings back the on-screen keyboard the child may have put away.
TEST_F(Registro, APressAnywhereOnTheBoxStartsTypingAndAgainBringsTheKeyboardBack) {
  auto name = nombre();
  std::vector<std::string> focusChanges;
  for (const char* type : {rt::EditableText::FOCUS_IN, rt::EditableText::FOCUS_OUT})
    name->field()->addEventListener(type, [&](rt::Event& e) { focusChanges.push_back(e.type()); });
  const rt::Rect box = name->getBounds(nullptr);
  const rt::Rect line = name->field()->getBounds(nullptr);
  const rt::Point padding{box.x + 6, box.y + box.height - 6};
  ASSERT_FALSE(line.contains(padding));
  const auto tapAt = [&](rt::Point p) {
    screentest::pressAt(app, p);
    screentest::releaseAt(app, p);
  };
  tapAt(padding);
  EXPECT_EQ(app.h.stage().focus(), name->field().get());
  EXPECT_EQ(name->currentFrame(), TextInputMC::FOCUSED_FRAME);
  app.h.type("Ana");
  EXPECT_EQ(name->text(), "Ana");

  for (const rt::Point again : {padding, screentest::centreOf(*name->field())}) {
    SDL_StopTextInput();  // the child put the keyboard away
    tapAt(again);
    EXPECT_TRUE(SDL_IsTextInputActive()) << again.x << ", " << again.y;
    EXPECT_EQ(app.h.stage().focus(), name->field().get());
  }
  EXPECT_EQ(focusChanges, std::vector<std::string>{rt::EditableText::FOCUS_IN}) << "the focus never left";
  app.h.type("lía");
  EXPECT_EQ(name->text(), "Analía");

  leaveFields();
  name->disable();
  tapAt(padding);
  EXPECT_NE(app.h.stage().focus(), name->field().get()) << "a disabled field takes no typing";
}

}  // namespace
