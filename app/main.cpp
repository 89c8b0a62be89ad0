// The Boxwind executable: parses the flags and hands over to app::Application.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

// Installs the signal handlers, parses the arguments after the program name and picks one action.
// A parse error comes first and goes to stderr with the usage text; help, version and the save
// printout follow in that order, and otherwise the game runs.
int main(int argc, char** argv) {
  app::InstallSignalHandlers();
  const app::ParseResult parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "boxwind: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
    return static_cast<int>(app::ExitCode::Usage);
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("boxwind %s\n", BW_VERSION);
    return 0;
  }
  if (options.printSave) return app::PrintSave(options);
  return app::Application(options).Run();
}
