#pragma once
// backend/core/TavGmHelper.h — parses and judges every backend answer.
//
// An answer is accepted when its body is a JSON object whose "ServerReturnCode" reads as the
// integer 0; the number 0 and the text "0" both do.
#include <string_view>

#include "backend/core/TavGmJson.h"

namespace TarvoGM {

class TavGmHelper {
 public:
  // Returns true when the answer is a success. *result receives the parsed object whenever the
  // body is one (also for a failure code, so callers can read its other keys) and becomes null
  // (a JSON null) when the body is not a JSON object. Failures are logged.
  static bool GetServerResult(std::string_view response, JsonDictionary& result);
};

}  // namespace TarvoGM
