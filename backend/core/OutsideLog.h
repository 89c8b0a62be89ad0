#pragma once
// backend/core/OutsideLog.h — the one way to log a line that quotes text from outside the program.
//
// Outside text is whatever this program did not write itself: a backend answer or a transport
// error (which may echo the request and its secret key), an SDK callback, a stored record read
// back. Such a line is written through these functions and never straight to a TavLog or to the
// engine's log, so every registered secret is redacted (SecretRedaction) before the line reaches
// any channel, whoever built it.
//
// Channels (see CONTRIBUTING.md): the TavLog forms keep the service layer's tagged debug trail,
// silent unless debug logging is on; the Engine forms are for what a player or developer must see.
#include <string_view>

#include "foundation/log/TavLog.h"

namespace engine::net {
class HttpRequest;
}

namespace TarvoGM {

class OutsideLog {
 public:
  static void Debug(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix = {});
  static void Info(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix = {});
  static void Warning(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix = {});
  static void Error(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix = {});

  // Error "{what}\nresponseCode: {status}\nerror: {transport error}\ntext: {body}".
  static void RequestFailed(const TarvoLog::TavLog& log, std::string_view what,
                            const engine::net::HttpRequest& request);

  static void EngineWarning(std::string_view line);
  static void EngineError(std::string_view line);
};

}  // namespace TarvoGM
