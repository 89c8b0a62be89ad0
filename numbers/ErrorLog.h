#pragma once
// numbers/ErrorLog.h — where the big-number library writes its error lines.
//
// The library depends on nothing else of the system, so it does not log through the engine or the
// service layer itself. The application points the sink at its error channel once at start-up;
// until then lines go to standard error. The sink is read and written on the frame thread only.
#include <functional>
#include <string>

namespace Halvek::FloatingPoint::ErrorLog {

using Sink = std::function<void(const std::string& line)>;

// An empty sink restores the default (standard error).
void SetSink(Sink sink);
void Write(const std::string& line);

}  // namespace Halvek::FloatingPoint::ErrorLog
