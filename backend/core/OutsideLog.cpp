/*
 * Writes log lines that quote outside text, after passing them through SecretRedaction. The four
 * TavLog forms share ToTrail, which stops early while debug mode is off; RequestFailed builds its
 * line and hands it to Error. The Engine forms redact and write to the engine's log without asking
 * for debug mode.
 */
#include "backend/core/OutsideLog.h"

#include <fmt/format.h>

#include "backend/core/SecretRedaction.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"

namespace TarvoGM {
namespace {

using LogMember = void (TarvoLog::TavLog::*)(std::string_view, std::string_view) const;

// Redacting costs a scan per secret, so a line the trail would drop anyway is not looked at.
void ToTrail(const TarvoLog::TavLog& log, LogMember write, std::string_view line, std::string_view prefix) {
  if (!TarvoLog::TavLog::IsDebugModeOn()) return;
  (log.*write)(SecretRedaction::Redact(line), SecretRedaction::Redact(prefix));
}

}  // namespace

void OutsideLog::Debug(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix) {
  ToTrail(log, &TarvoLog::TavLog::Debug, line, prefix);
}
void OutsideLog::Info(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix) {
  ToTrail(log, &TarvoLog::TavLog::Info, line, prefix);
}
void OutsideLog::Warning(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix) {
  ToTrail(log, &TarvoLog::TavLog::Warning, line, prefix);
}
void OutsideLog::Error(const TarvoLog::TavLog& log, std::string_view line, std::string_view prefix) {
  ToTrail(log, &TarvoLog::TavLog::Error, line, prefix);
}

void OutsideLog::RequestFailed(const TarvoLog::TavLog& log, std::string_view what,
                               const engine::net::HttpRequest& request) {
  // Asked here as well as in ToTrail, so that a whole answer body is not formatted into a line
  // that would then be dropped.
  if (!TarvoLog::TavLog::IsDebugModeOn()) return;
  // Going through Error redacts the finished line, so a secret echoed in the transport error or in
  // the body is masked alike.
  Error(log, fmt::format("{0}\nresponseCode: {1}\nerror: {2}\ntext: {3}", what, request.StatusCode(), request.Error(),
                         request.Text()));
}

void OutsideLog::EngineWarning(std::string_view line) { engine::log::Warning(SecretRedaction::Redact(line)); }
void OutsideLog::EngineError(std::string_view line) { engine::log::Error(SecretRedaction::Redact(line)); }

}  // namespace TarvoGM
