#pragma once
#include <initializer_list>
#include <string>

namespace bench {

// A real window where there is a display to open it on (what `make bench` gives, under Xvfb
// when there is none), else an offscreen pbuffer; silent audio, no debug lines: only the figures.
// A video driver the caller chose is kept.
void benchEnvironment();
// What frames are drawn on, for the heading of each run: a pbuffer is never swapped, so it keeps
// every frame for free, which a window on the same driver may not.
std::string drawnOn();

// Runs this program once per configuration ("1024 768 gpu"), each in a process of its own so
// every CPU and memory figure is its own. False when a run failed.
bool runEachInOwnProcess(const char* self, std::initializer_list<const char*> configurations);

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
double statusMb(const std::string& key);

// What holds the resident set, for a line under a memory figure: decoded pictures, decoded
// sound samples, the C library's heap in use and free within it.
std::string memoryHolders();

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
