#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Debug.h"

namespace {

// Package workers log while the loop does: every line reaches the sink whole, one at a time, and
// each thread's lines in their order. The sink itself is not thread-safe.
TEST(DebugOutputTest, LinesFromManyThreadsReachTheSinkWholeAndInOrder) {
  constexpr int kThreads = 8, kLines = 500;
  std::vector<std::string> lines;
  const rt::DebugSink previous = rt::setDebugSink([&](const std::string& s) { lines.push_back(s); });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) rt::debugOutput("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  rt::setDebugSink(previous);

  ASSERT_EQ(lines.size(), std::size_t{kThreads * kLines});
  std::vector<int> next(kThreads);
  for (const auto& line : lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(i, next[t]++) << line;
  }
}

}  // namespace
