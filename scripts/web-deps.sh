#!/usr/bin/env bash
# Compiles every library the game links for the browser, with emscripten, from Debian's source
# packages, into a prefix outside the clone. The prefix is named by the source versions, the
# compilers' versions and this script's own text, so a second build finds it and skips all of
# this, and any change to one of them builds a new one. Libraries that do not need each other
# build at the same time. Prints the prefix, and nothing else, on standard output.
set -euo pipefail
shopt -s inherit_errexit

# Each library, with the libraries it is built against. Whatever a library would find on its own
# is either listed here or turned off below, so that what is built never depends on timing.
declare -A needs=(
  [zlib]="" [libpng1.6]="zlib" [libjpeg-turbo]="" [libsdl2]="" [libsdl2-image]="libsdl2 libpng1.6 libjpeg-turbo"
  [freetype]="zlib" [libsdl2-ttf]="libsdl2 freetype" [libogg]="" [libvorbis]="libogg"
  [libsdl2-mixer]="libsdl2 libvorbis" [pixman]="" [cairo]="pixman zlib" [libzip]="zlib"
)
# Started in this order when ready: the longest chains first.
order=(libsdl2 zlib libzip pixman cairo libjpeg-turbo libogg libvorbis libpng1.6 freetype
       libsdl2-image libsdl2-ttf libsdl2-mixer)

log() { echo "web-deps: $*" >&2; }
die() { log "$*"; exit 1; }

"$(dirname "$0")/setup.sh" web >&2
export NODE_PATH=/usr/share/nodejs

source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package: /{mine = ($2 == p)} mine && /^Version: /{print $2}' \
    | sort -V | tail -1
}

declare -A version=()
lookup_versions() {
  local s
  for s in "${order[@]}"; do
    version[$s]=$(source_version "$s")
    [ -n "${version[$s]}" ] || return 1
  done
}
if ! lookup_versions; then
  log "apt knows no source of some library: updating its lists"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >&2
  lookup_versions || die "no source package for every one of ${order[*]} (is there a deb-src entry for apt?)"
fi
versions=""
for s in "${order[@]}"; do versions+="$s=${version[$s]} "; done
compilers=$(dpkg-query -W -f='${Package}=${Version} ' emscripten clang-14 lld-14 binaryen) \
  || die "emscripten or its compilers are not installed"
key=$( { echo "$versions"; echo "$compilers"; cat "$0"; } | sha256sum | cut -c1-16)
cache=${AVENTURA_WEB_CACHE:-$HOME/.cache/aventura-web}
prefix=$cache/deps-$key
mkdir -p "$cache"

# One build of a prefix at a time: a second caller waits for the first and then takes its result.
exec 9>"$prefix.lock"
if ! flock -n 9; then
  log "waiting for another build of $prefix"
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs=${JOBS:-$(nproc)}
# Kept when a library fails, for its log; the next run starts it afresh.
work=$cache/work-$key
rm -rf "$work"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig"
log "building into $prefix (logs in $work)"

# Only the upstream tarballs: none of Debian's patches matter to a static browser build.
fetch() {
  local s=$1 file tarball=""
  mkdir -p "$work/src/$s"
  (cd "$work/src/$s" && apt-get source --download-only --tar-only -qq "$s=${version[$s]}") >&2 \
    || die "could not download the source of $s ${version[$s]}"
  for file in "$work/src/$s"/*.orig.tar.*; do
    case $file in *.asc) ;; *) tarball=$file ;; esac
  done
  [ -f "$tarball" ] || die "no upstream tarball among the source of $s"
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

cmake_build() {  # library, options...
  local dir; dir=$(fetch "$1"); shift
  emcmake cmake -S "$dir" -B "$dir/out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_MODULE_PATH="$work/cmake" "$@"
  cmake --build "$dir/out" -j "$jobs"
  cmake --install "$dir/out"
}

configure_build() {  # its unpacked source, the folder of the library inside it, options...
  local dir=$1 library=$2; shift 2
  (cd "$dir" && emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
     --disable-shared --enable-static "$@")
  emmake make -C "$dir/$library" -j "$jobs" install
}

build_zlib() {
  local d; d=$(fetch zlib)
  (cd "$d" && emconfigure ./configure --prefix="$prefix" --static)
  emmake make -C "$d" -j "$jobs" libz.a
  emmake make -C "$d" install
}
build_libpng1.6() {
  cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}
build_libjpeg-turbo() {
  cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
}
build_libsdl2() {
  # No game controllers, haptics, sensors, battery or locale: the game asks for none of them.
  cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF
}
build_libsdl2-image() {
  cmake_build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_freetype() {
  cmake_build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}
build_libsdl2-ttf() {
  cmake_build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_libogg() { cmake_build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_libvorbis() { cmake_build libvorbis; }
build_libsdl2-mixer() {
  cmake_build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_WAVE=ON
}
build_pixman() {
  local d; d=$(fetch pixman)
  configure_build "$d" pixman --disable-openmp --disable-gtk --disable-libpng --disable-timers \
    --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon \
    --disable-arm-iwmmxt --disable-mips-dspr2 --disable-loongson-mmi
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
  cmake_build libzip -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

# Each library in a process group of its own, so that a failure stops the others whole.
set -m
declare -A state=() started=() running=()
for s in "${order[@]}"; do [ -f "$prefix/.built-$s" ] && state[$s]=done; done

ready() {
  local n
  [ -z "${state[$1]:-}" ] || return 1
  for n in ${needs[$1]}; do [ "${state[$n]:-}" = done ] || return 1; done
}
launch() {
  state[$1]=running
  started[$1]=$SECONDS
  ( "build_$1" ) </dev/null >"$work/$1.log" 2>&1 &
  running[$!]=$1
}
stop_running() {
  local pid
  for pid in "${!running[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}
trap stop_running EXIT

while :; do
  for s in "${order[@]}"; do
    [ "${#running[@]}" -lt "$jobs" ] || break
    if ready "$s"; then launch "$s"; fi
  done
  [ "${#running[@]}" -gt 0 ] || break
  status=0
  wait -n -p pid "${!running[@]}" || status=$?
  s=${running[$pid]}
  unset "running[$pid]"
  if [ "$status" -ne 0 ]; then
    log "$s failed; the end of its log ($work/$s.log):"
    tail -40 "$work/$s.log" >&2
    exit 1
  fi
  touch "$prefix/.built-$s"
  state[$s]=done
  log "$s built in $((SECONDS - started[$s])) s"
done
for s in "${order[@]}"; do
  [ "${state[$s]:-}" = done ] || die "$s was never ready: what it needs is not in the list"
done

# A header-only library, as Debian packages it; linked in, not copied.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
echo "$versions" >"$prefix/.complete"
rm -rf "$work"
log "done"
echo "$prefix"
