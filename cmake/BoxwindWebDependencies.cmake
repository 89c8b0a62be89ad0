# The web build's libraries: the same ones as the desktop's, compiled by emscripten from Debian's
# sources into BW_WEB_SYSROOT by scripts/web-deps.sh. Each gets the imported target name the
# desktop's find_package or pkg-config gives it, so no module's CMake needs to know which build
# it is in. Nothing points at /usr/include: the host's libc headers must never reach emcc.
set(BW_WEB_SYSROOT "" CACHE PATH "Libraries built by scripts/web-deps.sh (scripts/web-build.sh sets it)")
if(NOT EXISTS "${BW_WEB_SYSROOT}/.stamp-imgui" OR NOT EXISTS "${BW_WEB_SYSROOT}/.stamp-stb")
  message(FATAL_ERROR "No web libraries in ${BW_WEB_SYSROOT}; run scripts/setup.sh web")
endif()
set(_inc "${BW_WEB_SYSROOT}/include")
set(_lib "${BW_WEB_SYSROOT}/lib")

function(bw_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
  if(ARG_LINK_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${ARG_LINK_OPTIONS}")
  endif()
endfunction()

# The browser gives one thread; nothing of ours that runs there starts one.
bw_web_library(Threads::Threads)
bw_web_library(SDL2::SDL2 INCLUDES "${_inc}/SDL2" LIBS "${_lib}/libSDL2.a")
# GL comes from emscripten's own GLES 3 headers and WebGL 2; there is no loader to link.
bw_web_library(PkgConfig::EPOXY LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
bw_web_library(PkgConfig::STB INCLUDES "${_inc};${_inc}/stb" LIBS "${_lib}/libstb.a")
bw_web_library(PkgConfig::IMGUI INCLUDES "${_inc}" LIBS "${_lib}/libimgui.a")
bw_web_library(PkgConfig::BULLET INCLUDES "${_inc}/bullet"
  LIBS "${_lib}/libBulletDynamics.a;${_lib}/libBulletCollision.a;${_lib}/libLinearMath.a")
# HTTP in the browser is emscripten_fetch (engine/net picks its sources by BW_WEB).
# No download cache in IndexedDB: the game's requests are posts whose answers must not be replayed,
# and the cache's database would be one more thing to open before the first frame.
bw_web_library(CURL::libcurl LINK_OPTIONS "-sFETCH=1" "-sFETCH_SUPPORT_INDEXEDDB=0")
bw_web_library(SQLite::SQLite3 INCLUDES "${_inc}" LIBS "${_lib}/libsqlite3.a" LINK_OPTIONS "-lidbfs.js")
bw_web_library(nlohmann_json::nlohmann_json INCLUDES "${_inc}")
bw_web_library(fmt::fmt INCLUDES "${_inc}" LIBS "${_lib}/libfmt.a")
bw_web_library(glm::glm INCLUDES "${_inc}")

# libc++ 13, which this emscripten ships, has <experimental/coroutine> but not <coroutine>, no
# std::bit_cast, no std::atomic<std::shared_ptr> and no floating-point std::from_chars; the shims
# give them under their standard names.
add_compile_options(-fexceptions
  "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/shims/FromCharsShim.h"
  "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/shims/BitCastShim.h"
  "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/shims/AtomicSharedPtrShim.h")
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/shims")
# The coroutine shim leans on the Coroutines TS names on purpose (see shims/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
