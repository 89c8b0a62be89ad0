// Linked into every test binary: the variables tests read to find the source tree and the built
// programs, and the offscreen video driver so GL tests run without a display. A value already
// set by whoever runs the test wins.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("BW_SOURCE_DIR", BW_TEST_SOURCE_DIR, 0);
    setenv("BW_BIN_DIR", BW_TEST_BIN_DIR, 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
};

const TestEnvironment g_environment;

}  // namespace
