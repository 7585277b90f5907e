#pragma once
#include <future>
#include <utility>

namespace rt {

// Work for a thread of its own, its result waited for with the future. Where there are no threads
// (the browser build without them), the work is done when the result is first asked for.
template <class Work>
auto startInBackground(Work&& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return std::async(std::launch::deferred, std::forward<Work>(work));
#else
  return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace rt
