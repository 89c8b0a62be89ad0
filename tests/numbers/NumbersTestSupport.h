#pragma once
// Shared checks for the big-number tests: a value is its exact (prefix, power) pair.
#include <gtest/gtest.h>

#include <iomanip>
#include <string>
#include <vector>

#include "numbers/ErrorLog.h"
#include "numbers/ScientificFloat.h"

namespace numbers_test {

using Halvek::FloatingPoint::ScientificFloat;

// Raw (prefix, power) without normalization, for comparing results exactly.
struct Parts {
  float prefix;
  int power;
};

inline ::testing::AssertionResult HasParts(const ScientificFloat& value, Parts expected) {
  if (value.Prefix() == expected.prefix && value.Power() == expected.power) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::setprecision(9) << "got (" << value.Prefix() << ", " << value.Power()
                                       << "), expected (" << expected.prefix << ", " << expected.power << ")";
}

// Collects the library's error lines while alive.
class ErrorLines {
 public:
  ErrorLines() {
    Halvek::FloatingPoint::ErrorLog::SetSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~ErrorLines() { Halvek::FloatingPoint::ErrorLog::SetSink({}); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  std::vector<std::string> lines;
};

}  // namespace numbers_test
