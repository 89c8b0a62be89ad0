/*
 * Turns the command line into a DevServerOptions value, or into an error text at the first
 * mistake. Parse walks the arguments from left to right, stores plain values directly and hands
 * the four fault flags to ParseFault, which splits and range-checks them. Fault flags pile up in
 * order, whereas a repeated plain flag overwrites the earlier one. Asset paths still empty at the
 * end get their defaults; nothing here opens a file or applies a fault.
 */
#include "tools/gm-dev-server/DevServerOptions.h"

#include <charconv>
#include <filesystem>

#include "engine/platform/InstallDirectory.h"
#include "tools/gm-dev-server/GmBackend.h"

namespace gmdev {
namespace {

// Accepts only text that is a number from start to end, so "80x", " 80" and "+80" are refused. The
// number may already be in out when the range check fails, so callers must not use it after a
// false result.
bool ParseInt(const std::string& text, int low, int high, int& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// Splits at colons into at most maxParts pieces, the last of which keeps any further colons. With
// 3 parts, initialize:2:{"a":1} gives "initialize", "2" and {"a":1}, so a JSON value survives
// intact. There is always at least one piece, even for empty text.
std::vector<std::string> Split(const std::string& text, std::size_t maxParts) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Stops one short of the limit to leave room for the remainder pushed after the loop.
  while (parts.size() + 1 < maxParts) {
    std::size_t colon = text.find(':', start);
    if (colon == std::string::npos) break;
    parts.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// ENDPOINT:N (fail, malformed), ENDPOINT:MS (delay), ENDPOINT:N:VALUE (code).
std::optional<FaultFlag> ParseFault(const std::string& op, const std::string& text, std::string& error) {
  // With two parts, "payment:5:9" splits into "payment" and "5:9", and the number check then
  // refuses the second.
  std::vector<std::string> parts = Split(text, op == "code" ? 3 : 2);
  FaultFlag fault;
  fault.op = op;
  fault.endpoint = parts[0];
  // The part count is settled first; the later steps run only while ok holds, so parts[1] and
  // parts[2] are never read when missing.
  bool ok = parts.size() == (op == "code" ? 3u : 2u) && GmBackend::IsEndpoint(fault.endpoint);
  // At most 600000 ms, which is ten minutes. The count stays 0, which FaultPlan takes as every
  // request until reset.
  if (ok && op == "delay") ok = ParseInt(parts[1], 0, 600000, fault.ms);
  if (ok && op != "delay") ok = ParseInt(parts[1], 0, 1000000, fault.count);
  // Only emptiness is checked here. Text that is not valid JSON is accepted, and DevRouter later
  // sends it as a string.
  if (ok && op == "code") {
    fault.value = parts[2];
    ok = !fault.value.empty();
  }
  if (!ok) {
    error = "--" + op + " " + text + ": expected " +
            (op == "code"    ? "ENDPOINT:N:VALUE"
             : op == "delay" ? "ENDPOINT:MS"
                             : "ENDPOINT:N") +
            " with a known endpoint";
    return std::nullopt;
  }
  return fault;
}

}  // namespace

// The defaults in this text are written out by hand, so they must be changed together with the
// field initialisers and the fallbacks in Parse.
std::string DevServerOptions::Usage() {
  return "usage: gm-dev-server [options]\n"
         "  --port N             port to listen on (default 8787; 0 = any free port)\n"
         "  --bind ADDR          IPv4 address to listen on (default 127.0.0.1); any other than 127.x makes\n"
         "                       the backend and its console reachable from other machines (warned)\n"
         "  --db PATH            SQLite database (default :memory:)\n"
         "  --settings FILE      settings handed out at registration (default assets/backend/dev-settings.json)\n"
         "  --config FILE        accepted gameId and secretKey (default assets/backend/gm-config.json)\n"
         "  --console-dir DIR    the console page's files (default: tools/gm-dev-server/console/web)\n"
         "  --print-port         print \"listening ADDR:PORT\" as the first line on stdout\n"
         "  --fail ENDPOINT:N    answer the next N requests of ENDPOINT with HTTP 500\n"
         "  --malformed ENDPOINT:N  answer the next N requests with a body that is not JSON\n"
         "  --code ENDPOINT:N:VALUE replace ServerReturnCode of the next N answers by VALUE (JSON)\n"
         "  --delay ENDPOINT:MS  answer every request of ENDPOINT after MS milliseconds\n"
         "  --help               this text\n"
         "While running: POST /_control (op=fail|malformed|code|delay|hold|release|reset|resetStats, endpoint, count, ms,\n"
         "value) changes the faults; GET or POST /_stats shows what clients sent.\n"
         "\n"
         "Console: open http://ADDR:PORT/console in a browser. Its JSON API (the page uses nothing else):\n"
         "  GET  /console/api/overview      game id, masked secret key, database, endpoints\n"
         "  GET  /console/api/players       players, newest first\n"
         "  GET  /console/api/players/ID    a player's sessions, progress, payments, impressions,\n"
         "                                  attributes and requests\n"
         "  GET  /console/api/settings      remote and game settings with their types\n"
         "  POST /console/api/settings      {\"section\": \"remote\"|\"game\", \"key\", \"type\":\n"
         "                                  \"int\"|\"float\"|\"bool\"|\"string\"|\"array\", \"value\": text};\n"
         "                                  checked, then handed out from the game's next initialize\n"
         "                                  and kept in the database for a restart on it\n"
         "  POST /console/api/faults        {\"op\", \"endpoint\", \"count\", \"ms\", \"value\"}, as /_control\n"
         "  GET  /console/api/charts        requests over time, session lengths, levels reached, FPS\n"
         "  Changes must be JSON (Content-Type application/json) from the console's own origin; a\n"
         "  refused request answers {\"ok\": false, \"error\": text} with a 4xx status.\n";
}

// Help does not end the parsing: a wrong flag after --help still yields an error instead of
// options.
std::optional<DevServerOptions> DevServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  DevServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--print-port") {
      options.printPort = true;
      continue;
    }
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }
    // Each flag listed here needs its own branch below unless it is a fault flag, because the
    // final else treats whatever is left as a fault.
    bool takesValue = flag == "--port" || flag == "--bind" || flag == "--db" || flag == "--settings" ||
                      flag == "--config" || flag == "--console-dir" || flag == "--fail" || flag == "--malformed" ||
                      flag == "--code" || flag == "--delay";
    if (!takesValue) {
      error = "unknown flag " + flag;
      return std::nullopt;
    }
    // Checked before the index moves on, so a value flag at the very end is reported instead of
    // reading past the arguments.
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (flag == "--port") {
      if (!ParseInt(value, 0, 65535, options.port)) {
        error = "--port " + value + ": expected 0..65535";
        return std::nullopt;
      }
    } else if (flag == "--bind") {
      options.bind = value;
    } else if (flag == "--db") {
      options.db = value;
    } else if (flag == "--settings") {
      options.settingsPath = value;
    } else if (flag == "--config") {
      options.configPath = value;
    } else if (flag == "--console-dir") {
      options.consoleDir = value;
    } else {
      // Without its two dashes the flag is the op name itself: "--fail" becomes "fail".
      auto fault = ParseFault(flag.substr(2), value, error);
      if (!fault) return std::nullopt;
      options.faults.push_back(*fault);
    }
  }
  // An installed server reads the files installed with it; one in a build tree, the source tree's.
  const std::filesystem::path installed = engine::InstalledShareDirectory("assets");
  // An empty path means that no installed assets were found; the directory fixed at build time is
  // used then.
  const std::string assets = installed.empty() ? std::string(BW_ASSETS_DIR) : installed.string();
  // Filled in after the loop so that a path from the command line wins. An empty path given
  // explicitly gets the default too.
  if (options.settingsPath.empty()) options.settingsPath = assets + "/backend/dev-settings.json";
  if (options.configPath.empty()) options.configPath = assets + "/backend/gm-config.json";
  return options;
}

}  // namespace gmdev
