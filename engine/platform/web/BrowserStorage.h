#pragma once
// engine/platform/web/BrowserStorage.h — the data directory of a browser build, kept in IndexedDB.
//
// emscripten's file system lives in memory; IDBFS mirrors one folder of it to IndexedDB, but only
// when asked, and asynchronously. So:
//   Mount()   once, before the game starts: creates the folder, mounts IDBFS on it and copies
//             what IndexedDB holds into memory; `ready` runs when that has finished (or failed).
//   Flush()   after every settings-store Save: copies the folder to IndexedDB. It returns at
//             once; the save is durable only when the copy has finished (DurableFlushCount()).
//             A flush asked for while one runs is run again after it, so the last Save always
//             reaches IndexedDB.
// Without IndexedDB (private browsing, storage switched off) the folder stays in memory: the game
// runs with a save that lasts as long as the page, and the log says so once.
#include <functional>
#include <string>

namespace engine::BrowserStorage {

void Mount(const std::string& folder, std::function<void()> ready);
void Flush();
bool IsPersistent();
int DurableFlushCount();  // flushes that have reached IndexedDB, for tests and the page

}  // namespace engine::BrowserStorage
