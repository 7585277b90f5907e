/*
 * Prepares the environment of a bench program, starts a child process per configuration, and reads
 * memory and CPU figures from the kernel and the C library. The CPU figures are running totals, so
 * a caller reads them before and after a stretch and subtracts. Both readings of a split must come
 * from the same thread, since its first half belongs to whichever thread calls.
 */
#include "BenchProcess.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "runtime/Debug.h"
#include "runtime/Picture.h"
#include "runtime/SoundBuffer.h"

namespace bench {

void benchEnvironment() {
  const char* display = std::getenv("DISPLAY");
  // The final 0 keeps a value that is already set; an empty DISPLAY counts as no display.
  setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  rt::setDebugSink([](const std::string&) {});
}

std::string drawnOn() {
  const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  if (driver == "offscreen") return "offscreen pbuffer, not a window: frames kept for free";
  return "in a " + driver + " window";
}

bool runEachInOwnProcess(const char* self, std::initializer_list<const char*> configurations) {
  // Text still buffered here would otherwise come out after what the children print.
  std::fflush(stdout);
  for (const char* configuration : configurations) {
    const std::string command = std::string(self) + " " + configuration;
    if (std::system(command.c_str()) != 0) return false;
  }
  return true;
}

double statusMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon keeps a key from matching a longer one. For "VmHWM:   20480 kB", strtod skips the
    // blanks and stops at the unit, and 20480 / 1024 gives 20 MB.
    if (line.rfind(key + ":", 0) == 0) return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024;
  }
  return -1;
}

std::string memoryHolders() {
  constexpr double kMb = 1024.0 * 1024.0;
  const struct mallinfo2 heap = mallinfo2();
  char line[200];
  // hblkhd adds the blocks malloc mapped on their own, which uordblks leaves out.
  std::snprintf(line, sizeof line, "decoded pictures %.1f MB, sound samples %.1f MB, heap %.1f MB in use + %.1f MB free; peak %.1f MB",
                double(rt::Picture::decodedBytesHeld()) / kMb, double(rt::SoundBuffer::bytesHeld()) / kMb,
                double(heap.uordblks + heap.hblkhd) / kMb, double(heap.fordblks) / kMb, statusMb("VmHWM"));
  return line;
}

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& v) { return static_cast<double>(v.tv_sec) * 1e3 + static_cast<double>(v.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

ThreadCpu threadCpuSplit() {
  const double game = threadCpuMs();
  return {game, processCpuMs() - game};
}

}  // namespace bench
