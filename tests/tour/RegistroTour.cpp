// The registration screen in the screenshot tour: empty, filled with a long accented name, a list
// open and scrolled, and the notice of a missing field, at the desktop, wide and phone shapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../screens/RegistroSteps.h"

namespace {

struct Shape {
  int width, height;
};

class RegistroTour : public ::testing::TestWithParam<Shape> {
 protected:
  void shoot(shelltest::App& app, const std::string& name) {
    const auto& p = GetParam();
    std::filesystem::create_directories("tour");
    const std::string path = "tour/" + std::to_string(p.width) + "x" + std::to_string(p.height) + "_" + name + ".png";
    EXPECT_TRUE(app.h.writePng(path)) << path;
  }
};

TEST_P(RegistroTour, TheFormEmptyFilledWithAListOpenAndTheNotice) {
  shelltest::App app(GetParam().width, GetParam().height);
  ASSERT_TRUE(registro::reach(app));
  shoot(app, "30_registro");

  screentest::tapOn(app, *registro::button(app, "btnAceptar_mc"));
  app.h.tick(12);
  shoot(app, "31_registro_aviso");

  registro::typeInto(app, *registro::field(app, "nombre_mc"), "María José Núñez Güemes de Echeverría");
  registro::typeInto(app, *registro::field(app, "escuela_mc"), "Escuela N.º 123 Ñandú");
  app.h.tick();
  shoot(app, "32_registro_escribiendo");

  auto departamento = registro::combo(app, "departamento_mc");
  ASSERT_TRUE(departamento);
  registro::openList(app, *departamento);
  registro::dragList(app, registro::rowCentre(*departamento, 4), -150);
  registro::settleList(app, *departamento);
  shoot(app, "33_registro_lista");

  screentest::tapOn(app, *registro::menu(*departamento).rows().at(4));  // Durazno, in view after the drag
  app.h.tick();
  auto ano = registro::combo(app, "ano_mc");
  ASSERT_TRUE(ano);
  registro::openList(app, *ano);
  shoot(app, "34_registro_lista_ano");

  screentest::tapOn(app, *registro::menu(*ano).rows().at(3));
  app.h.tick();
  shoot(app, "35_registro_completo");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RegistroTour, ::testing::Values(Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
