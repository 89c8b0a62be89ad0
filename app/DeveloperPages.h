#pragma once
// app/DeveloperPages.h — the debug console's pages for the game's developers, beside the testers'
// options page: frame times, physics debug drawing on and off, the remote settings as received, the stat store's values and the
// log tail. Each reads the live state whenever the console draws it.
namespace engine {
class DebugConsole;
class Runtime;
}  // namespace engine

namespace app {

void AddDeveloperPages(engine::Runtime& runtime, engine::DebugConsole& console);

}  // namespace app
