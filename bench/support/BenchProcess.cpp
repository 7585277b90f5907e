#include "BenchProcess.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Debug.h"

namespace bench {

void headlessEnvironment() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  rt::setDebugSink([](const std::string&) {});
}

bool runEachInOwnProcess(const char* self, std::initializer_list<const char*> configurations) {
  std::fflush(stdout);
  for (const char* configuration : configurations) {
    const std::string command = std::string(self) + " " + configuration;
    if (std::system(command.c_str()) != 0) return false;
  }
  return true;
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

namespace {
// utime + stime of one task, in ms; 0 when it is gone.
double taskCpuMs(const std::filesystem::path& stat) {
  std::ifstream in(stat);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces and parentheses: the fields start after the last ')'.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::strtod(field.c_str(), nullptr);
    if (i == 15) stime = std::strtod(field.c_str(), nullptr);
  }
  return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}
}  // namespace

ThreadCpu threadCpuSplit() {
  ThreadCpu out;
  const std::string self = std::to_string(gettid());
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const double ms = taskCpuMs(task.path() / "stat");
    (task.path().filename() == self ? out.gameMs : out.restMs) += ms;
  }
  return out;
}

}  // namespace bench
