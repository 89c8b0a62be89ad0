// The Boxwind page: the same game as the executable, started once the save has been read back
// from IndexedDB. A page has no command line; its address may carry the one flag a page needs,
// ?backend-url=URL, checked by the same parser as the executable's flag.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsJson.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/web/BrowserStorage.h"

namespace {

constexpr const char* SaveFolder = "/boxwind";  // mirrored to IndexedDB

std::string PageParameter(const char* name) {
  // clang-format off
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    const value = new URLSearchParams(location.search).get(UTF8ToString($0));
    return value === null ? 0 : allocateUTF8(value);
  }, name));
  // clang-format on
  std::string value = text != nullptr ? text : "";
  std::free(text);
  return value;
}

app::Options PageOptions() {
  const std::string backend = PageParameter("backend-url");
  if (backend.empty()) return {};
  const app::ParseResult parsed = app::ParseCommandLine({"--backend-url", backend});
  if (parsed.error.empty()) return parsed.options;
  engine::log::Error("The page's backend-url is not used: " + parsed.error);
  return {};
}

void StartGame() {
  engine::SetDataDirectory(SaveFolder);
  // Never destroyed: the browser calls the frames after main has returned, and a page is closed,
  // not quit (hiding it pauses the game, which saves).
  static auto* application = new app::Application(PageOptions());
  application->Run();
}

}  // namespace

// The page's --print-save: every saved entry as one JSON object (Module._bw_print_save(), then
// UTF8ToString). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bw_print_save() {
  static std::string text;
  text = engine::ToJsonText(engine::Settings().Entries());
  return text.c_str();
}

// Module._bw_storage_flushes(): how many saves have reached IndexedDB so far.
extern "C" EMSCRIPTEN_KEEPALIVE int bw_storage_flushes() { return engine::BrowserStorage::DurableFlushCount(); }

int main() {
  engine::BrowserStorage::Mount(SaveFolder, StartGame);
  return 0;
}
