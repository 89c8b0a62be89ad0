// Mesa's EGL and software rasteriser keep a few allocations for the life of the process and are
// unloaded when SDL shuts video down, so LeakSanitizer reports them as leaks from an unknown
// module. Keeping those libraries loaded lets it name them, and the suppressions below then cover
// them and nothing of ours.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\n"
         "leak:libEGL.so\n"
         "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libGLdispatch.so\n"
         "leak:libglapi.so\n"
         "leak:libSDL2\n";
}

namespace {

struct PinDriverLibraries {
  PinDriverLibraries() {
    // A library that is not installed is simply not pinned: nothing of it can leak either.
    const char* libraries[] = {"libEGL.so.1",
                               "libEGL_mesa.so.0",
                               "libGLdispatch.so.0",
                               "libglapi.so.0",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                               "libLLVM-15.so.1"};
    for (const char* library : libraries) dlopen(library, RTLD_LAZY | RTLD_NODELETE);
  }
};

const PinDriverLibraries pinned;

}  // namespace
