// The trivia screen, asked for by name as the game screens will, on the manual clock through the
// real application.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "data/AppData.h"
#include "runtime/FontRegistry.h"
#include "runtime/Random.h"
#include "runtime/Storage.h"
#include "runtime/TextField.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"
#include "sections/SectionTriviaMC.h"
#include "sections/trivia/TriviaOpcionMC.h"

namespace {

using screentest::tapOn;
using shelltest::App;

class Trivia : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screentest::reachMundo(app)); }

  SectionTriviaMC* open(const Params& params = Params::object()) {
    Globals::openSection("trivia", params);
    if (!app.reach<SectionTriviaMC>()) return nullptr;
    return app.sectionAs<SectionTriviaMC>();
  }
  // The first answer in screen order that is (or is not) the right one and can still be chosen.
  static std::shared_ptr<TriviaOpcionMC> answer(SectionTriviaMC& trivia, bool right) {
    for (int i = 1; i <= SectionTriviaMC::OPCIONES; ++i) {
      auto o = trivia.opcion(i);
      if (!o->tachada() && (o->opcionIndex == 0) == right) return o;
    }
    return nullptr;
  }
  static std::shared_ptr<rt::MovieClip> part(const TriviaOpcionMC& o, const char* name) { return o.child<rt::MovieClip>(name); }

  App app;
};

using screentest::saveFileBytes;
std::filesystem::file_time_type saveFileTime() {
  return std::filesystem::last_write_time(rt::Storage::privateFolder("", "").pathOf(AppData::fileName));
}

// Each answer shows its option's text and its own number; the right one is the question's first.
void expectShowsQuestion(SectionTriviaMC& trivia) {
  const auto& q = trivia.dataTrivia();
  EXPECT_FALSE(q.pregunta.empty());
  EXPECT_EQ(trivia.find<rt::TextField>("content_mc/pregunta_txt")->text(), q.pregunta);
  std::set<unsigned> indices;
  for (int i = 1; i <= SectionTriviaMC::OPCIONES; ++i) {
    auto o = trivia.opcion(i);
    ASSERT_TRUE(o);
    ASSERT_LT(o->opcionIndex, 3u);
    indices.insert(o->opcionIndex);
    EXPECT_EQ(o->textField()->text(), q.opciones[o->opcionIndex]);
    EXPECT_EQ(o->child<rt::MovieClip>("numero_mc")->currentFrame(), i);
  }
  EXPECT_EQ(indices.size(), 3u);
}

TEST_F(Trivia, WithoutParametersAsksAFeedingQuestionAndGoesBackToTheFeedingTopic) {
  auto* trivia = open();
  ASSERT_TRUE(trivia);
  EXPECT_EQ(trivia->game(), "sapo");
  EXPECT_EQ(trivia->prevSec(), "macro1");
  expectShowsQuestion(*trivia);
  auto header = app.main->header;
  for (const char* shown : {"btnVolver_mc", "btnMusica_mc", "btnSonido_mc"}) EXPECT_TRUE(header->button(shown)->visible()) << shown;
  for (const char* hidden : {"btnConfig_mc", "btnPause_mc", "btnAcercade_mc"}) EXPECT_FALSE(header->button(hidden)->visible()) << hidden;

  tapOn(app, *screentest::headerButton(app, "btnVolver_mc"));
  EXPECT_TRUE(app.reach<SectionMacro1MC>());
}

// Questions come from the named game's bank: every hydration question's right answer is among
// what the hydration bank holds, never the feeding one's.
TEST_F(Trivia, AsksFromTheNamedGamesBank) {
  rt::Random::seed(3);
  std::set<std::string> hidratacion;
  for (int i = 0; i < 300; ++i) hidratacion.insert(AppData::getDataTrivia(AppData::GAME_HIDRATACION)->pregunta);
  auto* trivia = open({{"game", "hidratacion"}, {"prevSec", "macro2"}});
  ASSERT_TRUE(trivia);
  EXPECT_EQ(trivia->prevSec(), "macro2");
  EXPECT_EQ(hidratacion.count(trivia->dataTrivia().pregunta), 1u);
  expectShowsQuestion(*trivia);
}

// Over many questions the right answer lands on each position about a third of the time and
// every order of the three comes up.
TEST_F(Trivia, AnswerOrderIsUniformlyRandom) {
  auto* trivia = open();
  ASSERT_TRUE(trivia);
  rt::Random::seed(42);
  const DataTrivia q("¿Cuál?", "A", "B", "C");
  constexpr int kDraws = 6000;
  std::array<int, 3> rightAt{};
  std::map<std::string, int> orders;
  for (int n = 0; n < kDraws; ++n) {
    trivia->setQuestion(q);
    std::string order;
    for (int i = 1; i <= 3; ++i) {
      order += trivia->opcion(i)->textField()->text();
      if (trivia->opcion(i)->opcionIndex == 0) ++rightAt[static_cast<std::size_t>(i - 1)];
    }
    ++orders[order];
  }
  for (int count : rightAt) EXPECT_NEAR(count, kDraws / 3, kDraws / 30);
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, kDraws / 6, kDraws / 30) << order;
}

// Help crosses out exactly one wrong answer, sized to its text, once per screen; it stays out of
// reach; the right answer is never crossed out.
TEST_F(Trivia, HelpCrossesOutOneWrongAnswerOnceWithAStrikeSizedToItsText) {
  SectionTriviaMC* trivia = nullptr;
  const std::vector<DataTrivia> questions = {
      {"Corta:", "Agua", "Sí", "Una fruta"},
      {"Larga:", "Agua", "Lavarte las manos con agua y jabón", "Un nutriente que el cuerpo necesita siempre y mucho"},
  };
  for (const auto& q : questions) {
    ASSERT_TRUE(trivia = open());
    trivia->setQuestion(q);
    EXPECT_FALSE(trivia->usoAyuda());
    tapOn(app, *trivia->btnAyuda());
    EXPECT_TRUE(trivia->usoAyuda());
    std::vector<std::shared_ptr<TriviaOpcionMC>> crossed;
    for (int i = 1; i <= 3; ++i)
      if (trivia->opcion(i)->tachada()) crossed.push_back(trivia->opcion(i));
    ASSERT_EQ(crossed.size(), 1u) << q.pregunta;
    const auto& o = crossed.front();
    EXPECT_NE(o->opcionIndex, 0u);
    // The first wrong answer in screen order.
    for (int i = 1; trivia->opcion(i) != o; ++i) EXPECT_EQ(trivia->opcion(i)->opcionIndex, 0u);
    auto strike = part(*o, "tachado_mc");
    EXPECT_TRUE(strike->visible());
    const double width = o->textField()->textWidth() * o->textField()->scaleX();
    const int expected = 1 + static_cast<int>(100 * std::min(1.0, width / TriviaOpcionMC::TACHADO_WIDTH));
    EXPECT_EQ(strike->currentFrame(), expected) << o->textField()->text();
    // The line drawn covers the text it crosses, and no more than the full width.
    const double drawn = strike->getBounds(o.get()).width;
    EXPECT_NEAR(drawn, std::min(width, TriviaOpcionMC::TACHADO_WIDTH), 8) << o->textField()->text();

    // A second press does nothing, and the crossed-out answer cannot be chosen.
    tapOn(app, *trivia->btnAyuda());
    int stillCrossed = 0;
    for (int i = 1; i <= 3; ++i) stillCrossed += trivia->opcion(i)->tachada();
    EXPECT_EQ(stillCrossed, 1);
    tapOn(app, *o);
    app.h.tick(5);
    EXPECT_FALSE(Globals::onProgress());
    EXPECT_FALSE(part(*o, "correcto_mc")->visible());
    EXPECT_FALSE(part(*o, "incorrecto_mc")->visible());
    EXPECT_TRUE(part(*o, "numero_mc")->visible());
  }
}

// A wrong answer shows its mark, refuses every other input while it shows, and 2 seconds after
// the mark has stopped brings a new question on a new screen, with help offered again.
TEST_F(Trivia, WrongAnswerShowsItsMarkThenANewQuestionOnANewScreen) {
  auto* trivia = open({{"game", "hidratacion"}, {"prevSec", "macro2"}});
  ASSERT_TRUE(trivia);
  tapOn(app, *trivia->btnAyuda());
  auto wrong = answer(*trivia, false);
  auto right = answer(*trivia, true);
  ASSERT_TRUE(wrong && right);
  double markStoppedMs = -1;
  wrong->once(TriviaOpcionMC::ON_RESULTADO_COMPLETO, [&](rt::Event&) { markStoppedMs = app.h.clock().nowMs(); });
  int navigations = 0;
  const auto navigationListener =
      Globals::getInstance().addEventListener("onOpenSection", [&](rt::Event&) { ++navigations; });

  tapOn(app, *wrong);
  EXPECT_TRUE(Globals::onProgress());
  EXPECT_FALSE(trivia->correcta());
  auto mark = part(*wrong, "incorrecto_mc");
  EXPECT_TRUE(mark->visible());
  EXPECT_FALSE(part(*wrong, "correcto_mc")->visible());
  EXPECT_FALSE(part(*wrong, "numero_mc")->visible());

  // Nothing else reacts while the result shows.
  tapOn(app, *right);
  tapOn(app, *trivia->btnAyuda());
  tapOn(app, *screentest::headerButton(app, "btnVolver_mc"));
  ASSERT_TRUE(app.tickUntil([&] { return markStoppedMs >= 0; }, 60));
  EXPECT_EQ(mark->currentFrame(), TriviaOpcionMC::RESULTADO_FRAME);
  EXPECT_FALSE(mark->isPlaying());
  EXPECT_FALSE(part(*right, "correcto_mc")->visible()) << "the right answer is not revealed";
  EXPECT_TRUE(part(*right, "numero_mc")->visible());
  EXPECT_EQ(navigations, 0);

  ASSERT_TRUE(app.tickUntil([&] { return navigations > 0; }, 120));
  EXPECT_GE(app.h.clock().nowMs() - markStoppedMs, SectionTriviaMC::PAUSA_RESULTADO_MS - 1e-6);
  EXPECT_LT(app.h.clock().nowMs() - markStoppedMs, SectionTriviaMC::PAUSA_RESULTADO_MS + app.h.loop().tickMs());
  EXPECT_TRUE(app.main->navigator->transition) << "through the hub, with its curtain";
  ASSERT_TRUE(app.tickUntil([&] { return app.sectionAs<SectionTriviaMC>() && app.section() != trivia && !Globals::onProgress(); }));
  auto* next = app.sectionAs<SectionTriviaMC>();
  EXPECT_EQ(next->game(), "hidratacion");
  EXPECT_EQ(next->prevSec(), "macro2");
  EXPECT_FALSE(next->usoAyuda());
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(next->opcion(i)->tachada());
  expectShowsQuestion(*next);
  tapOn(app, *next->btnAyuda());
  EXPECT_TRUE(next->usoAyuda()) << "help is offered again";
  Globals::getInstance().removeEventListener(navigationListener);
}

// The right answer goes back to the topic screen after its mark and the pause; answering, wrong
// or right, writes nothing to the save file.
TEST_F(Trivia, RightAnswerReturnsToTheTopicScreenAndNothingIsSaved) {
  const std::string before = saveFileBytes();
  const auto writtenAt = saveFileTime();
  auto* trivia = open();
  ASSERT_TRUE(trivia);
  tapOn(app, *answer(*trivia, false));
  ASSERT_TRUE(app.tickUntil([&] { return app.section() != trivia && app.sectionAs<SectionTriviaMC>() && !Globals::onProgress(); }));
  trivia = app.sectionAs<SectionTriviaMC>();

  auto right = answer(*trivia, true);
  tapOn(app, *right);
  EXPECT_TRUE(trivia->correcta());
  EXPECT_TRUE(part(*right, "correcto_mc")->visible());
  app.h.advanceTime(SectionTriviaMC::PAUSA_RESULTADO_MS);
  EXPECT_TRUE(app.section() == trivia) << "still showing the mark and the pause";
  EXPECT_TRUE(app.reach<SectionMacro1MC>());
  EXPECT_EQ(saveFileBytes(), before);
  EXPECT_EQ(saveFileTime(), writtenAt);
  EXPECT_EQ(Globals::busyCount(), 0);
}

// A game with no bank asks the feeding game's questions rather than an empty one.
TEST_F(Trivia, AnUnknownGameAsksTheDefaultGamesQuestions) {
  auto* trivia = open({{"game", "ajedrez"}, {"prevSec", "mundo"}});
  ASSERT_TRUE(trivia);
  EXPECT_EQ(trivia->game(), "sapo");
  expectShowsQuestion(*trivia);
}

bool overlap(const rt::Rect& a, const rt::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// At each shape the question, the answers (each at least 100 design units high) and the help button
// are on the screen, clear of each other and of the header's buttons.
TEST(TriviaShapes, EverythingTheChildNeedsIsOnTheScreenAndClearOfTheHeader) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}}) {
    App app(shape.width, shape.height);
    ASSERT_TRUE(screentest::reachMundo(app));
    Globals::openSection("trivia");
    ASSERT_TRUE(app.reach<SectionTriviaMC>());
    auto* trivia = app.sectionAs<SectionTriviaMC>();
    const std::string at = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    // Longer than any question of the banks: three lines.
    trivia->setQuestion({"Para que tus músculos y tus huesos funcionen bien todos los días, ¿qué tenés que tomar siempre?", "A", "B", "C"});
    // The question's lines, not the rest of its box.
    auto pregunta = trivia->find<rt::TextField>("content_mc/pregunta_txt");
    rt::Rect lines = pregunta->getBounds(nullptr);
    lines.height *= pregunta->textHeight() / pregunta->boxHeight();
    EXPECT_EQ(pregunta->numLines(), 3u) << at;
    std::vector<std::pair<std::string, rt::Rect>> parts = {
        {"pregunta", lines},
        {"ayuda", trivia->btnAyuda()->getBounds(nullptr)}};
    for (int i = 1; i <= 3; ++i) {
      auto o = trivia->opcion(i);
      EXPECT_GE(o->getBounds(trivia).height, 100) << at;
      parts.emplace_back("opcion" + std::to_string(i), o->getBounds(nullptr));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto& [name, r] = parts[i];
      EXPECT_GE(r.y, 0) << name << " " << at;
      EXPECT_LE(r.y + r.height, shape.height) << name << " " << at;
      EXPECT_GE(r.x, 0) << name << " " << at;
      EXPECT_LE(r.x + r.width, shape.width) << name << " " << at;
      for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(overlap(r, parts[j].second)) << name << " " << parts[j].first << " " << at;
      for (const char* button : {"btnVolver_mc", "btnMusica_mc", "btnSonido_mc"}) {
        EXPECT_FALSE(overlap(r, screentest::headerButton(app, button)->getBounds(nullptr))) << name << " " << button << " " << at;
      }
    }
  }
}

// The font engine draws a field at the whole pixel size nearest its size on screen, with its own
// hinting, so a line can come out a little wider than it measures in design units. Every answer of
// both banks, drawn so at any display scale from a small phone's (640 x 360: 0.6) to a large
// screen's (3072 wide: 3), keeps all its letters inside the answer's line (a one-line field cuts
// what passes its inner edge).
TEST_F(Trivia, EveryAnswerKeepsItsLastLetterAtEveryDisplayScale) {
  auto* trivia = open();
  ASSERT_TRUE(trivia);
  const auto field = trivia->opcion(1)->child<rt::TextField>("opcion_txt");
  ASSERT_TRUE(field);
  std::set<std::string> answers;
  for (const char* game : {"sapo", "hidratacion"}) {
    for (int draw = 0; draw < 3000; ++draw) {
      const auto q = AppData::getDataTrivia(game);
      ASSERT_TRUE(q.has_value());
      answers.insert(q->opciones.begin(), q->opciones.end());
    }
  }
  const double inner = field->boxWidth() - 2 * rt::TextField::kGutter;
  for (double scale = 0.6; scale <= 3.0; scale += 0.01) {
    const int pixelSize = static_cast<int>(std::lround(field->size() * scale));
    TTF_Font* font = rt::FontRegistry::shared().font(field->font(), field->bold(), pixelSize);
    ASSERT_TRUE(font);
    for (const std::string& answer : answers) {
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(font, answer.c_str(), &w, &h), 0);
      EXPECT_LE(w, std::floor(inner * scale)) << answer << " at scale " << scale;
    }
  }
}

// Every question of both banks, set on the real screen, fits its fields: no answer runs past its
// line (where the strike-through ends too), no question past its box.
TEST_F(Trivia, EveryQuestionOfBothBanksFitsItsFields) {
  auto* trivia = open();
  ASSERT_TRUE(trivia);
  auto question = trivia->find<rt::TextField>("content_mc/pregunta_txt");
  ASSERT_TRUE(question);
  for (const char* game : {"sapo", "hidratacion"}) {
    std::set<std::vector<std::string>> seen;
    for (int draw = 0; draw < 3000; ++draw) {
      const auto q = AppData::getDataTrivia(game);
      ASSERT_TRUE(q.has_value());
      if (!seen.insert({q->pregunta, q->opcion1, q->opcion2, q->opcion3}).second) continue;
      trivia->setQuestion(*q);
      EXPECT_LE(question->textHeight(), question->boxHeight()) << q->pregunta;
      for (int i = 1; i <= SectionTriviaMC::OPCIONES; ++i) {
        const auto field = trivia->opcion(i)->child<rt::TextField>("opcion_txt");
        ASSERT_TRUE(field);
        EXPECT_LE(field->textWidth(), field->boxWidth()) << field->text();
        EXPECT_EQ(field->numLines(), 1u) << field->text();
      }
    }
  }
}

}  // namespace
