#pragma once
#include <string>
#include <vector>

// One trivia question; the first option is always the right answer.
class DataTrivia {
 public:
  DataTrivia() = default;
  DataTrivia(std::string question, std::string right, std::string wrong1, std::string wrong2);

  std::string pregunta;
  std::string opcion1;
  std::string opcion2;
  std::string opcion3;
  // opcion1, opcion2, opcion3, in that order (three empty texts in an empty record).
  std::vector<std::string> opciones = {opcion1, opcion2, opcion3};
};
