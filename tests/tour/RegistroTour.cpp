// The registration screen in the screenshot tour: empty, filled with a long accented name, a list
// open and scrolled, and the notice of a missing field, at the desktop, wide and phone shapes.
#include <gtest/gtest.h>

#include "../screens/RegistroSteps.h"
#include "TourFixture.h"

namespace tour {

TEST_P(Tour, RegistrationForm) {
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

}  // namespace tour
