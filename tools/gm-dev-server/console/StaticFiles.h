#pragma once
// The console page's files: a fixed list of names, so no request path ever reaches the file
// system. The page comes from the source tree (or the install tree beside the executable);
// Chart.js from where Debian's libjs-chart.js puts it.
#include <optional>
#include <string>

#include "tools/gm-dev-server/HttpReply.h"

namespace gmdev {

class StaticFiles {
 public:
  // webDir empty: the compiled-in source folder, else share/boxwind/console beside the executable.
  explicit StaticFiles(std::string webDir);

  // "index.html", "console.js", "console.css" or "chart.js"; nullopt for any other name.
  std::optional<HttpReply> Serve(const std::string& name) const;
  const std::string& WebDir() const { return _webDir; }

 private:
  std::string _webDir;
};

}  // namespace gmdev
