#!/usr/bin/env bash
# Builds the libraries the web build links, once, from Debian's own source packages, into
# SYSROOT_PARENT/sysroot (scripts/web-build.sh picks the folder). emscripten's own ports (-sUSE_SDL=2 and friends) download at build time,
# and a build must work offline. Each library is skipped when its stamp file exists.
#   scripts/web-deps.sh SYSROOT_PARENT JOBS [LIBRARY...]   (default: all, in build order)
set -euo pipefail
DEPS=$1
JOBS=$2
shift 2
SRC=$DEPS/src
SYSROOT=$DEPS/sysroot
mkdir -p "$SRC" "$SYSROOT/include" "$SYSROOT/lib"
export NODE_PATH=/usr/share/nodejs

fetch_source() { # debian source package name; prints the unpacked folder
  local pkg=$1
  if ! ls -d "$SRC/$pkg"/*/ >/dev/null 2>&1; then
    mkdir -p "$SRC/$pkg"
    (cd "$SRC/$pkg" && apt-get source -qq "$pkg" >/dev/null 2>&1) \
      || { echo "web-deps: apt-get source $pkg failed (is there a deb-src entry?)" >&2; exit 1; }
  fi
  ls -d "$SRC/$pkg"/*/ | head -1
}

built() { [ -f "$SYSROOT/.stamp-$1" ]; }
mark_built() { touch "$SYSROOT/.stamp-$1"; echo "web-deps: $1 ready" >&2; }

emcmake_install() { # source dir, build dir, cmake args...
  local src=$1 bld=$2; shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SYSROOT" -DCMAKE_PREFIX_PATH="$SYSROOT" "$@" >"$bld.log" 2>&1 \
    || { tail -30 "$bld.log"; exit 1; }
  cmake --build "$bld" -j "$JOBS" >>"$bld.log" 2>&1 && cmake --install "$bld" >>"$bld.log" 2>&1 \
    || { tail -30 "$bld.log"; exit 1; }
}

build_sdl2() {
  built sdl2 && return 0
  local src; src=$(fetch_source libsdl2)
  emcmake_install "$src" "$SRC/sdl2-build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  mark_built sdl2
}

build_bullet() {
  built bullet && return 0
  local src; src=$(fetch_source bullet)
  emcmake_install "$src" "$SRC/bullet-build" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF
  mark_built bullet
}

build_fmt() {
  built fmt && return 0
  local src; src=$(fetch_source fmtlib)
  emcmake_install "$src" "$SRC/fmt-build" -DFMT_TEST=OFF -DFMT_DOC=OFF -DBUILD_SHARED_LIBS=OFF
  mark_built fmt
}

build_sqlite() {
  built sqlite && return 0
  local src; src=$(fetch_source sqlite3)
  # The amalgamation is generated on the host with the host's tools, then compiled for the web.
  if [ ! -f "$src/sqlite3.c" ]; then
    (cd "$src" && ./configure >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null)
  fi
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$src/sqlite3.c" -o "$SRC/sqlite3.o"
  emar rcs "$SYSROOT/lib/libsqlite3.a" "$SRC/sqlite3.o"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$SYSROOT/include/"
  mark_built sqlite
}

build_imgui() {
  built imgui && return 0
  built sdl2 || { echo "web-deps: imgui needs SDL2 first" >&2; exit 1; }
  local src; src=$(fetch_source imgui)
  local out=$SRC/imgui-build
  mkdir -p "$out" "$SYSROOT/include/backends"
  local files=(imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp
               backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp)
  local objs=()
  for f in "${files[@]}"; do
    local o; o=$out/$(basename "$f" .cpp).o
    em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$SYSROOT/include/SDL2" -c "$src/$f" -o "$o"
    objs+=("$o")
  done
  emar rcs "$SYSROOT/lib/libimgui.a" "${objs[@]}"
  cp "$src"/imgui.h "$src"/imconfig.h "$src"/imgui_internal.h "$src"/imstb_*.h "$SYSROOT/include/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3*.h "$SYSROOT/include/backends/"
  mark_built imgui
}

copy_header_only() {
  built headers && return 0
  # Header-only libraries are the same on both sides; copy them rather than point at /usr/include,
  # which would drag the host's libc headers into the web build.
  cp -r /usr/include/nlohmann /usr/include/glm /usr/include/stb "$SYSROOT/include/"
  mkdir -p "$SYSROOT/share"
  cp -r /usr/share/cmake/nlohmann_json "$SYSROOT/share/" 2>/dev/null || true
  mark_built headers
}

# Debian's libstb holds the implementations the game's stb headers declare; so does this one.
build_stb() {
  built stb && return 0
  local out=$SRC/stb-build
  mkdir -p "$out"
  cat > "$out/stb.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
C
  emcc -O2 -I"$SYSROOT/include/stb" -c "$out/stb.c" -o "$out/stb.o"
  emar rcs "$SYSROOT/lib/libstb.a" "$out/stb.o"
  mark_built stb
}

ALL=(headers stb sqlite fmt bullet sdl2 imgui)
for lib in "${@:-${ALL[@]}}"; do
  case "$lib" in
    headers) copy_header_only ;;
    stb|sqlite|fmt|bullet|sdl2|imgui) "build_$lib" ;;
    *) echo "web-deps: unknown library $lib (known: ${ALL[*]})" >&2; exit 2 ;;
  esac
done
