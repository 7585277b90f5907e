#pragma once
#include <chrono>
#include <thread>

namespace rt {

// The only source of time in the runtime: the real one in the game, a manual one in tests.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
  // Lets `ms` pass: the real clock sleeps, the manual one moves on at once.
  virtual void waitMs(double ms) = 0;
};

class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double nowMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  void waitMs(double ms) override { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock : public Clock {
 public:
  double nowMs() const override { return now_; }
  void advance(double ms) { now_ += ms; }
  void waitMs(double ms) override { advance(ms); }

 private:
  double now_ = 0;
};

}  // namespace rt
