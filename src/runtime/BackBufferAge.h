#pragma once

#include <SDL.h>

#include <functional>

namespace rt {

// What a GL renderer's back buffer holds after a present, as the driver tells it: the frame
// presented some number of presents ago ("age"), or nothing certain. A surface that is no
// window (a pbuffer, as headless runs draw on) is never swapped, so it always holds the frame
// just presented; on a window, EGL and GLX drivers that count buffer ages say how old each one
// is. Only what the process has already loaded is used: nothing is linked or loaded for this.
class BackBufferAge {
 public:
  // Probes the GL context current on this thread; call it right after a present of the
  // renderer's, when its context is current. Unknown when the context is neither EGL's nor
  // GLX's, or the driver says nothing of its buffers.
  static BackBufferAge ofCurrentContext();
  BackBufferAge() = default;
  // Ages as `ask` tells them.
  explicit BackBufferAge(std::function<int()> ask) : ask_(std::move(ask)) {}

  // Where the driver can show rectangles of the back buffer in the window without swapping,
  // which leaves the back buffer as it is (GLX_MESA_copy_sub_buffer): a copy of one rectangle,
  // in pixels from the top left of a drawable `height` pixels high. Empty elsewhere. Probes the
  // context current on this thread, like ofCurrentContext().
  using CopyToWindow = std::function<void(const SDL_Rect& rect, int height)>;
  static CopyToWindow copyToWindowOfCurrentContext();

  // Whether ages are told at all.
  bool known() const { return bool(ask_); }
  // The age of the back buffer now (after a present, before drawing): 1 for the frame just
  // presented, n for the one n presents ago, 0 for nothing certain.
  int now() const { return ask_ ? ask_() : 0; }

 private:
  std::function<int()> ask_;
};

}  // namespace rt
