#pragma once
// An answer of the development backend: HTTP status and JSON (or deliberately broken) body.
#include <string>

namespace gmdev {

struct HttpReply {
  unsigned status = 200;  // HTTP status
  std::string body;       // response body, usually a JSON envelope
};

}  // namespace gmdev
