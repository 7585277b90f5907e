#include "runtime/Random.h"

#include <random>

namespace rt {

namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e{std::random_device{}()};
  return e;
}
}  // namespace

// 53 random bits scaled into [0, 1): never 1, unlike some library distributions.
double Random::fraction() { return static_cast<double>(engine()() >> 11) * 0x1.0p-53; }

void Random::seed(std::uint64_t value) { engine().seed(value); }

}  // namespace rt
