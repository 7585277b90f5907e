#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/MovieClip.h"

namespace rt {

// Binds class names, as packages write them ("SectionInicioMC"), to the C++ classes that make
// those clips, so code and art meet only by names.
class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<MovieClip>()>;

  // Binds (or rebinds) a name; a null factory unbinds it.
  void bind(std::string className, Factory factory);
  template <class T>
  void bind(std::string className) {
    bind(std::move(className), [] { return std::make_shared<T>(); });
  }
  bool isBound(std::string_view className) const;

  // A new, unbuilt clip of the class. An empty name gives a plain clip; an unbound name (or a
  // factory giving nothing) a plain clip and one debug line.
  std::shared_ptr<MovieClip> make(std::string_view className) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace rt
