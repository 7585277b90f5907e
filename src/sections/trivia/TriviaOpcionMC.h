#pragma once
#include <memory>
#include <string>

#include "kit/buttons/MobileButtonMC.h"

namespace rt {
class TextField;
}

// One numbered answer of the trivia screen; the whole answer is the button. It can be crossed
// out by the help and shows a right or wrong mark once chosen.
class TriviaOpcionMC : public MobileButtonMC {
 public:
  static constexpr const char* ON_RESULTADO_COMPLETO = "onResultadoCompleto";
  // The mark's animation stops here and the answer reports it.
  static constexpr int RESULTADO_FRAME = 15;
  static constexpr int TACHADO_FRAMES = 101;
  // The width of text the full strike-through covers.
  static constexpr double TACHADO_WIDTH = 490;

  // Where this answer's text sits in the question's options; 0 is the right answer.
  unsigned opcionIndex = 0;
  bool tachada() const { return tachada_; }

  void setNumero(int n);
  void setText(const std::string& text);
  std::shared_ptr<rt::TextField> textField() const;

  void setResultado(bool right);
  void tachar();

 protected:
  void onConstructed() override;

 private:
  std::shared_ptr<rt::MovieClip> part(const char* name) const { return child<rt::MovieClip>(name); }
  void prepareMark(const char* name);

  bool tachada_ = false;
};
