// numbers_formatting: big numbers as mantissa and exponent, and money as short texts.
//
// ScientificFloat keeps values far beyond a double's range exact enough for idle-game maths;
// KiloFormat writes money the way the screens show it (12.3K, 4.5M).
#include <cstdint>
#include <cstdio>

#include "numbers/KiloFormatter.h"
#include "numbers/ScientificFloat.h"

using Halvek::FloatingPoint::ScientificFloat;

int main() {
  ScientificFloat income(2.5f, 3);  // 2.5e3 a second
  ScientificFloat total = income * ScientificFloat(3600);
  std::printf("an hour of income: %s\n", total.ToString().c_str());

  ScientificFloat huge(9.0f, 400);  // far beyond a double
  std::printf("huge + huge = %s\n", (huge + huge).ToString().c_str());
  std::printf("huge > income: %s\n", huge > income ? "yes" : "no");

  for (std::int64_t amount : {999LL, 12'345LL, 4'500'000LL, 2'100'000'000LL, 1'500'000'000'000LL})
    std::printf("%lld coins -> %s\n", static_cast<long long>(amount),
                numbers::KiloFormatter::KiloFormat(amount).c_str());
  return numbers::KiloFormatter::KiloFormat(std::int64_t{12'345}) == "12.3K" ? 0 : 1;
}
