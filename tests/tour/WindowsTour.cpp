// The game windows and the trivia screen in the screenshot tour, with the longest texts they are
// given.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../screens/ScreenFixture.h"
#include "../shell/AppFixture.h"
#include "TourFixture.h"
#include "data/AppData.h"
#include "runtime/Random.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionJuegoHidratacionMC.h"
#include "sections/SectionTriviaMC.h"
#include "sections/trivia/TriviaOpcionMC.h"
#include "windows/OrvanWindowMC.h"
#include "windows/WindowFinJuegoMC.h"

namespace tour {

namespace {

// The longest question of both banks and the three longest answers, drawn often enough to meet
// every question.
DataTrivia longestTexts() {
  // The seed is fixed before the first draw, so questions drawn through rt::Random come in the
  // same order on every run and the screenshots can be compared.
  rt::Random::seed(11);
  std::string pregunta;
  std::set<std::string> answers;
  for (const char* game : {AppData::GAME_SAPO, AppData::GAME_HIDRATACION}) {
    for (int i = 0; i < 400; ++i) {
      const auto q = AppData::getDataTrivia(game);
      if (!q) continue;
      // Only a strictly longer question replaces the kept one, so the first of equal length stays.
      // Lengths are in bytes, so a letter stored as two bytes counts twice.
      if (q->pregunta.size() > pregunta.size()) pregunta = q->pregunta;
      answers.insert(q->opciones.begin(), q->opciones.end());
    }
  }
  std::vector<std::string> byLength(answers.begin(), answers.end());
  std::sort(byLength.begin(), byLength.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  // The set has dropped repeated answers, so these three differ. With fewer than three, resize
  // fills up with empty strings and the indexes below stay valid.
  byLength.resize(3);
  return DataTrivia(pregunta, byLength[0], byLength[1], byLength[2]);
}

// The first answer that can still be chosen and is (or is not) the right one.
std::shared_ptr<TriviaOpcionMC> answer(SectionTriviaMC& trivia, bool right) {
  // Options are counted from 1 by position, while opcionIndex 0 marks the right answer wherever it
  // stands. With right false, an option of index 2 gives false == false and is taken; index 0
  // gives true == false and is passed over.
  for (int i = 1; i <= SectionTriviaMC::OPCIONES; ++i) {
    auto o = trivia.opcion(i);
    if (!o->tachada() && (o->opcionIndex == 0) == right) return o;
  }
  return nullptr;
}

}  // namespace

TEST_P(Tour, GameWindows) {
  shelltest::App app(GetParam().width, GetParam().height);
  ASSERT_TRUE(screentest::reachMundo(app));
  // A failed ASSERT in here leaves only the lambda, so the test goes on with the next window. The
  // cover must be gone before another window is opened.
  auto show = [&](const char* name, const Params& params, const std::string& shot) {
    auto window = Globals::openWindow(name, params);
    ASSERT_TRUE(window) << name;
    app.h.tick(45);
    shoot(app, shot);
    window->close();
    ASSERT_TRUE(screentest::waitForCoverGone(app));
  };
  show("pause", Params::object(), "50_pause");
  show("config", Params::object(), "51_config");
  {
    // The music switched off from the window itself, so the header shows it too.
    auto config = std::dynamic_pointer_cast<OrvanWindowMC>(Globals::openWindow("config"));
    ASSERT_TRUE(config);
    app.h.tick(45);
    auto musica = config->control<MobileButtonMC>("btnMusica_mc");
    screentest::tapOn(app, *musica);
    app.h.tick(2);
    shoot(app, "51_config_musica_apagada");
    // The second tap switches the music back on, so the later shots are not taken with it off.
    screentest::tapOn(app, *musica);
    config->close();
    ASSERT_TRUE(screentest::waitForCoverGone(app));
  }
  show("finJuego",
       {{"puntos", 120},
        {"bestScore", 123456},
        {"titulo", "ZUMBELO"},
        {"texto", SectionJuegoAlimentacionMC::TEXTO_OTRO}},
       "52_finjuego_frutas");
  // Points equal to the best score go with the new record text, unlike the fruit case above, where
  // 120 stays far below the best.
  show("finJuego",
       {{"puntos", 43210},
        {"bestScore", 43210},
        {"titulo", "TRAVALIO"},
        {"texto", SectionJuegoMC::TEXTO_MEJOR},
        {"puntosType", WindowFinJuegoMC::PUNTOS_TYPE_GOTAS}},
       "53_finjuego_gotas");
  show("finJuego",
       {{"puntos", 420},
        {"bestScore", 420},
        {"titulo", "TRAVALIO"},
        {"texto", SectionJuegoHidratacionMC::TEXTO_GANADO_MEJOR},
        {"puntosType", WindowFinJuegoMC::PUNTOS_TYPE_GOTAS}},
       "53_finjuego_ganado");
  // With no parameters at all, the window must still open and draw itself.
  show("finJuego", Params::object(), "53_finjuego_sin_datos");

  // This window is not shown through the lambda because it is shot twice while open.
  auto offer = Globals::openWindow("vidaExtra", {{"vidas", 3}});
  ASSERT_TRUE(offer);
  app.h.tick(30 + 45);  // slid in, then 1.5 s of the offer
  shoot(app, "54_vidaextra");
  // At 30 ticks a second this is 3 s more, so the second shot is 4.5 s into the offer.
  app.h.tick(90);
  shoot(app, "54_vidaextra_casi_lleno");
  offer->close();
  ASSERT_TRUE(screentest::waitForCoverGone(app));
}

TEST_P(Tour, Trivia) {
  shelltest::App app(GetParam().width, GetParam().height);
  ASSERT_TRUE(screentest::reachMundo(app));
  Globals::openSection("trivia", {{"game", "sapo"}, {"prevSec", "macro1"}});
  ASSERT_TRUE(app.reach<SectionTriviaMC>());
  auto* trivia = app.sectionAs<SectionTriviaMC>();
  trivia->setQuestion(longestTexts());
  app.h.tick(10);
  shoot(app, "60_trivia");

  screentest::tapOn(app, *trivia->btnAyuda());
  app.h.tick(20);
  shoot(app, "61_trivia_ayuda");

  // The answer is looked up after the help was tapped, since crossed-out options must be skipped.
  auto wrong = answer(*trivia, false);
  ASSERT_TRUE(wrong);
  screentest::tapOn(app, *wrong);
  app.h.tick(20);
  shoot(app, "62_trivia_incorrecta");

  // Without the first condition the wait could end at once on the old trivia screen. The pointer
  // is then fetched again, and the long texts are set again on the new section.
  ASSERT_TRUE(app.tickUntil([&] { return app.section() != trivia && app.sectionAs<SectionTriviaMC>() && !Globals::onProgress(); }));
  trivia = app.sectionAs<SectionTriviaMC>();
  trivia->setQuestion(longestTexts());
  auto right = answer(*trivia, true);
  ASSERT_TRUE(right);
  screentest::tapOn(app, *right);
  app.h.tick(20);
  shoot(app, "63_trivia_correcta");
}

}  // namespace tour
