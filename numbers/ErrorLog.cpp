/*
 * Holds the sink in a function-local static, built on first use, so that a call during another
 * file's static initialization finds it ready.
 */
#include "numbers/ErrorLog.h"

#include <cstdio>

namespace Halvek::FloatingPoint::ErrorLog {

namespace {
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
}  // namespace

void SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Write(const std::string& line) {
  if (const Sink& sink = CurrentSink()) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace Halvek::FloatingPoint::ErrorLog
