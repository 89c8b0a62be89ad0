/*
 * Converts between calendar dates and ticks, and formats the result as text. The constructors turn
 * their input into ticks and clamp them; Year(), Month(), Day() and both text forms go back
 * through CivilDate(). Both directions count years from 1 March, which puts the leap day at a
 * year's end.
 */
#include "foundation/utils/DateTime.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

namespace TarvoUtils {
namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as months 10 and 11 of the previous year: 1970-01-01 becomes year
  // 1969, day 306, and ends as 719468 - 719468 + 719162 = 719162.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t fromEpoch1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return fromEpoch1970 + 719162;  // 719162 days from 0001-01-01 to 1970-01-01
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind)
    : _ticks(std::clamp(ticks, MinTicks, MaxTicks)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(DaysFromCivil(year, month, day) * TicksPerDay + ((hour * 60LL + minute) * 60 + second) * TicksPerSecond +
                   millisecond * TicksPerMillisecond,
               kind) {}

DateTime DateTime::UtcNow() {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return DateTime(UnixEpochTicks + sinceEpoch * 10, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  const DateTime utc = UtcNow();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Only the UTC offset comes from this second clock reading; the ticks keep the finer one from
  // UtcNow().
  localtime_r(&now, &local);
  return DateTime(utc._ticks + static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond, DateTimeKind::Local);
}

void DateTime::CivilDate(int& year, int& month, int& day) const {
  // Days since 0000-03-01; the clamp keeps ticks at 0 or more, so z is at least 306.
  const std::int64_t z = _ticks / TicksPerDay - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing: on the era's last day, 146096, this gives (146096 -
  // 100 + 4 - 1) / 365 = 399, where 400 would spill into the next era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DateTime::Year() const {
  int y, m, d;
  CivilDate(y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilDate(y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilDate(y, m, d);
  return d;
}

std::string DateTime::ToString() const {
  int y, m, d;
  CivilDate(y, m, d);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", m, d, y, Hour(), Minute(), Second());
}

std::string DateTime::ToIsoString() const {
  int y, m, d;
  CivilDate(y, m, d);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}", y, m, d, Hour(), Minute(), Second(), Millisecond(),
                     _kind == DateTimeKind::Utc ? "Z" : "");
}

}  // namespace TarvoUtils
