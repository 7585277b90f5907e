/*
 * Fills one question; `opciones` copies the three option members, which are declared before it and
 * so already set.
 */
#include "data/DataTrivia.h"

DataTrivia::DataTrivia(std::string question, std::string right, std::string wrong1, std::string wrong2)
    : pregunta(std::move(question)),
      opcion1(std::move(right)),
      opcion2(std::move(wrong1)),
      opcion3(std::move(wrong2)),
      opciones{this->opcion1, this->opcion2, this->opcion3} {}
