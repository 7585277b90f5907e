/*
 * Times the same stretch under each combination of shortcuts and prints the medians side by side.
 * run() appends one figure per setting and round, and print() reads them, so at least one round
 * must come first: the lowest and highest of an empty list cannot be dereferenced.
 */
#include "ShortcutComparison.h"

#include <algorithm>
#include <cstdio>

namespace bench {

void ShortcutComparison::run(int rounds, const std::function<double()>& turn) {
  for (int round = 0; round < rounds; ++round) {
    // Each round starts from another setting, so none always follows the same one.
    for (std::size_t i = 0; i < settings_.size(); ++i) {
      // With four settings, round 1 takes them in the order 1, 2, 3, 0.
      Setting& setting = settings_[(i + std::size_t(round)) % settings_.size()];
      context_.useShortcuts(setting.shortcuts);
      setting.msPerTick.push_back(turn());
    }
  }
  context_.useShortcuts({});
}

double ShortcutComparison::median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  // An even count averages the middle two: 1, 2, 4, 9 gives 3.
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void ShortcutComparison::print(const std::string& what) const {
  // The baseline is found by position, so "neither" must stay last in settings_.
  const double without = median(settings_.back().msPerTick);
  std::printf("  %s by the renderer's shortcuts, %zu turns each in this run (CPU per tick, all threads):\n", what.c_str(),
              settings_.front().msPerTick.size());
  std::printf("    %-42s %9s %17s %13s\n", "", "median", "lowest - highest", "of neither's");
  for (const Setting& s : settings_) {
    const auto [lowest, highest] = std::minmax_element(s.msPerTick.begin(), s.msPerTick.end());
    const double m = median(s.msPerTick);
    std::printf("    %-42s %6.2f ms %7.2f - %5.2f ms %11.1f %%\n", s.name, m, *lowest, *highest,
                without > 0 ? 100 * m / without : 0);
  }
  std::fflush(stdout);
}

}  // namespace bench
