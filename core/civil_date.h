// A date's meaning: the year, month and day of a date ReadDatePrefix
// found, read only when its order is certain, and the days arithmetic of
// the proleptic Gregorian calendar.
//
//   ReadCivilDate("2024-03-01", {})                        // {2024, 3, 1}
//   ReadCivilDate("Fri, 1 Mar 2024", {})                   // {2024, 3, 1}
//   ReadCivilDate("3/1/2024", {})                          // kUncertainDateOrder
//   ReadCivilDate("3/1/2024", {.order = kMonthDayYear})    // {2024, 3, 1}
//   ReadCivilDate("Sat, 1 Mar 2024", {})                   // kWeekdayContradictsDate
//   CheckDateShape("13/13/2024", {})                       // kImpossibleDate, in every order
#pragma once

#include <ambrelon/locale.h>
#include <ambrelon/time.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace ambrelon::detail {

struct CivilDate {
  int year = 1970;     // 1 to 9999
  unsigned month = 1;  // 1 to 12
  unsigned day = 1;    // 1 to the month's last

  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

constexpr bool IsLeapYear(int year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// 28 to 31; month 1 to 12.
constexpr unsigned LastDayOfMonth(int year, unsigned month) noexcept {
  constexpr unsigned char kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29u : kDays[month - 1];
}

// Days since 1970-01-01 of a valid date, counted in eras of 400 years
// from 1 March, so that a leap day ends its year.
constexpr std::int64_t DaysFromCivil(const CivilDate& date) noexcept {
  const std::int64_t year = date.year - (date.month <= 2);
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;                                         // 0 to 399
  const std::int64_t day_of_year = (153 * ((date.month + 9) % 12) + 2) / 5 + date.day - 1;  // from 1 March
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// The inverse of DaysFromCivil.
constexpr CivilDate CivilFromDays(std::int64_t days) noexcept {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;  // 0 to 146096
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 is March
  const unsigned day = unsigned(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const unsigned month = unsigned(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  return {int(year_of_era + era * 400 + (month <= 2)), month, day};
}

// 0 for Monday to 6 for Sunday: 1970-01-01 was a Thursday.
constexpr unsigned WeekdayOf(const CivilDate& date) noexcept {
  const std::int64_t days = DaysFromCivil(date);
  return unsigned((days % 7 + 7 + 3) % 7);
}

// 1 to 366.
constexpr unsigned DayOfYear(const CivilDate& date) noexcept {
  return unsigned(DaysFromCivil(date) - DaysFromCivil({date.year, 1, 1}) + 1);
}

// A year of two digits as POSIX strptime's %y reads it: 69 to 99 in the
// 1900s, 00 to 68 in the 2000s.
constexpr int FullYear(int two_digits) noexcept { return two_digits >= 69 ? 1900 + two_digits : 2000 + two_digits; }

// What decides a date's meaning beyond its text.
struct DateContext {
  DateOrder order = DateOrder::kUnknown;  // the user's; else the locale's, if it has one
  int year = 0;                           // for a date with none; 0 refuses such dates
  std::optional<Locale> locale = std::nullopt;
  // Whether a numeric date with a year of four digits first is year, month,
  // day: not under a locale that writes the day before the month there.
  bool year_first_certain = true;
  // Whether the order is the locale's, which its patterns' widths refine.
  bool order_from_locale = false;
};

DateContext DateContextOf(const ReadOptions& options) noexcept;

struct CivilDateReading {
  std::optional<CivilDate> date;
  Unreadable why = Unreadable::kNotATime;  // when there is no date
};

// The meaning of a date as ReadDatePrefix finds one (its whole span, a
// weekday before it too), in the one order its shape, the context's
// order or its locale's patterns make certain.
CivilDateReading ReadCivilDate(std::string_view date, const DateContext& context) noexcept;

// A date as a log writes it around its time, put together to be read: a
// bracket before it left out, and ctime's year after the time joined
// after it ("Sun Dec  4" and " 2005]" make "Sun Dec  4 2005"), in buffer;
// else the date as it is.
//   JoinedDate("[Sun Dec  4", " 2005]", buffer)  // "Sun Dec  4 2005"
inline constexpr std::size_t kLongestJoinedDate = 64;
std::string_view JoinedDate(std::string_view date, std::string_view after_time,
                            char (&buffer)[kLongestJoinedDate]) noexcept;

// Whether a date is one in some order its shape allows, its weekday
// agreeing, as DatePolicy::kKeep and kDrop check a date they never read
// for its meaning: kNotATime when it is, else why not.
Unreadable CheckDateShape(std::string_view date, const std::optional<Locale>& locale) noexcept;

// The orders a numeric date's shape allows, a bit 1 << DateOrder each, and
// of those the ones in which it is no date: a year-less date in the
// context's year, else in a leap year. None for a date whose month is a
// word, or under a locale of another calendar.
//   OrdersOfDate("13/1/2024", {})  // {day first | month first, month first}
struct DateOrderBits {
  unsigned allowed = 0;
  unsigned refusing = 0;
};
DateOrderBits OrdersOfDate(std::string_view date, const DateContext& context) noexcept;

// Whether the whole text is a date of the locale's words: its month's
// name, a day and a year, a weekday and its patterns' words or none, as
// a date after a time may be ("18 thg 6, 2025" in vi).
bool IsLocaleNamedDate(std::string_view text, Locale locale) noexcept;

// The reason a date refuses a time under the options' DatePolicy, or
// kNotATime when it stands.
inline Unreadable CheckDate(std::string_view date, const ReadOptions& options) noexcept {
  if (options.dates == DatePolicy::kIso) {
    const CivilDateReading read = ReadCivilDate(date, DateContextOf(options));
    return read.date ? Unreadable::kNotATime : read.why;
  }
  return CheckDateShape(date, options.locale);
}

// Whether an ISO 8601 date of digits and dashes, its month 1 to 12, is
// one: a year from 1 and a day in its month, in one look for the days 1
// to 28.
inline bool IsoDayInMonth(std::string_view text) noexcept {
  const unsigned day = unsigned(text[8] - '0') * 10 + unsigned(text[9] - '0');
  if (day <= 28) return std::memcmp(text.data(), "0000", 4) != 0;
  const auto number = [&](std::size_t at, std::size_t digits) {
    unsigned value = 0;
    for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + unsigned(text[i] - '0');
    return value;
  };
  const int year = int(number(0, 4));
  return year > 0 && day <= LastDayOfMonth(year, number(5, 2));
}

// A date and a time of day, 24:00 the next day's 00:00.
struct DateAndTime {
  CivilDate date;
  TimeOfDay time;
};

// The time after its date moved to UTC by its zone's offset, "Z" its zone:
// 2024-03-01 01:30+02:00 is 2024-02-29 23:30Z. The time has a zone.
DateAndTime InUtc(const CivilDate& date, const TimeOfDay& time) noexcept;

// The date and time a reading gives them: 24:00 is the next day's 00:00,
// and with ZonePolicy::kUtc both are in UTC; no value for a time without
// a zone there (kNoZoneOffset) or a day past 9999 (kImpossibleDate).
struct ResolvedDateTime {
  std::optional<DateAndTime> value;
  Unreadable why = Unreadable::kNotATime;
};
ResolvedDateTime Resolve(const CivilDate& date, const TimeOfDay& time, ZonePolicy zones) noexcept;

// "2024-03-01": 10 characters at out.
char* WriteIsoDate(char* out, const CivilDate& date) noexcept;

}  // namespace ambrelon::detail
