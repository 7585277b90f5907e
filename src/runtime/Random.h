#pragma once
#include <cstdint>

namespace rt {

// The uniform random source of the whole runtime. Unseeded runs draw from the device's entropy;
// tests seed it to get a repeatable sequence.
class Random {
 public:
  // A uniform fraction in [0, 1).
  static double fraction();
  static void seed(std::uint64_t value);
};

}  // namespace rt
