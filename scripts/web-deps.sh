#!/usr/bin/env bash
# Compiles every library the game links for the browser, with emscripten, from Debian's source
# packages, into a prefix outside the clone. The prefix is named by the source versions, the
# compiler's version and this script, so a second build finds it and skips all of this.
# Prints the prefix on its last line.
set -euo pipefail

# In build order: each after what it needs.
sources=(zlib libpng1.6 libjpeg-turbo libsdl2 libsdl2-image freetype libsdl2-ttf libogg libvorbis libsdl2-mixer
         pixman cairo libzip)
# Raise when a library's recipe below changes, so that no prefix built by the old one is used.
recipe=2

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
log() { echo "web-deps: $*" >&2; }

ensure_tools() {
  local missing=()
  for p in emscripten nlohmann-json3-dev autotools-dev xz-utils bzip2 make; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  local list=/etc/apt/sources.list.d/aventura-web-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    log "adding Debian's source packages to apt"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
}

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package: /{mine = ($2 == p)} mine && /^Version: /{print $2}' \
    | sort -V | tail -1
}

ensure_tools
export NODE_PATH=/usr/share/nodejs
versions=""
for s in "${sources[@]}"; do
  v=$(source_version "$s")
  [ -n "$v" ] || { log "no source package $s (is apt's deb-src list up to date?)"; apt-get update -qq; v=$(source_version "$s"); }
  [ -n "$v" ] || { log "no source package $s"; exit 1; }
  versions+="$s=$v "
done
key=$( { echo "$versions"; emcc --version | head -1; echo "$recipe"; } | sha256sum | cut -c1-16)
cache=${AVENTURA_WEB_CACHE:-$HOME/.cache/aventura-web}
prefix=$cache/deps-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs=${JOBS:-$(nproc)}
work=$(mktemp -d "$cache/work.XXXXXX" 2>/dev/null || { mkdir -p "$cache"; mktemp -d "$cache/work.XXXXXX"; })
# Kept when a step fails, for its logs.
trap '[ $? -eq 0 ] && rm -rf "$work"' EXIT
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
log "building into $prefix (logs in $work while it runs)"

# Only the upstream tarballs: none of Debian's patches matter to a static browser build.
fetch() {
  local s=$1
  mkdir -p "$work/src/$s"
  (cd "$work/src/$s" && apt-get source --download-only --tar-only -qq "$s" >/dev/null 2>&1) || true
  local tarball
  tarball=$(ls "$work/src/$s"/*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | grep -v -- '-ft2' | head -1)
  [ -n "$tarball" ] || { log "could not download the source of $s"; exit 1; }
  mkdir -p "$work/build/$s"
  tar -xf "$tarball" -C "$work/build/$s" --strip-components=1
  echo "$work/build/$s"
}

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags="-O2 -fwasm-exceptions"
export CFLAGS="$flags" CXXFLAGS="$flags"

# CMake's check_type_size() reads the size out of a compiled program, which it cannot do with
# emscripten's output: this one finds it by compiling a test per candidate size instead.
mkdir -p "$work/cmake"
cat >"$work/cmake/CheckTypeSize.cmake" <<'CMAKE'
include_guard(GLOBAL)
include(CheckCSourceCompiles)
macro(check_type_size type var)
  if(NOT DEFINED HAVE_${var})
    set(_saved_target_type ${CMAKE_TRY_COMPILE_TARGET_TYPE})
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    set(CMAKE_REQUIRED_QUIET ON)
    set(_size "")
    foreach(_candidate 1 2 4 8 16)
      set(_source "#include <sys/types.h>\n#include <stdint.h>\n#include <stddef.h>\n")
      foreach(_header ${CMAKE_EXTRA_INCLUDE_FILES})
        string(APPEND _source "#include <${_header}>\n")
      endforeach()
      string(APPEND _source "static char check[sizeof(${type}) == ${_candidate} ? 1 : -1];\nint main(void) { return check[0]; }\n")
      check_c_source_compiles("${_source}" _type_size_${var}_${_candidate})
      if(_type_size_${var}_${_candidate})
        set(_size ${_candidate})
        break()
      endif()
    endforeach()
    set(CMAKE_TRY_COMPILE_TARGET_TYPE ${_saved_target_type})
    unset(CMAKE_REQUIRED_QUIET)
    if(_size)
      set(HAVE_${var} TRUE CACHE INTERNAL "")
    else()
      set(HAVE_${var} FALSE CACHE INTERNAL "")
    endif()
    set(${var} "${_size}" CACHE INTERNAL "")
    message(STATUS "Check size of ${type} - ${_size}")
  endif()
endmacro()
CMAKE

cmake_build() {  # dir, options...
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_MODULE_PATH="$work/cmake" "$@" >"$dir.log" 2>&1
  cmake --build "$dir/out" -j "$jobs" >>"$dir.log" 2>&1
  cmake --install "$dir/out" >>"$dir.log" 2>&1
}

configure_build() {  # dir, the folder of the library inside it, options...
  local dir=$1 library=$2; shift 2
  (cd "$dir" && emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
     --disable-shared --enable-static "$@" && emmake make -C "$library" -j "$jobs" install) >"$dir.log" 2>&1
}

step() {  # name, then the command
  local name=$1; shift
  local start=$SECONDS
  if ! "$@"; then
    log "$name failed; the end of its log:"
    tail -40 "$work/build/$name.log" >&2 || true
    exit 1
  fi
  log "$name built in $((SECONDS - start)) s"
}

build_zlib() {
  local d; d=$(fetch zlib)
  (cd "$d" && emconfigure ./configure --prefix="$prefix" --static && emmake make -j "$jobs" libz.a && emmake make install) \
    >"$d.log" 2>&1
}
build_libpng1.6() {
  cmake_build "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}
build_libjpeg-turbo() {
  cmake_build "$(fetch libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
}
build_libsdl2() {
  cmake_build "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_libsdl2-image() {
  cmake_build "$(fetch libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_freetype() {
  cmake_build "$(fetch freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}
build_libsdl2-ttf() {
  cmake_build "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_libogg() { cmake_build "$(fetch libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_libvorbis() { cmake_build "$(fetch libvorbis)"; }
build_libsdl2-mixer() {
  cmake_build "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_WAVE=ON
}
build_pixman() {
  local d; d=$(fetch pixman)
  configure_build "$d" pixman --disable-openmp --disable-gtk --disable-libpng --disable-timers \
    --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon \
    --disable-arm-iwmmxt --disable-mips-dspr2 --disable-loongson-mmi && \
    install -m 644 "$d/pixman-1.pc" "$prefix/lib/pkgconfig/"
}
build_cairo() {
  # Shapes only: no fonts, no windowing surfaces, no threads.
  local d; d=$(fetch cairo)
  # Its own config.sub is older than the name of the browser's target.
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$d/build/"
  # Curves call back a point function through a type with one argument more than it takes; in the
  # browser a call must match its function's type exactly, so each gets a function of that type.
  python3 - "$d/src" <<'PATCH'
import sys
src = sys.argv[1]
def patch(name, before, wrappers, casts):
    path = f"{src}/{name}"
    text = open(path).read()
    at = text.index(before)
    text = text[:at] + wrappers + text[at:]
    for old, new in casts:
        assert old in text, (name, old)
        text = text.replace(old, new)
    open(path, "w").write(text)
def wrapper(name, call):
    return (f"static cairo_status_t\n{name} (void *closure, const cairo_point_t *point,"
            f" const cairo_slope_t *tangent)\n{{\n    return {call};\n}}\n\n")
def simple(function):
    return wrapper(function + "_spline", f"{function} (closure, point)")
patch("cairo-path-fill.c", "static cairo_status_t\n_cairo_filler_curve_to", simple("_cairo_filler_line_to"),
      [("(cairo_spline_add_point_func_t)_cairo_filler_line_to", "_cairo_filler_line_to_spline")])
patch("cairo-path-in-fill.c", "static cairo_status_t\n_cairo_in_fill_curve_to", simple("_cairo_in_fill_line_to"),
      [("(cairo_spline_add_point_func_t)_cairo_in_fill_line_to", "_cairo_in_fill_line_to_spline")])
patch("cairo-path-stroke-traps.c", "static cairo_status_t\ncurve_to_dashed", simple("line_to_dashed"),
      [("(cairo_spline_add_point_func_t)line_to_dashed", "line_to_dashed_spline")])
patch("cairo-path-stroke.c", "static cairo_status_t\n_cairo_stroker_curve_to",
      simple("_cairo_stroker_line_to") + simple("_cairo_stroker_line_to_dashed"),
      [("(cairo_spline_add_point_func_t) _cairo_stroker_line_to_dashed", "_cairo_stroker_line_to_dashed_spline"),
       ("(cairo_spline_add_point_func_t) _cairo_stroker_line_to;", "_cairo_stroker_line_to_spline;"),
       ("(cairo_spline_add_point_func_t) _cairo_stroker_spline_to", "_cairo_stroker_spline_to")])
patch("cairo-path-fixed.c", "static cairo_status_t\n_cpf_curve_to",
      wrapper("_cpf_spline_point", "((cpf_t *) closure)->line_to (((cpf_t *) closure)->closure, point)"),
      [("(cairo_spline_add_point_func_t)cpf->line_to,\n\t\t\t      cpf->closure,", "_cpf_spline_point,\n\t\t\t      cpf,")])
PATCH
  # No threads on the page, so no locks.
  CFLAGS="$flags -DCAIRO_NO_MUTEX=1" ax_cv_c_float_words_bigendian=no configure_build "$d" src \
    --enable-xlib=no --enable-xlib-xrender=no --enable-xcb=no --enable-xlib-xcb=no --enable-xcb-shm=no \
    --enable-qt=no --enable-quartz=no --enable-win32=no --enable-os2=no --enable-beos=no --enable-drm=no \
    --enable-gl=no --enable-glesv2=no --enable-glesv3=no --enable-egl=no --enable-glx=no --enable-wgl=no \
    --enable-ft=no --enable-fc=no --enable-ps=no --enable-pdf=no --enable-svg=no --enable-script=no \
    --enable-interpreter=no --enable-trace=no --enable-gobject=no --enable-tee=no --enable-xml=no \
    --enable-png=no --enable-pthread=no --disable-valgrind --disable-gtk-doc
}
build_libzip() {
  cmake_build "$(fetch libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

for s in "${sources[@]}"; do
  [ -f "$prefix/.built-$s" ] && continue
  step "$s" "build_$s"
  touch "$prefix/.built-$s"
done
# A header-only library, as Debian packages it; linked in, not copied.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
echo "$versions" >"$prefix/.complete"
log "done"
echo "$prefix"
