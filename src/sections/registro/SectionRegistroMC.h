#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/buttons/ButtonListeners.h"
#include "sections/OrvanSectionMC.h"

class ErrorMC;
class OrvanComboMC;
class TextInputMC;

// The registration form: name, school, department and school year. Accepting fills the player
// record, stores and sends it, and goes on to the world map; "Más tarde" goes there without it.
class SectionRegistroMC : public OrvanSectionMC {
 public:
  static constexpr int INSIDE_FRAME = 44;
  static constexpr int OUTSIDE_FRAME = 59;
  static constexpr const char* PROMPT_NOMBRE = "¿Cómo te llamás?";
  static constexpr const char* PROMPT_ESCUELA = "¿A qué escuela o colegio vas?";
  static constexpr const char* PROMPT_DEPARTAMENTO = "¿En qué departamento vivís?";
  static constexpr const char* PROMPT_ANO = "¿En qué año estás?";

  unsigned departamento() const { return departamento_; }
  unsigned ano() const { return ano_; }

  void init() override;
  void open() override;
  void enable() override;
  void disable() override;
  void close() override;

 protected:
  void onConstructed() override;

 private:
  // One of the form's two lists: its combo box, its holder, its entries and prompt.
  struct Choice {
    const char* name;
    const char* holder;
    const std::vector<std::string>& (*entries)();
    const char* prompt;
    const char* openedLine;  // debug output when its list opens and closes
    const char* closedLine;
    unsigned* code;
    std::shared_ptr<OrvanComboMC> combo;
    rt::Connections listening;
  };

  void fill(Choice& choice);
  void setCode(Choice& choice, unsigned code);
  void enableChoice(Choice& choice);
  void disableChoice(Choice& choice);
  void putInHolder(Choice& choice);
  void liftAboveFields(Choice& choice);
  void aceptar();
  void masTarde();
  bool complete() const;
  void reachedInside();
  void reachedOutside();

  std::shared_ptr<TextInputMC> nombre() const;
  std::shared_ptr<TextInputMC> escuela() const;
  std::shared_ptr<ErrorMC> notice() const;

  unsigned departamento_ = 0;
  unsigned ano_ = 0;
  std::vector<Choice> choices_;
  ButtonListeners buttons_;
};
