#pragma once
#include <string_view>

#include "runtime/DisplayObject.h"

namespace rt {

// Makes the objects a timeline places, by symbol name.
class SymbolSource {
 public:
  virtual ~SymbolSource() = default;
  // A new object for `symbol`; `className` overrides a clip symbol's class when not empty.
  // Null when nothing defines the symbol.
  virtual DisplayObjectPtr make(std::string_view symbol, std::string_view className) const = 0;
};

}  // namespace rt
