#!/usr/bin/env bash
# One entry point for players, developers and CI.
#   scripts/setup.sh play [game flags]   install what is missing, build, start the dev backend and the game
#   scripts/setup.sh test                install, build with warnings as errors, run the build's checks
#                                        (tools/checks/, check_headers), run every test (plain,
#                                        then each test binary whole and shuffled, then under ASan+UBSan),
#                                        then run each fuzz target for a bounded time. It first
#                                        builds the web version too (as `web`), so the tests include
#                                        the page in headless Chromium; BW_CI_WEB=0 leaves that out
#   scripts/setup.sh build               install and build build/ only
#   scripts/setup.sh bench               install, build and run the benchmarks
#   scripts/setup.sh web                 install emscripten, build the web libraries once from Debian's
#                                        sources into ~/.cache/boxwind/, then the game into build-web/
#   scripts/setup.sh web-play            build-web/ and the dev backend on loopback; prints the URL
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${BW_JOBS:-$(nproc)}

PACKAGES=(cmake ninja-build g++ clang-14 pkg-config git ca-certificates
  libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core libimgui-dev libbullet-dev
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libfmt-dev libglm-dev
  libgtest-dev libbenchmark-dev libclang-rt-14-dev libmicrohttpd-dev
  libgl1-mesa-dri libegl1 xvfb xauth curl python3 libjs-chart.js)
# The console's end-to-end test drives a real browser; players and builders do not need one,
# nor the formatter the format check runs.
TEST_PACKAGES=(chromium clang-format-14)
# The web build: the compiler, and what `apt-get source` and SQLite's amalgamation step need.
WEB_PACKAGES=(emscripten dpkg-dev tcl)

# `apt-get source` needs a deb-src entry for the same archive as the deb entries.
add_debian_sources() {
  local list=/etc/apt/sources.list.d/debian-src.sources
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && return 0
  grep -qs '^deb-src' /etc/apt/sources.list && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' \
    | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Every switch is given on every configure, each command's value or the default: a build tree
# keeps what it was last configured with, so it would otherwise depend on which command ran first.
SWITCHES=(CMAKE_BUILD_TYPE BW_WERROR BW_SANITIZE BW_FUZZ BW_BENCH BW_TESTS BW_WEB BW_TEST_DIRS BW_LINE_TABLES)
declare -A SWITCH_DEFAULTS=([CMAKE_BUILD_TYPE]=RelWithDebInfo [BW_WERROR]=OFF [BW_SANITIZE]=OFF [BW_FUZZ]=OFF
  [BW_BENCH]=ON [BW_TESTS]=ON [BW_WEB]=OFF [BW_TEST_DIRS]="" [BW_LINE_TABLES]=OFF)

configure_and_build() { # dir, [SWITCH=VALUE | -Dother=VALUE]...; BW_TARGET picks one build target
  local dir=$1; shift
  local -A value=()
  local name arg args=()
  for name in "${SWITCHES[@]}"; do value[$name]=${SWITCH_DEFAULTS[$name]}; done
  for arg in "$@"; do
    case "$arg" in
      -D*) args+=("$arg") ;;
      *=*) name=${arg%%=*}
           [ -n "${value[$name]+set}" ] || { echo "setup: unknown switch $name" >&2; exit 2; }
           value[$name]=${arg#*=} ;;
      *) echo "setup: bad configure argument $arg" >&2; exit 2 ;;
    esac
  done
  for name in "${SWITCHES[@]}"; do args+=("-D$name=${value[$name]}"); done
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "${args[@]}" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS" ${BW_TARGET:+--target "$BW_TARGET"}
}

# The build's own rules, each cheap and each with a message that names the file to mend.
run_checks() { # dir
  python3 "$ROOT/tools/checks/include_direction.py" "$ROOT/$1"
  python3 "$ROOT/tools/checks/no_test_reset.py"
  BW_JOBS=$JOBS "$ROOT/tools/checks/format.sh"
  # Every header compiled alone, one generated .cpp each; the default build compiles none of them.
  cmake --build "$ROOT/$1" -j "$JOBS" --target check_headers
}

run_tests() { # dir
  ctest --test-dir "$ROOT/$1" --output-on-failure -j "$JOBS" --timeout 300
}

# ctest runs each case in a process of its own, which hides state that one case leaves to the
# next; each test binary is therefore also run whole, in a shuffled order. The seed changes from
# run to run (BW_SHUFFLE_SEED repeats one) and is printed with any failure.
run_shuffled() { # dir
  local seed=${BW_SHUFFLE_SEED:-$(( $(date +%s) % 99991 + 1 ))}
  echo "tests: each test binary whole, shuffled with seed $seed"
  find "$ROOT/$1/tests" -maxdepth 1 -name '*_tests' -type f -executable -print0 |
    xargs -0 -P "$JOBS" -I{} sh -c \
      '"$1" --gtest_shuffle --gtest_random_seed="$2" --gtest_brief=1 >"$1.shuffled.log" 2>&1 \
         || { tail -40 "$1.shuffled.log"; echo "tests: $1 failed shuffled with seed $2" >&2; exit 1; }' _ {} "$seed"
}

run_fuzzers() { # dir: a tree configured with BW_FUZZ=ON
  # Each target is one process on one core, so they run side by side, a core each.
  find "$ROOT/$1/fuzz" -maxdepth 1 -type f -executable -print0 | sort -z |
    xargs -0 -P "$JOBS" -I{} bash -c '
      name=$(basename "$1"); corpus="$2/corpus/$name"
      mkdir -p "$corpus"
      echo "fuzz: $name for ${3}s"
      "$1" -max_total_time="$3" -timeout=5 -rss_limit_mb=2048 -print_final_stats=0 "$corpus" \
        "$4/$name" 2> "$2/$name.log" || { tail -50 "$2/$name.log"; echo "fuzz: $name failed" >&2; exit 255; }
    ' _ {} "$ROOT/$1" "${BW_FUZZ_SECONDS:-20}" "$ROOT/fuzz/seeds"
}

cmd=${1:-play}; shift || true
case "$cmd" in
  build)
    install_missing
    configure_and_build build ;;
  play)
    install_missing
    configure_and_build build
    "$ROOT/scripts/play.sh" "$@" ;;
  test)
    PACKAGES+=("${TEST_PACKAGES[@]}")
    [ "${BW_CI_WEB:-1}" = 1 ] && PACKAGES+=("${WEB_PACKAGES[@]}")
    install_missing
    if [ "${BW_CI_WEB:-1}" = 1 ]; then
      add_debian_sources
      BW_WERROR=ON "$ROOT/scripts/web-build.sh" "$JOBS"
    fi
    configure_and_build build BW_WERROR=ON BW_LINE_TABLES=ON
    run_checks build
    run_tests build
    run_shuffled build
    # One sanitized tree, built by clang, runs the tests and holds the fuzz targets: clang compiles
    # it in half g++'s time, and a third tree just for the fuzzers would compile everything again.
    configure_and_build build-asan CMAKE_BUILD_TYPE=Debug BW_WERROR=ON BW_SANITIZE=ON BW_FUZZ=ON BW_BENCH=OFF \
      -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14
    # Mesa without its shader-cache thread and rasteriser threads: LeakSanitizer's tracer crashed
    # at exit, under load, on a GL test whose cache thread was still writing (the test passed; the
    # leak check died with it).
    MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
    run_fuzzers build-asan ;;
  bench)
    install_missing
    # A separate tree: benchmarks need Release, the everyday build keeps its debug information.
    configure_and_build build-release CMAKE_BUILD_TYPE=Release
    for b in "$ROOT"/build-release/bench/*; do if [ -f "$b" ] && [ -x "$b" ]; then "$b" "$@"; fi; done ;;
  web)
    PACKAGES+=("${WEB_PACKAGES[@]}")
    install_missing
    add_debian_sources
    configure_and_build build  # gm-dev-server, for web-play
    "$ROOT/scripts/web-build.sh" "$JOBS" ;;
  web-play)
    "$ROOT/scripts/web-play.sh" "$@" ;;
  *) echo "usage: scripts/setup.sh play|test|build|bench|web|web-play" >&2; exit 2 ;;
esac
