// A date and the time after it, read for what they mean: "3/1/2024
// 8:00 PM" is 1 March with the month first, 3 January with the day first,
// and refused when nothing says which.
//
//   #include <ambrelon/date.h>
//   ambrelon::ReadOptions options;
//   options.date_order = ambrelon::DateOrder::kMonthDayYear;
//   ambrelon::DateTimeReading r = ambrelon::ReadDateTime("3/1/2024 8:00 PM", options);
//   // r.value->date == ambrelon::Date{2024, 3, 1}, r.value->time.hour() == 20
//   ambrelon::ReadDateTime("3/1/2024 8:00 PM").why  // Unreadable::kUncertainDateOrder
//
// Pure functions over values, safe to call from any number of threads.
// Dates are of the proleptic Gregorian calendar, years 1 to 9999.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "ambrelon/time.h"

namespace ambrelon {
inline namespace v1 {

struct Date {
  int year = 1970;     // 1 to 9999
  unsigned month = 1;  // 1 to 12
  unsigned day = 1;    // 1 to the month's last

  friend constexpr bool operator==(const Date& a, const Date& b) noexcept {
    return a.year == b.year && a.month == b.month && a.day == b.day;
  }
  friend constexpr bool operator!=(const Date& a, const Date& b) noexcept { return !(a == b); }
#if __cplusplus >= 202002L
  constexpr std::chrono::year_month_day ToYearMonthDay() const noexcept {
    return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day));
  }
#endif
};

// A civil date, the time of day on it (00:00:00 to 23:59:59.999999999:
// 24:00 after a date is the next day's 00:00), and the zone the time was
// written in, if any (TimeOfDay::zone).
struct DateTime {
  Date date;
  TimeOfDay time;

  friend constexpr bool operator==(const DateTime& a, const DateTime& b) noexcept {
    return a.date == b.date && a.time == b.time;
  }
  friend constexpr bool operator!=(const DateTime& a, const DateTime& b) noexcept { return !(a == b); }
#if __cplusplus >= 202002L
  // Nanoseconds since 1970 hold about 292 years either way: each of these
  // is none for a date more than 106,750 days from 1 January 1970 (before
  // 1677-09-22 or after 2262-04-10), as pandas' datetime64[ns] has it.
  //
  // The date and time as written, whatever the zone.
  std::optional<std::chrono::local_time<std::chrono::nanoseconds>> ToLocalTime() const noexcept {
    const std::chrono::local_days day(date.ToYearMonthDay());
    if (!InNanosecondRange(day.time_since_epoch())) return std::nullopt;
    return day + time.ToDuration();
  }
  // The instant it names in UTC, when it has a zone of fixed offset ("ET"
  // is a region's time, standard or daylight, and names none).
  std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> ToSysTime() const noexcept {
    const std::optional<Zone> zone = time.zone();
    const std::chrono::sys_days day(date.ToYearMonthDay());
    if (!zone || !zone->HasFixedOffset() || !InNanosecondRange(day.time_since_epoch())) return std::nullopt;
    return day + time.ToDuration() - zone->Offset();
  }

 private:
  static constexpr bool InNanosecondRange(std::chrono::days days) noexcept {
    return days.count() >= -106750 && days.count() <= 106750;
  }
#endif
};

struct DateTimeReading {
  std::optional<DateTime> value;
  bool blank = false;                      // the text held nothing but blanks
  Unreadable why = Unreadable::kNotATime;  // when there is neither value nor blank
};

// A date, then a time, as ReadTime reads them with the date read for its
// meaning whatever options.dates says (DatePolicy::kIso): its order from
// options.date_order or options.locale's own, its year, when it has none,
// from options.year. Under ZonePolicy::kUtc the value is moved to UTC.
// A time without a date is kTimeWithoutDate; a date impossible, of
// uncertain order or without its year, or a weekday that contradicts it,
// say so in why.
DateTimeReading ReadDateTime(std::string_view text, const ReadOptions& options = {}) noexcept;

}  // namespace v1
}  // namespace ambrelon
