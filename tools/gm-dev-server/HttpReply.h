#pragma once
// An answer of the development backend: HTTP status and JSON (or deliberately broken) body.
#include <string>

namespace gmdev {

struct HttpReply {
  HttpReply() = default;
  HttpReply(unsigned status_, std::string body_, std::string contentType_ = {})
      : status(status_), body(std::move(body_)), contentType(std::move(contentType_)) {}

  unsigned status = 200;    // HTTP status
  std::string body;         // response body, usually a JSON envelope
  std::string contentType;  // empty: JSON when the body looks like JSON, plain text otherwise
};

}  // namespace gmdev
