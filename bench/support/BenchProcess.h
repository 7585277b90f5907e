#pragma once
#include <initializer_list>
#include <string>

namespace bench {

// Headless (unless the caller chose a video driver), silent audio, no debug lines: only the figures.
void headlessEnvironment();

// Runs this program once per configuration ("1024 768 gpu"), each in a process of its own so
// every CPU and memory figure is its own. False when a run failed.
bool runEachInOwnProcess(const char* self, std::initializer_list<const char*> configurations);

// CPU time of the calling thread and of the whole process, in ms.
double threadCpuMs();
double processCpuMs();

// CPU time so far of the calling thread and of the rest of the process (the graphics driver's
// rasteriser threads, the package worker, threads already gone), in ms, from the kernel's clocks
// to the microsecond: a stretch of cheap ticks still measures.
struct ThreadCpu {
  double gameMs = 0;
  double restMs = 0;
};
ThreadCpu threadCpuSplit();

}  // namespace bench
