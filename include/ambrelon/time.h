// A time of day, and reading one as people write it: "8:56 am", "12 pm",
// "3p", "00:00:00".
//
//   #include <ambrelon/time.h>
//   std::optional<ambrelon::TimeOfDay> t = ambrelon::ParseTime("8:00 pm");
//   // t->hour() == 20, t->Hour12() == 8, t->IsPm()
//   // *t == ambrelon::ParseTime("20:00"), t->ToDuration() == 20h
//
// Pure functions over values: no global state, no floating-point
// precondition, safe to call from any number of threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ambrelon {

namespace detail {
struct TimeAccess;
}  // namespace detail

// A time of day from midnight (00:00:00) to the end of the day (24:00:00).
// Values compare and order by the time they mean: 8:00 pm equals 20:00.
class TimeOfDay {
 public:
  // Midnight.
  constexpr TimeOfDay() noexcept = default;

  // hour 0 to 23, minute and second 0 to 59; or 24:00:00, the end of the
  // day. No value for anything else.
  static constexpr std::optional<TimeOfDay> FromFields(int hour, int minute = 0, int second = 0) noexcept {
    const bool in_day = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    const bool end_of_day = hour == 24 && minute == 0 && second == 0;
    if (!in_day && !end_of_day) return std::nullopt;
    return TimeOfDay(hour, minute, second);
  }

  // The time this long after midnight, from zero to 24 hours; no value
  // outside that range. Parts of a second are dropped.
  static constexpr std::optional<TimeOfDay> FromDuration(std::chrono::nanoseconds since_midnight) noexcept {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since_midnight).count();
    if (since_midnight.count() < 0 || seconds > 86400 || (seconds == 86400 && since_midnight != std::chrono::hours(24))) {
      return std::nullopt;
    }
    return TimeOfDay(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  }

  // On the 24-hour clock: 0 to 23, or 24 for the end of the day.
  constexpr int hour() const noexcept { return hour_; }
  constexpr int minute() const noexcept { return minute_; }
  constexpr int second() const noexcept { return second_; }

  // On the 12-hour clock: 12 for midnight and noon, else 1 to 11; pm from
  // noon until the end of the day, which is 12 am.
  constexpr int Hour12() const noexcept { return hour_ % 12 == 0 ? 12 : hour_ % 12; }
  constexpr bool IsPm() const noexcept { return hour_ >= 12 && hour_ < 24; }

  // The time since midnight.
  constexpr std::chrono::nanoseconds ToDuration() const noexcept {
    return std::chrono::hours(hour_) + std::chrono::minutes(minute_) + std::chrono::seconds(second_);
  }
#if __cplusplus >= 202002L
  std::chrono::hh_mm_ss<std::chrono::nanoseconds> ToHhMmSs() const noexcept {
    return std::chrono::hh_mm_ss<std::chrono::nanoseconds>(ToDuration());
  }
#endif

  friend constexpr bool operator==(const TimeOfDay& a, const TimeOfDay& b) noexcept { return a.Key() == b.Key(); }
  friend constexpr bool operator!=(const TimeOfDay& a, const TimeOfDay& b) noexcept { return a.Key() != b.Key(); }
  friend constexpr bool operator<(const TimeOfDay& a, const TimeOfDay& b) noexcept { return a.Key() < b.Key(); }
  friend constexpr bool operator>(const TimeOfDay& a, const TimeOfDay& b) noexcept { return a.Key() > b.Key(); }
  friend constexpr bool operator<=(const TimeOfDay& a, const TimeOfDay& b) noexcept { return a.Key() <= b.Key(); }
  friend constexpr bool operator>=(const TimeOfDay& a, const TimeOfDay& b) noexcept { return a.Key() >= b.Key(); }

 private:
  friend struct detail::TimeAccess;

  // How the Ambrelon program's own reading found a time that its 12-hour
  // output writes as read: "13:05" as 13:05 am, "0 pm" as 00 pm. It is no
  // part of the time's value.
  enum class Written : std::uint8_t { kAsMeant, kHourOver12Am, kZeroPm };

  constexpr TimeOfDay(int hour, int minute, int second, Written written = Written::kAsMeant) noexcept
      : hour_(std::uint8_t(hour)), minute_(std::uint8_t(minute)), second_(std::uint8_t(second)), written_(written) {}

  constexpr std::uint32_t Key() const noexcept { return std::uint32_t(hour_) << 16 | minute_ << 8 | second_; }

  std::uint8_t hour_ = 0;
  std::uint8_t minute_ = 0;
  std::uint8_t second_ = 0;
  Written written_ = Written::kAsMeant;
};

// How a text is read.
//
// kSafe, the default, reads a time only when it is sure of it:
//   - blanks at both ends are removed first (space, tab, and U+00A0,
//     U+2007, U+2009, U+202F in UTF-8); any of them may stand between the
//     time and its designator;
//   - the designator is am, pm, a or p, in any case, and may carry dots:
//     "a.m.", "P.M.", "pm.";
//   - "noon" and "midnight" (also after "12") are 12:00 pm and 12:00 am;
//   - a time without designator is on the 24-hour clock: "12:30" is
//     12:30 pm, "13:05" is 1:05 pm;
//   - an hour over 12 with am or pm, any other text after the time, and an
//     hour field without a digit ("PM", ":30") make it unreadable;
//   - a blank text holds no time (ConvertTime reports it as missing).
//
// kProgram is the Ambrelon program's own rule, byte for byte, which never
// refuses a time it can guess: a designator it does not know is ignored
// ("8 XYZ" is 8:00), a leading blank starts the designator (" 8:00 pm" is
// 0:00), the empty text is 0:00, and a bare 12 is midnight.
enum class Reading : unsigned char { kSafe, kProgram };

struct ReadOptions {
  constexpr ReadOptions(Reading reading = Reading::kSafe, std::string_view separator = ":") noexcept
      : reading(reading), separator(separator) {}

  Reading reading;
  // What splits the fields of a time: ":" in "8:30", "." in "8.30".
  std::string_view separator;
};

// One to three numeric fields split by the separator, optionally followed
// by a designator. No value when the text is no valid time.
//   ParseTime("8:30 pm"), ParseTime("8.30", {Reading::kSafe, "."})
std::optional<TimeOfDay> ParseTime(std::string_view text, const ReadOptions& options = {}) noexcept;

}  // namespace ambrelon
