// Arbitrary text through the big-number parsers, then the parsed values through the arithmetic
// and every formatter: none of it may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "numbers/ErrorLog.h"
#include "numbers/Extensions.h"
#include "numbers/KiloFormatter.h"
#include "numbers/ScientificFloat.h"

namespace {

using Halvek::FloatingPoint::ScientificFloat;
namespace Extensions = Halvek::FloatingPoint::Extensions;

void Exercise(const ScientificFloat& value, int places) {
  (void)Extensions::Beautify(value, places);
  (void)value.ToString();
  (void)static_cast<double>(value);
  (void)static_cast<std::uint64_t>(value);
  const ScientificFloat other(3.0f, value.Power() / 2);
  (void)Extensions::Beautify(value + other, places);
  (void)Extensions::Beautify(value - other, places);
  (void)Extensions::Beautify(value * other, places);
  (void)Extensions::Beautify(value / other, places);
  ScientificFloat rounded = value;
  (void)Extensions::Round(rounded, places);
  (void)Extensions::FloorToInt(rounded, places);
  (void)Extensions::PresentationPostFix(value.Power());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Halvek::FloatingPoint::ErrorLog::SetSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int places = size > 0 ? data[0] % 8 : 2;

  Exercise(Extensions::ParseScientificFloat(text), places);
  try {
    Exercise(Extensions::ParseScientificFloatString(text), places);
  } catch (const std::invalid_argument&) {
    // Bad text is reported this way; anything else escaping is a fault the fuzzer should see.
  }

  if (size >= 8) {
    std::int64_t wide = 0;
    std::memcpy(&wide, data, sizeof wide);
    (void)numbers::KiloFormatter::KiloFormat(wide);
    (void)numbers::KiloFormatter::KiloFormat(static_cast<std::int32_t>(wide));
  }
  return 0;
}
