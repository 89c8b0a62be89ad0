#pragma once
// One HTTP request as the development backend's handlers see it: the whole body, and the few
// headers the console needs to tell its own page from another site's.
#include <string>

namespace gmdev {

struct DevRequest {
  std::string method;       // "GET", "POST", ...
  std::string path;         // without the query string
  std::string body;         // whole body
  std::string host;         // "Host" header, empty when absent
  std::string origin;       // "Origin" header, empty when absent
  std::string contentType;  // "Content-Type" header, empty when absent
};

}  // namespace gmdev
