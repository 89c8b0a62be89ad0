#pragma once
// foundation/utils/DateTime.h — a calendar instant as a 64-bit tick count.
//
// One tick is 100 ns; tick 0 is 0001-01-01 00:00:00 in the proleptic Gregorian calendar. This is
// the layout saved dates use (the stat store keeps a date as its tick count), so it must never
// change. The kind says whether the ticks are UTC, local time or unspecified.
#include <compare>
#include <cstdint>
#include <string>

namespace TarvoUtils {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = 864'000'000'000;
  static constexpr std::int64_t MinTicks = 0;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // Ticks outside [MinTicks, MaxTicks] are clamped: a date-time cannot leave the calendar.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UtcNow();
  static DateTime Now();

  std::int64_t Ticks() const { return _ticks; }
  DateTimeKind Kind() const { return _kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(_ticks / (TicksPerSecond * 3600) % 24); }
  int Minute() const { return static_cast<int>(_ticks / (TicksPerSecond * 60) % 60); }
  int Second() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

  DateTime AddTicks(std::int64_t ticks) const { return DateTime(_ticks + ticks, _kind); }
  DateTime AddMilliseconds(double ms) const { return AddTicks(static_cast<std::int64_t>(ms * TicksPerMillisecond)); }
  DateTime AddSeconds(double s) const { return AddTicks(static_cast<std::int64_t>(s * TicksPerSecond)); }
  DateTime AddDays(double days) const { return AddTicks(static_cast<std::int64_t>(days * TicksPerDay)); }
  double SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(_ticks - earlier._ticks) / TicksPerSecond;
  }
  std::int64_t ToUnixTimeMilliseconds() const { return (_ticks - UnixEpochTicks) / TicksPerMillisecond; }
  std::int64_t ToUnixTimeSeconds() const { return (_ticks - UnixEpochTicks) / TicksPerSecond; }

  // The invariant general form "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const;
  // ISO 8601 "yyyy-MM-ddTHH:mm:ss.fffZ" (Z only for UTC), for records and logs.
  std::string ToIsoString() const;

  friend bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

 private:
  void CivilDate(int& year, int& month, int& day) const;

  std::int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace TarvoUtils
