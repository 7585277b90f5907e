/*
 * Finds out, through EGL or GLX, how old the contents of the current GL context's back buffer are,
 * and whether rectangles of it can be copied to the window. Each probe looks its functions up in
 * libraries already in the process, reads the current context, display and surface, and gives an
 * empty result as soon as something it needs is absent. What succeeds is returned as a closure
 * holding the function pointer and handles by value, so later calls repeat no lookup but stay tied
 * to the surface that was current during the probe.
 */
#include "runtime/BackBufferAge.h"

#include <cstring>
#include <optional>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#if __has_include(<EGL/egl.h>)
#define RT_HAS_EGL 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif
#if __has_include(<GL/glx.h>)
#define RT_HAS_GLX 1
#include <GL/glx.h>  // last: Xlib's macros
#endif
#endif

namespace rt {

namespace {

#if defined(RT_HAS_EGL) || defined(RT_HAS_GLX)
// A function of a library the process already has loaded (by SDL, for its GL context).
template <typename Function>
Function loadedFunction(const char* const (&libraries)[2], const char* name) {
  // The first library that has the symbol wins; null means that none is loaded or none exports it,
  // and callers must check for it.
  for (const char* library : libraries) {
    // RTLD_NOLOAD gives a handle only for a library already in the process, yet still adds a
    // reference, which the dlclose below gives back.
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) continue;
    void* symbol = dlsym(handle, name);
    dlclose(handle);  // still loaded by whoever loaded it first
    if (symbol) return reinterpret_cast<Function>(symbol);
  }
  return nullptr;
}

// Matches whole words of a space-separated list. In "EGL_EXT_buffer_age2 EGL_EXT_buffer_age" the
// first hit for "EGL_EXT_buffer_age" is followed by "2" and is passed over; the second ends the
// string and counts.
bool hasExtension(const char* extensions, const char* name) {
  if (!extensions) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name)) {
    const bool starts = at == extensions || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}
#endif

#ifdef RT_HAS_EGL
constexpr const char* kEglLibraries[2] = {"libEGL.so.1", "libEGL.so"};
// decltype takes the function's type from the header without using the function itself, so no link
// dependency arises.
#define RT_EGL(name) loadedFunction<decltype(&name)>(kEglLibraries, #name)
#endif
#ifdef RT_HAS_GLX
constexpr const char* kGlxLibraries[2] = {"libGLX.so.0", "libGL.so.1"};
#define RT_GLX(name) loadedFunction<decltype(&name)>(kGlxLibraries, #name)
#endif

#ifdef RT_HAS_EGL
// Whether the surface's configuration allows windows at all: a surface made from one that does
// not is a pbuffer or a pixmap, which a swap leaves as it is.
bool configAllowsWindows(EGLDisplay display, EGLSurface surface, decltype(&eglQuerySurface) querySurface) {
  const auto chooseConfig = RT_EGL(eglChooseConfig);
  const auto configAttrib = RT_EGL(eglGetConfigAttrib);
  EGLint id = 0, count = 0, types = EGL_WINDOW_BIT;
  EGLConfig config = nullptr;
  // Every failed query answers true, the cautious result: false would make the caller promise an
  // age of 1 for good.
  if (!chooseConfig || !configAttrib || !querySurface(display, surface, EGL_CONFIG_ID, &id)) return true;
  // A configuration's id is unique, so this selects exactly the one the surface was made from.
  const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
  if (!chooseConfig(display, wanted, &config, 1, &count) || count != 1) return true;
  if (!configAttrib(display, config, EGL_SURFACE_TYPE, &types)) return true;
  return (types & EGL_WINDOW_BIT) != 0;
}
#endif

BackBufferAge agesOfEgl() {
#ifdef RT_HAS_EGL
  const auto currentContext = RT_EGL(eglGetCurrentContext);
  const auto currentDisplay = RT_EGL(eglGetCurrentDisplay);
  const auto currentSurface = RT_EGL(eglGetCurrentSurface);
  const auto queryString = RT_EGL(eglQueryString);
  const auto querySurface = RT_EGL(eglQuerySurface);
  if (!currentContext || !currentDisplay || !currentSurface || !queryString || !querySurface) return {};
  if (currentContext() == EGL_NO_CONTEXT) return {};
  EGLDisplay display = currentDisplay();
  EGLSurface surface = currentSurface(EGL_DRAW);
  if (surface == EGL_NO_SURFACE) return {};
  // Stays at this value if the query below fails, so contents count as kept only when EGL says so.
  EGLint behaviour = EGL_BUFFER_DESTROYED;
  querySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour);
  if (!configAllowsWindows(display, surface, querySurface) || behaviour == EGL_BUFFER_PRESERVED) {
    return BackBufferAge([] { return 1; });
  }
  if (!hasExtension(queryString(display, EGL_EXTENSIONS), "EGL_EXT_buffer_age")) return {};
  return BackBufferAge([=] {
    EGLint value = 0;
    // A failed query becomes 0, nothing certain, which callers handle anyway.
    return querySurface(display, surface, EGL_BUFFER_AGE_EXT, &value) ? int(value) : 0;
  });
#else
  return {};
#endif
}

#ifdef RT_HAS_GLX
// The GLX context current on this thread: where it draws and what its screen's GLX offers.
struct CurrentGlx {
  ::Display* display = nullptr;
  GLXDrawable drawable = 0;
  const char* extensions = nullptr;
};

std::optional<CurrentGlx> currentGlx() {
  const auto currentContext = RT_GLX(glXGetCurrentContext);
  const auto currentDisplay = RT_GLX(glXGetCurrentDisplay);
  const auto currentDrawable = RT_GLX(glXGetCurrentDrawable);
  const auto queryContext = RT_GLX(glXQueryContext);
  const auto queryExtensions = RT_GLX(glXQueryExtensionsString);
  if (!currentContext || !currentDisplay || !currentDrawable || !queryContext || !queryExtensions) return {};
  GLXContext context = currentContext();
  if (!context) return {};
  ::Display* display = currentDisplay();
  GLXDrawable drawable = currentDrawable();
  int screen = 0;
  // glXQueryContext returns 0 (Success) when it has filled in the screen, which the extension
  // string is then asked for.
  if (!display || !drawable || queryContext(display, context, GLX_SCREEN, &screen) != 0) return {};
  return CurrentGlx{display, drawable, queryExtensions(display, screen)};
}
#endif

BackBufferAge agesOfGlx() {
#ifdef RT_HAS_GLX
  const auto queryDrawable = RT_GLX(glXQueryDrawable);
  const std::optional<CurrentGlx> glx = currentGlx();
  // Asking a drawable for an attribute its driver lacks is an X error, which ends the process.
  if (!queryDrawable || !glx || !hasExtension(glx->extensions, "GLX_EXT_buffer_age")) return {};
  return BackBufferAge([queryDrawable, display = glx->display, drawable = glx->drawable] {
    unsigned value = 0;
    queryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &value);
    return int(value);
  });
#else
  return {};
#endif
}

}  // namespace

BackBufferAge::CopyToWindow BackBufferAge::copyToWindowOfCurrentContext() {
#ifdef RT_HAS_GLX
  using CopySubBuffer = void (*)(::Display*, GLXDrawable, int, int, int, int);
  const auto procAddress = RT_GLX(glXGetProcAddressARB);
  const std::optional<CurrentGlx> glx = currentGlx();
  // The extension is checked first because glXGetProcAddressARB may return a non-null pointer even
  // for a function the driver does not support.
  if (!procAddress || !glx || !hasExtension(glx->extensions, "GLX_MESA_copy_sub_buffer")) return {};
  const auto copy = reinterpret_cast<CopySubBuffer>(procAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
  if (!copy) return {};
  // GL counts rows from the bottom.
  return [copy, display = glx->display, drawable = glx->drawable](const SDL_Rect& r, int height) {
    // In a drawable 600 high, a rectangle at y 10 and 50 high starts at row 600 - 10 - 50 = 540
    // from the bottom.
    copy(display, drawable, r.x, height - r.y - r.h, r.w, r.h);
  };
#else
  return {};
#endif
}

BackBufferAge BackBufferAge::ofCurrentContext() {
  BackBufferAge age = agesOfEgl();
  // Any empty EGL answer leads on to GLX, which gives up by itself when it has no current context.
  return age.known() ? age : agesOfGlx();
}

}  // namespace rt
