#pragma once
#include <array>
#include <memory>
#include <string>

#include "data/DataTrivia.h"
#include "kit/buttons/ButtonListeners.h"
#include "runtime/Scheduler.h"
#include "sections/OrvanSectionMC.h"

class MobileButtonMC;
class TriviaOpcionMC;

// One question of a game's bank with three numbered answers in random order, and a help button
// that crosses out one wrong answer. A right answer goes back to the topic screen; a wrong one
// brings a new question on a new screen. Nothing is stored.
class SectionTriviaMC : public OrvanSectionMC {
 public:
  static constexpr const char* DEFAULT_GAME = "sapo";
  static constexpr const char* DEFAULT_PREV_SEC = "macro1";
  static constexpr int AYUDA_INSIDE_FRAME = 7;
  static constexpr int AYUDA_OUTSIDE_FRAME = 17;
  // The help button keeps this distance from the lower-right corner of the visible area.
  static constexpr double AYUDA_FROM_RIGHT = 341;
  static constexpr double AYUDA_FROM_BOTTOM = 277;
  static constexpr double PAUSA_RESULTADO_MS = 2000;
  static constexpr int OPCIONES = 3;

  ~SectionTriviaMC() override;

  void init() override;
  void enable() override;
  void disable() override;

  const std::string& game() const { return game_; }
  const std::string& prevSec() const { return prevSec_; }
  const DataTrivia& dataTrivia() const { return dataTrivia_; }
  bool correcta() const { return correcta_; }
  bool usoAyuda() const { return usoAyuda_; }
  // The answer at screen position 1, 2 or 3.
  std::shared_ptr<TriviaOpcionMC> opcion(int position) const;
  std::shared_ptr<MobileButtonMC> btnAyuda() const;
  // Shows the question with its answers in a new random order.
  void setQuestion(const DataTrivia& question);

 protected:
  void onConstructed() override;
  // The help button keeps its distance from the lower-right corner.
  void placeEdges() override;

 private:
  void readParams();
  void answer(const std::shared_ptr<TriviaOpcionMC>& chosen);
  void resultShown();
  void moveOn();
  void ayuda();
  void goBack();

  std::string game_ = DEFAULT_GAME;
  std::string prevSec_ = DEFAULT_PREV_SEC;
  DataTrivia dataTrivia_;
  bool correcta_ = false;
  bool usoAyuda_ = false;
  // The middle of the question's box as laid out; the text is centred on it.
  double preguntaMiddleY_ = 0;
  std::array<std::shared_ptr<TriviaOpcionMC>, OPCIONES> opciones_;
  ButtonListeners buttons_;
  rt::Connection result_;
  rt::TimerId pause_ = 0;
};
