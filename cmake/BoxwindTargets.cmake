# Shared compile settings and the two helpers every module uses:
#   bw_module(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [COMPONENT <name>] [HEADERS_EXCLUDE <dir>...])
#                                                                   a static library per module folder,
#                                                                   installed with its package component
#   bw_test(<target> SOURCES ... DEPS ...)                         a GoogleTest binary registered with CTest,
#                                                                   linked with tests/support's test_support

include(BoxwindPackage)

add_library(bw_settings INTERFACE)
target_compile_options(bw_settings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)  # clang 14 does not know the =local form
# Each of these found next to nothing when it joined, so it costs nothing to keep: a hidden
# virtual overload, a C cast that may reinterpret or drop const, a stray semicolon, a case that
# runs into the next without [[fallthrough]], an implicit conversion that may change a value.
# clang's -Wconversion also takes in signedness, which g++'s leaves out; the two agree without it.
target_compile_options(bw_settings INTERFACE
  -Woverloaded-virtual -Wold-style-cast -Wcast-qual -Wextra-semi -Wimplicit-fallthrough -Wconversion
  $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
if(BW_WEB)
  # EM_ASM blocks name their arguments $0, $1, ..., which -Wpedantic flags.
  target_compile_options(bw_settings INTERFACE -Wno-dollar-in-identifier-extension)
endif()
if(BW_WERROR)
  target_compile_options(bw_settings INTERFACE -Werror)
endif()
if(BW_LINE_TABLES)
  # Full debug information roughly doubles g++'s compile time of this code base; a test failure or a
  # crash report needs only file and line. Developers' trees keep the full information.
  target_compile_options(bw_settings INTERFACE $<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
if(BW_SANITIZE OR BW_FUZZ)
  # Line tables are all a sanitizer report needs, and full debug information doubles the compile
  # time of the sanitized tree.
  target_compile_options(bw_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined -g1)
  target_link_options(bw_settings INTERFACE -fsanitize=address,undefined)
  # clang 14 cannot emit -fsanitize=function's prologue data for split coroutine functions
  # ("Cannot represent a difference across sections"), and every module with routines has them.
  target_compile_options(bw_settings INTERFACE $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
endif()
if(BW_FUZZ)
  # Coverage for libFuzzer in every library, so the sanitized tree that runs the tests also
  # builds the fuzz targets: CI compiles the whole tree twice instead of three times.
  target_compile_options(bw_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order, except the
# ones named in EXCEPT (and, when ONLY is given, only those): a new test, benchmark or fuzz folder
# needs nothing but its own folder. Modules are named one by one instead, so that a missing module
# folder stops the configure step; so does a folder named in ONLY that is not there.
function(bw_add_subdirectories)
  cmake_parse_arguments(ARG "" "" "EXCEPT;ONLY" ${ARGN})
  if(ARG_ONLY)
    foreach(child ${ARG_ONLY})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} is not a folder with a CMakeLists.txt")
      endif()
    endforeach()
    set(children ${ARG_ONLY})
  else()
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
  endif()
  foreach(child ${children})
    if(NOT child IN_LIST ARG_EXCEPT AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

function(bw_module target)
  cmake_parse_arguments(ARG "" "COMPONENT" "SOURCES;DEPS;PRIVATE_DEPS;HEADERS_EXCLUDE" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  # A module's public headers sit at the repository root path (#include "foundation/log/TavLog.h"),
  # and at the same path under include/boxwind/ once installed.
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/boxwind>)
  # Our warning and sanitizer switches reach our own dependents, not an installed package's users.
  target_link_libraries(${target} PUBLIC $<BUILD_INTERFACE:bw_settings> ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${target} PROPERTIES BW_HEADERS_EXCLUDE "${ARG_HEADERS_EXCLUDE}")
  set_property(GLOBAL APPEND PROPERTY BW_MODULE_TARGETS ${target})
  bw_package_module(${target} "${ARG_COMPONENT}" "${ARG_HEADERS_EXCLUDE}")
endfunction()

# A test of the engine or of a service module links nothing of the game: its folder under tests/
# names the module, as in the source tree.
function(bw_check_test_deps target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+" module "${folder}")
  if(module MATCHES "^(engine|foundation|numbers|navigation|backend|analytics|tools)$")
    foreach(dep ${ARGN})
      if(dep MATCHES "^(game_|boxwind)")
        message(FATAL_ERROR "${target} (tests/${folder}) links ${dep}: tests of ${module}/ may not depend on the game")
      endif()
    endforeach()
  endif()
endfunction()

function(bw_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  bw_check_test_deps(${target} ${ARG_DEPS})
  add_executable(${target} ${ARG_SOURCES} $<TARGET_OBJECTS:bw_test_environment>)
  target_link_libraries(${target} PRIVATE bw_settings ${ARG_DEPS} test_support GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  # A failing test needs file and line, not every local: line tables halve the compile time of
  # test files, which are most of the build.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
endfunction()

function(bw_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE bw_settings ${ARG_DEPS} benchmark::benchmark_main)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

function(bw_fuzz target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE bw_settings ${ARG_DEPS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
