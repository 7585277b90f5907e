#include "data/DataTrivia.h"

DataTrivia::DataTrivia(std::string pregunta, std::string opcion1, std::string opcion2, std::string opcion3)
    : pregunta(std::move(pregunta)),
      opcion1(std::move(opcion1)),
      opcion2(std::move(opcion2)),
      opcion3(std::move(opcion3)),
      opciones{this->opcion1, this->opcion2, this->opcion3} {}
