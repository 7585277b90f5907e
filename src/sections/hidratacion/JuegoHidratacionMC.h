#pragma once
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "kit/textura/TexturaMC.h"
#include "runtime/EventDispatcher.h"
#include "sections/common/GameBaseMC.h"
#include "sections/hidratacion/data/NivelHidratacion.h"
#include "sections/hidratacion/elementos/ElementoAnimacionMC.h"
#include "sections/hidratacion/elementos/ElementoComidaMC.h"
#include "sections/hidratacion/elementos/ElementoInteractivoMC.h"
#include "sections/hidratacion/elementos/ElementoPlataformaMC.h"
#include "sections/hidratacion/personaje/PersonajeHidratacionMC.h"
#include "sections/hidratacion/ui/EnergiaHidratacionMC.h"
#include "sections/hidratacion/ui/TimerHidratacionMC.h"

// The runner: the puma runs to the right over a hand-made level for 900 frames, jumping, drinking
// drops, hitting cacti and bouncing on flowers. The world scrolls under the puma; only the
// elements in view are built, tested and animated.
class JuegoHidratacionMC : public GameBaseMC {
 public:
  static constexpr double MONTANAS_PERIOD = 933;
  static constexpr double MONTANAS_HEIGHT = 182;
  static constexpr double MONTANAS_FACTOR = 0.9;
  static constexpr double AGUA_PERIOD = 364;
  static constexpr double AGUA_BOTTOM_HEIGHT = 13;
  static constexpr double AGUA_TOP_HEIGHT = 71;
  // Where the gauges go, from the visible top-right corner. When the header's row is whole: in
  // its right end, their pills brought to the header pills' height.
  static constexpr double GAUGES_IN_HEADER_SCALE = 0.84;
  static constexpr rt::Point ENERGIA_IN_HEADER{-397, -46};
  static constexpr rt::Point TIMER_IN_HEADER{-170, -56};
  // When it is cut short: one over the other just under it, right of the puma's column and above
  // the highest drop.
  static constexpr rt::Point ENERGIA_UNDER_HEADER{-261, 8};
  static constexpr rt::Point TIMER_UNDER_HEADER{-201, 66};
  static constexpr double DRINK_DISTANCE = 50;
  static constexpr double GOTA_VOLUME = 0.5;

  ~JuegoHidratacionMC() override;

  void init() override;
  void startGame() override;

  // The gauges from the visible corners and the strips one period wider than the visible width;
  // again when the visible region changes. The game's own place and scale must already be set.
  void placeEdges();
  // The visible width in the game's own units.
  double viewWidth() const;

  double escenarioX() const { return escenarioX_; }
  void setEscenarioX(double value);

  // How far past the right edge an element counts as in view, and the scroll between two
  // updates of the lists.
  double elementsMargin = 100;

  // The placing operations: position, layer, then the view test.
  void putPlataforma(const ElementoPtr& elemento, double px, double py);
  void putElementoComida(const ElementoPtr& elemento, double px, double py);
  void putElementoInteractivo(const ElementoPtr& elemento, double px, double py);
  void putElementoFondo(const ElementoPtr& elemento, double px, double py);
  void putElementoEstatico(const ElementoPtr& elemento, double px, double py, bool top = true);
  static int sortElementos(const ElementoMC& a, const ElementoMC& b);

  // What the game holds, for the screen and for tests.
  const std::shared_ptr<PersonajeHidratacionMC>& personaje() const { return personaje_; }
  const std::shared_ptr<TimerHidratacionMC>& timer() const { return timer_; }
  const std::shared_ptr<EnergiaHidratacionMC>& energia() const { return energia_; }
  const std::vector<ElementoPtr>& currentElements() const { return current_; }
  const std::deque<ElementoPtr>& waitingElements() const { return waiting_; }
  const std::vector<std::shared_ptr<ElementoPlataformaMC>>& plataformas() const { return plataformas_; }
  const std::vector<std::shared_ptr<ElementoComidaMC>>& comidas() const { return comidas_; }
  const std::vector<std::shared_ptr<ElementoInteractivoMC>>& interactivos() const { return interactivos_; }
  const std::vector<std::shared_ptr<ElementoAnimacionMC>>& animaciones() const { return animaciones_; }
  const std::shared_ptr<TexturaMC>& montanas() const { return montanas_; }
  const std::shared_ptr<TexturaMC>& aguaBottom() const { return aguaBottom_; }
  const std::shared_ptr<TexturaMC>& aguaTop() const { return aguaTop_; }
  bool won() const { return won_; }
  bool splashShown() const { return splash_; }
  // A layer of the layout (made empty when the layout lacks it).
  rt::ContainerPtr holder(std::string_view name);

  // One frame of play, as the tick or, in a debug build, a Space press runs it.
  void onFrame();
  // A press anywhere.
  void onPress();

 protected:
  void onConstructed() override;
  void addGameListeners() override;
  void removeGameListeners() override;

 private:
  void placeGauges();
  // A point of the design area in the game's own coordinates.
  rt::Point fromDesign(rt::Point p) const;
  void buildLevel();
  std::shared_ptr<TexturaMC> makeStrip(const rt::PicturePtr& pattern, double width, double height,
                                       std::string_view layer);
  void place(const NivelHidratacion::Fila& fila);
  void put(const ElementoPtr& elemento, std::string_view layer, double px, double py);

  bool inView(const ElementoMC& elemento) const;
  void bringIntoView(const ElementoPtr& elemento);
  void forgetTyped(const ElementoMC* elemento);
  void removeOldElements();
  void addNextElements();

  void advanceAnimations();
  void playFrame();
  void landOnPlatforms();
  void drinkDrops();
  void touchInteractives();
  void showSplash();
  void drainEnergy();
  void win();
  void endWhenDone();

  double escenarioX_ = 0;
  std::vector<ElementoPtr> current_;
  std::deque<ElementoPtr> waiting_;
  std::shared_ptr<PersonajeHidratacionMC> personaje_;
  std::vector<std::shared_ptr<ElementoPlataformaMC>> plataformas_;
  std::vector<std::shared_ptr<ElementoComidaMC>> comidas_;
  std::vector<std::shared_ptr<ElementoInteractivoMC>> interactivos_;
  std::vector<std::shared_ptr<ElementoAnimacionMC>> animaciones_;
  std::shared_ptr<TexturaMC> montanas_;
  std::shared_ptr<TexturaMC> aguaBottom_;
  std::shared_ptr<TexturaMC> aguaTop_;
  std::shared_ptr<TimerHidratacionMC> timer_;
  std::shared_ptr<EnergiaHidratacionMC> energia_;
  bool splash_ = false;
  bool won_ = false;
  unsigned lastUpdate_ = 0;

  rt::Connections input_;
};
