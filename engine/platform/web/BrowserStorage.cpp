#include "engine/platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"

namespace engine::BrowserStorage {
namespace {

struct State {
  std::function<void()> ready;
  bool persistent = false;
  int durableFlushes = 0;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void bw_storage_mounted(int persistent) {
  State& state = Current();
  state.persistent = persistent != 0;
  if (!state.persistent) {
    log::Warning("No IndexedDB in this browser (private browsing?): the save lasts only while this page is open");
    // clang-format off
    EM_ASM({ if (Module.onSaveInMemory) Module.onSaveInMemory(); });
    // clang-format on
  }
  if (auto ready = std::exchange(state.ready, nullptr)) ready();
}

EMSCRIPTEN_KEEPALIVE void bw_storage_flushed(int ok) {
  if (ok != 0) ++Current().durableFlushes;
  else log::Error("The save could not be written to IndexedDB; it stays in memory until the next save");
}

}  // extern "C"

void Mount(const std::string& folder, std::function<void()> ready) {
  Current().ready = std::move(ready);
  // clang-format off
  EM_ASM({
    const folder = UTF8ToString($0);
    // The game's frame loop starts inside this call and leaves it by throwing 'unwind', which is
    // how emscripten hands the thread back to the browser; only other exceptions are errors.
    const done = (persistent) => {
      try { Module._bw_storage_mounted(persistent ? 1 : 0); } catch (e) { if (e !== 'unwind') throw e; }
    };
    try { FS.mkdir(folder); } catch (e) { /* already there */ }
    if (typeof indexedDB === 'undefined' || indexedDB === null) { done(false); return; }
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) { done(false); return; }
    FS.syncfs(true, (error) => {
      if (error) { try { FS.unmount(folder); } catch (e) {} }
      Module.bwStorageFolder = error ? null : folder;
      done(!error);
    });
  }, folder.c_str());
  // clang-format on
}

void Flush() {
  if (!Current().persistent) return;
  // clang-format off
  // Module.bwFlushWindowsMs keeps, per completed flush, how long the oldest Save it carried
  // waited to become durable: the window in which a closed tab still loses that Save.
  EM_ASM({
    const state = Module.bwFlush || (Module.bwFlush = { running: false, again: false, since: null });
    const windows = Module.bwFlushWindowsMs || (Module.bwFlushWindowsMs = []);
    if (state.since === null) state.since = performance.now();
    if (state.running) { state.again = true; return; }
    const run = () => {
      state.running = true;
      const carried = state.since;
      state.since = null;
      FS.syncfs(false, (error) => {
        if (!error) windows.push(performance.now() - carried);
        Module._bw_storage_flushed(error ? 0 : 1);
        if (state.again) { state.again = false; run(); } else { state.running = false; }
      });
    };
    run();
  });
  // clang-format on
}

bool IsPersistent() { return Current().persistent; }
int DurableFlushCount() { return Current().durableFlushes; }

}  // namespace engine::BrowserStorage
