#include "runtime/Clock.h"
#include "runtime/Loop.h"

int main() {
  rt::RealClock clock;
  rt::Loop loop(clock, 30);
  for (int i = 0; i < 3; ++i) loop.tick();
  return 0;
}
