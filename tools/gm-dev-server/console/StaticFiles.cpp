/*
 * Answers requests for the console page's files by reading them from disk on each call, so an
 * edited file shows up without a restart. Page files come from one folder chosen at construction,
 * while chart.js is searched for in a fixed list of system paths. Serve keeps two failures apart:
 * nullopt for a name it does not know, and a 404 reply for a known file it cannot read.
 */
#include "tools/gm-dev-server/console/StaticFiles.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace gmdev {
namespace {

namespace fs = std::filesystem;

// Newer packages ship the UMD build as chart.umd.js; Debian 12's 3.9 names it chart.min.js.
constexpr const char* ChartJsCandidates[] = {
    "/usr/share/javascript/chart.js/chart.umd.js",
    "/usr/share/javascript/chart.js/chart.min.js",
    "/usr/share/javascript/chart.js/chart.js",
    "/usr/share/nodejs/chart.js/dist/chart.umd.js",
};

// An empty file gives an empty string, not nullopt; only a failed open counts as missing.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string DefaultWebDir() {
  if (fs::is_directory(BW_CONSOLE_WEB_DIR)) return BW_CONSOLE_WEB_DIR;
  std::error_code error;
  // Going up two levels from the executable drops its name and folder: /opt/x/bin/server leads to
  // /opt/x/share/boxwind/console. If the link cannot be read, the compiled-in path is returned
  // although it is not a directory, and it then appears in the 404 text.
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string(BW_CONSOLE_WEB_DIR) : (exe.parent_path().parent_path() / "share/boxwind/console").string();
}

}  // namespace

StaticFiles::StaticFiles(std::string webDir) : _webDir(webDir.empty() ? DefaultWebDir() : std::move(webDir)) {}

std::optional<HttpReply> StaticFiles::Serve(const std::string& name) const {
  static const std::map<std::string, const char*> pageFiles = {
      {"index.html", "text/html; charset=utf-8"},
      {"console.js", "text/javascript; charset=utf-8"},
      {"console.css", "text/css; charset=utf-8"},
  };
  if (name == "chart.js") {
    // The first candidate that opens wins, so the order of the list is the order of preference.
    for (const char* candidate : ChartJsCandidates) {
      if (auto text = ReadFile(candidate)) return HttpReply{200, std::move(*text), "text/javascript; charset=utf-8"};
    }
    return HttpReply{404, "Chart.js is not installed (Debian package libjs-chart.js)", "text/plain; charset=utf-8"};
  }
  auto known = pageFiles.find(name);
  if (known == pageFiles.end()) return std::nullopt;
  if (auto text = ReadFile(fs::path(_webDir) / name)) return HttpReply{200, std::move(*text), known->second};
  return HttpReply{404, "console file " + name + " is missing from " + _webDir, "text/plain; charset=utf-8"};
}

}  // namespace gmdev
