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

# SDL's own CMake runs some 300 configure probes, each an emcc start of about a second, one after
# another: minutes before the first file compiles. SDL ships the answers for this platform
# (SDL_config_emscripten.h, which SDL_config.h picks under emscripten), so the sources are compiled
# directly, the way emscripten's own SDL port does: the common code, the emscripten, dummy and
# generic backends, and the OpenGL ES 2 and software renderers.
SDL2_SOURCES="SDL.c SDL_assert.c SDL_dataqueue.c SDL_error.c SDL_guid.c SDL_hints.c SDL_list.c SDL_log.c
  SDL_utils.c atomic/SDL_atomic.c atomic/SDL_spinlock.c audio/SDL_audio.c audio/SDL_audiocvt.c
  audio/SDL_audiodev.c audio/SDL_audiotypecvt.c audio/SDL_mixer.c audio/SDL_wave.c
  audio/disk/SDL_diskaudio.c audio/dummy/SDL_dummyaudio.c audio/emscripten/SDL_emscriptenaudio.c
  cpuinfo/SDL_cpuinfo.c dynapi/SDL_dynapi.c events/SDL_clipboardevents.c events/SDL_displayevents.c
  events/SDL_dropevents.c events/SDL_events.c events/SDL_gesture.c events/SDL_keyboard.c
  events/SDL_keysym_to_scancode.c events/SDL_mouse.c events/SDL_quit.c events/SDL_scancode_tables.c
  events/SDL_touch.c events/SDL_windowevents.c events/imKStoUCS.c file/SDL_rwops.c
  filesystem/emscripten/SDL_sysfilesystem.c haptic/SDL_haptic.c haptic/dummy/SDL_syshaptic.c
  joystick/SDL_gamecontroller.c joystick/SDL_joystick.c joystick/controller_type.c
  joystick/emscripten/SDL_sysjoystick.c joystick/virtual/SDL_virtualjoystick.c
  loadso/dlopen/SDL_sysloadso.c locale/SDL_locale.c locale/emscripten/SDL_syslocale.c misc/SDL_url.c
  misc/emscripten/SDL_sysurl.c power/SDL_power.c power/emscripten/SDL_syspower.c render/SDL_d3dmath.c
  render/SDL_render.c render/SDL_yuv_sw.c render/opengles2/SDL_render_gles2.c
  render/opengles2/SDL_shaders_gles2.c render/software/SDL_blendfillrect.c
  render/software/SDL_blendline.c render/software/SDL_blendpoint.c render/software/SDL_drawline.c
  render/software/SDL_drawpoint.c render/software/SDL_render_sw.c render/software/SDL_rotate.c
  render/software/SDL_triangle.c sensor/SDL_sensor.c sensor/dummy/SDL_dummysensor.c
  stdlib/SDL_crc16.c stdlib/SDL_crc32.c stdlib/SDL_getenv.c stdlib/SDL_iconv.c stdlib/SDL_malloc.c
  stdlib/SDL_mslibc.c stdlib/SDL_qsort.c stdlib/SDL_stdlib.c stdlib/SDL_string.c stdlib/SDL_strtokr.c
  thread/SDL_thread.c thread/generic/SDL_syscond.c thread/generic/SDL_sysmutex.c
  thread/generic/SDL_syssem.c thread/generic/SDL_systhread.c thread/generic/SDL_systls.c
  timer/SDL_timer.c timer/unix/SDL_systimer.c video/SDL_RLEaccel.c video/SDL_blit.c video/SDL_blit_0.c
  video/SDL_blit_1.c video/SDL_blit_A.c video/SDL_blit_N.c video/SDL_blit_auto.c video/SDL_blit_copy.c
  video/SDL_blit_slow.c video/SDL_bmp.c video/SDL_clipboard.c video/SDL_egl.c video/SDL_fillrect.c
  video/SDL_pixels.c video/SDL_rect.c video/SDL_shape.c video/SDL_stretch.c video/SDL_surface.c
  video/SDL_video.c video/SDL_vulkan_utils.c video/SDL_yuv.c video/dummy/SDL_nullevents.c
  video/dummy/SDL_nullframebuffer.c video/dummy/SDL_nullvideo.c video/emscripten/SDL_emscriptenevents.c
  video/emscripten/SDL_emscriptenframebuffer.c video/emscripten/SDL_emscriptenmouse.c
  video/emscripten/SDL_emscriptenopengles.c video/emscripten/SDL_emscriptenvideo.c
  video/yuv2rgb/yuv_rgb.c"

build_sdl2() {
  built sdl2 && return 0
  local src; src=$(fetch_source libsdl2)
  local out=$SRC/sdl2-build
  rm -rf "$out"
  mkdir -p "$out" "$SYSROOT/include/SDL2"
  # -w: SDL's own code, warnings are SDL's business. One emcc per file, JOBS at a time.
  printf '%s\n' $SDL2_SOURCES | xargs -P "$JOBS" -I{} sh -c \
    'o="$3/$(echo "$1" | tr / _).o"; emcc -O2 -w -I"$2/include" -c "$2/src/$1" -o "$o" || exit 255' \
    _ {} "$src" "$out"
  emar rcs "$SYSROOT/lib/libSDL2.a" "$out"/*.o
  cp "$src"/include/*.h "$SYSROOT/include/SDL2/"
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
