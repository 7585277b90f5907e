#include "runtime/Random.h"

#include <random>

namespace rt {

namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e{std::random_device{}()};
  return e;
}
}  // namespace

double Random::fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

void Random::seed(std::uint64_t value) { engine().seed(value); }

}  // namespace rt
