#pragma once
// Command line of gm-dev-server.
#include <optional>
#include <string>
#include <vector>

namespace gmdev {

struct FaultFlag {
  std::string op;        // fail, malformed, code or delay
  std::string endpoint;  // e.g. "initialize"
  int count = 0;         // requests affected (delay: 0 = all until reset)
  int ms = 0;            // delay only
  std::string value;     // code only: JSON literal
};

struct DevServerOptions {
  int port = 8787;  // 0 = any free port
  std::string bind = "127.0.0.1";
  std::string db = ":memory:";
  std::string settingsPath;  // default: assets/backend/dev-settings.json
  std::string configPath;    // default: assets/backend/gm-config.json
  std::string consoleDir;    // the console page's files; default: from the source tree
  bool printPort = false;
  bool help = false;
  std::vector<FaultFlag> faults;

  // nullopt with an error text when the command line is wrong.
  static std::optional<DevServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
  // Whether the bind address keeps the server (and its console) on this machine.
  bool IsLoopbackBind() const { return bind.rfind("127.", 0) == 0; }
};

}  // namespace gmdev
