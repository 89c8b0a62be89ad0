// The Boxwind page: the same game as the executable, started once the save has been read back
// from IndexedDB. A page has no command line; its address may carry the few flags that make sense
// in a page (?backend-url=URL&scene=RESOURCE&seed=N&autoplay), checked by the same parser as the
// executable's.
#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/web/BrowserStorage.h"

namespace {

constexpr const char* SaveFolder = "/boxwind";  // mirrored to IndexedDB

// The parameter's value; nullopt when the address does not name it (?autoplay names it, empty).
std::optional<std::string> PageParameter(const char* name) {
  // clang-format off
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    const value = new URLSearchParams(location.search).get(UTF8ToString($0));
    return value === null ? 0 : allocateUTF8(value);
  }, name));
  // clang-format on
  if (text == nullptr) return std::nullopt;
  std::string value = text;
  std::free(text);
  return value;
}

app::Options PageOptions() {
  std::vector<std::string> flags;
  for (const char* name : {"backend-url", "scene", "seed"}) {
    if (auto value = PageParameter(name)) flags.insert(flags.end(), {std::string("--") + name, *value});
  }
  // The built-in player, for demonstrations and the browser soak: it acts through the same
  // virtual finger as on the desktop.
  if (PageParameter("autoplay")) flags.emplace_back("--autoplay");
  const app::ParseResult parsed = app::ParseCommandLine(flags);
  if (parsed.error.empty()) return parsed.options;
  engine::log::Error("The page's address parameters are not used: " + parsed.error);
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

int main() {
  engine::BrowserStorage::Mount(SaveFolder, StartGame);
  return 0;
}
