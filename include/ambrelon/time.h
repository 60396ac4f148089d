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

#include "ambrelon/locale.h"

namespace ambrelon {

namespace detail {
struct TimeAccess;
}  // namespace detail

// The names of this version of the library: code built against one
// version never links by mistake to another that changed them.
inline namespace v1 {

// The zone a time was written with: "Z", an offset from UTC such as
// "+05:30", or one of a short list of common abbreviations:
//   UTC GMT WET WEST CET CEST EET EEST MSK JST KST AEST AEDT NZST NZDT
//   HST AKST AKDT PST PDT MST MDT CST CDT EST EDT
// (CST is North American Central time), or a name of North American time,
// ET CT MT PT, which is standard or daylight time by the date and so has
// no fixed offset:
//   Zone::FromAbbreviation("ET")->HasFixedOffset()   // false
//   Zone::FromAbbreviation("EST")->HasFixedOffset()  // true, -05:00
class Zone {
 public:
  // UTC written as "Z".
  static constexpr Zone Utc() noexcept { return Zone(kUtc, 0, 0); }
  // An offset from UTC of at most 18 hours either way.
  static constexpr std::optional<Zone> FromOffset(std::chrono::minutes offset) noexcept {
    if (offset.count() < -18 * 60 || offset.count() > 18 * 60) return std::nullopt;
    return Zone(kOffset, std::int16_t(offset.count()), 0);
  }
  // One of the abbreviations or names above, in any case.
  static std::optional<Zone> FromAbbreviation(std::string_view name) noexcept;

  // Whether the zone is one offset from UTC all year: all but ET CT MT PT.
  constexpr bool HasFixedOffset() const noexcept { return minutes_ != kNoFixedOffset; }
  // The offset from UTC (an abbreviation's own). Precondition:
  // HasFixedOffset(); a zone with none gives 0, which is no offset of it.
  std::chrono::minutes Offset() const noexcept;
  // The abbreviation in capitals, or empty for "Z" and offsets.
  std::string_view Abbreviation() const noexcept;
  constexpr bool IsUtcZ() const noexcept { return kind_ == kUtc; }

  friend constexpr bool operator==(const Zone& a, const Zone& b) noexcept { return a.Key() == b.Key(); }
  friend constexpr bool operator!=(const Zone& a, const Zone& b) noexcept { return a.Key() != b.Key(); }

 private:
  friend class TimeOfDay;
  enum Kind : std::uint8_t { kUtc, kOffset, kAbbreviation };
  // The minutes of a name with no fixed offset: none an offset can be.
  static constexpr std::int16_t kNoFixedOffset = INT16_MIN;
  constexpr Zone(Kind kind, std::int16_t minutes, std::uint8_t abbreviation) noexcept
      : kind_(kind), abbreviation_(abbreviation), minutes_(minutes) {}
  constexpr std::uint32_t Key() const noexcept {
    return std::uint32_t(kind_) << 24 | std::uint32_t(abbreviation_) << 16 | std::uint16_t(minutes_);
  }

  Kind kind_;
  std::uint8_t abbreviation_;  // its place in the list, for kAbbreviation
  std::int16_t minutes_;       // for kOffset and kAbbreviation
};

// A time of day from midnight (00:00:00) to the end of the day (24:00:00),
// to the nanosecond, with the zone it was written in, if any. Values
// compare by the time they mean, zone included, and order by time first:
// 8:00 pm equals 20:00, and 20:00Z does not equal 20:00.
class TimeOfDay {
 public:
  // Midnight.
  constexpr TimeOfDay() noexcept = default;

  // hour 0 to 23, minute and second 0 to 59, nanosecond 0 to 999999999; or
  // 24:00:00 exactly, the end of the day. No value for anything else.
  static constexpr std::optional<TimeOfDay> FromFields(int hour, int minute = 0, int second = 0,
                                                       int nanosecond = 0) noexcept {
    const bool in_day = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
                        nanosecond >= 0 && nanosecond <= 999999999;
    const bool end_of_day = hour == 24 && minute == 0 && second == 0 && nanosecond == 0;
    if (!in_day && !end_of_day) return std::nullopt;
    return TimeOfDay(hour, minute, second, std::uint32_t(nanosecond));
  }

  // The time this long after midnight, from zero to 24 hours; no value
  // outside that range.
  static constexpr std::optional<TimeOfDay> FromDuration(std::chrono::nanoseconds since_midnight) noexcept {
    const std::int64_t n = since_midnight.count();
    constexpr std::int64_t kDay = 86400 * std::int64_t(1000000000);
    if (n < 0 || n > kDay) return std::nullopt;
    const std::int64_t seconds = n / 1000000000;
    return TimeOfDay(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60), std::uint32_t(n % 1000000000));
  }

  // On the 24-hour clock: 0 to 23, or 24 for the end of the day.
  constexpr int hour() const noexcept { return hour_; }
  constexpr int minute() const noexcept { return minute_; }
  constexpr int second() const noexcept { return second_; }
  constexpr int nanosecond() const noexcept { return int(nanosecond_); }
  constexpr bool IsEndOfDay() const noexcept { return hour_ == 24; }

  // On the 12-hour clock: 12 for midnight and noon, else 1 to 11; pm from
  // noon until the end of the day, which is 12 am.
  constexpr int Hour12() const noexcept { return hour_ % 12 == 0 ? 12 : hour_ % 12; }
  constexpr bool IsPm() const noexcept { return hour_ >= 12 && hour_ < 24; }

  // The zone the time was written in, if any; the same time with another.
  constexpr std::optional<Zone> zone() const noexcept {
    if (!has_zone_) return std::nullopt;
    return zone_;
  }
  constexpr TimeOfDay WithZone(std::optional<Zone> zone) const noexcept {
    TimeOfDay time = *this;
    time.has_zone_ = zone.has_value();
    time.zone_ = zone.value_or(Zone::Utc());
    return time;
  }

  // The time since midnight, whatever the zone.
  constexpr std::chrono::nanoseconds ToDuration() const noexcept {
    return std::chrono::hours(hour_) + std::chrono::minutes(minute_) + std::chrono::seconds(second_) +
           std::chrono::nanoseconds(nanosecond_);
  }
#if __cplusplus >= 202002L
  std::chrono::hh_mm_ss<std::chrono::nanoseconds> ToHhMmSs() const noexcept {
    return std::chrono::hh_mm_ss<std::chrono::nanoseconds>(ToDuration());
  }
#endif

  friend constexpr bool operator==(const TimeOfDay& a, const TimeOfDay& b) noexcept {
    return a.TimeKey() == b.TimeKey() && a.ZoneKey() == b.ZoneKey();
  }
  friend constexpr bool operator!=(const TimeOfDay& a, const TimeOfDay& b) noexcept { return !(a == b); }
  friend constexpr bool operator<(const TimeOfDay& a, const TimeOfDay& b) noexcept {
    return a.TimeKey() != b.TimeKey() ? a.TimeKey() < b.TimeKey() : a.ZoneKey() < b.ZoneKey();
  }
  friend constexpr bool operator>(const TimeOfDay& a, const TimeOfDay& b) noexcept { return b < a; }
  friend constexpr bool operator<=(const TimeOfDay& a, const TimeOfDay& b) noexcept { return !(b < a); }
  friend constexpr bool operator>=(const TimeOfDay& a, const TimeOfDay& b) noexcept { return !(a < b); }

 private:
  friend struct ::ambrelon::detail::TimeAccess;

  constexpr TimeOfDay(int hour, int minute, int second, std::uint32_t nanosecond) noexcept
      : hour_(std::uint8_t(hour)), minute_(std::uint8_t(minute)), second_(std::uint8_t(second)), nanosecond_(nanosecond) {}

  constexpr std::uint64_t TimeKey() const noexcept {
    return std::uint64_t(hour_) << 48 | std::uint64_t(minute_) << 40 | std::uint64_t(second_) << 32 | nanosecond_;
  }
  constexpr std::uint64_t ZoneKey() const noexcept { return has_zone_ ? std::uint64_t(1) << 32 | zone_.Key() : 0; }

  std::uint8_t hour_ = 0;
  std::uint8_t minute_ = 0;
  std::uint8_t second_ = 0;
  std::uint32_t nanosecond_ = 0;
  bool has_zone_ = false;
  Zone zone_ = Zone::Utc();
};

// How a text is read.
//
// kSafe, the default, reads a time only when it is sure of it:
//   - blanks at both ends are removed first (space, tab, and U+00A0,
//     U+2007, U+2009, U+202F in UTF-8, and CR and LF); any of them but CR
//     and LF may stand between the time and its designator or zone;
//   - the designator is am, pm, a or p, in any case, and may carry dots:
//     "a.m.", "P.M.", "pm.";
//   - "noon" and "midnight" (also after "12") are 12:00 pm and 12:00 am;
//   - a time without designator is on the 24-hour clock: "12:30" is
//     12:30 pm, "13:05" is 1:05 pm, "24:00" is the end of the day;
//   - the seconds may carry a fraction after "." or ",", kept to the
//     nanosecond: "08:15:30.5";
//   - ISO 8601's "T" may come first, and then the basic forms too:
//     "T08:30", "T0830", "T083000";
//   - a zone after the time ("Z", "+02", "-0530", "+05:30", "UTC",
//     "UTC+2", "GMT-2:30", "ET", in parentheses or not) is read as
//     ReadOptions::zones says; an abbreviation written for more than one
//     zone ("IST") makes it unreadable;
//   - digits alone, "0830" or "083000", are read only with
//     ReadOptions::compact, since "2000" may be a year;
//   - an hour over 12 with am or pm, any other text after the time, and an
//     hour field without a digit ("PM", ":30") make it unreadable;
//   - a blank text holds no time (ConvertTime reports it as missing).
//
// kProgram is the Ambrelon program's own rule, byte for byte, which never
// refuses a time it can guess: a designator it does not know is ignored
// ("8 XYZ" is 8:00), a leading blank starts the designator (" 8:00 pm" is
// 0:00), the empty text is 0:00, and a bare 12 is midnight. It reads no
// fraction, zone, "T" or 24:00.
enum class Reading : unsigned char { kSafe, kProgram };

// What a zone after the time does: makes it unreadable, is kept with the
// time, or is read and dropped; or, for a time after a date read with
// DatePolicy::kIso, gives the time in UTC, written with "Z", the date
// moved where the time crosses midnight (kUtc): a time without a zone of
// known offset is then unreadable.
enum class ZonePolicy : unsigned char { kRefuse, kKeep, kDrop, kUtc };

// What a date before the time does ("2024-03-01 20:00", "3/1/2024 8:00 PM",
// "Fri, 1 Mar 2024 20:00"): makes the text unreadable, or is read past
// and written again as it came before the converted time (kKeep) or left
// out (kDrop), or is read for its meaning and written as ISO 8601's
// "2024-03-01" before the time (kIso). Readings give the time either way,
// and say where the date lies (TimeReading::date). Under kKeep and kDrop
// a date impossible in every order its shape allows ("13/13/2024",
// "2024-02-30") is refused; under kIso, see DateOrder.
enum class DatePolicy : unsigned char { kRefuse, kKeep, kDrop, kIso };

// The order of a numeric date's day, month and year, which only the user
// or a locale's own patterns make certain: "01/02/2024" is 1 February day
// first and 2 January month first. ISO 8601's "2024-03-01", a year of 4
// digits first, and a month written as a word need none. kUnknown reads
// only those, and refuses the rest (Unreadable::kUncertainDateOrder).
enum class DateOrder : unsigned char { kUnknown, kDayMonthYear, kMonthDayYear, kYearMonthDay };

}  // namespace v1

// Its layout grew with the date's order and year: code built against v1
// links to none of the functions taking it by mistake.
inline namespace v2 {

//   ParseTime("8.30 pm", {Reading::kSafe, "."})
struct ReadOptions {
  Reading reading = Reading::kSafe;
  // What splits the fields of a time: ":" in "8:30", "." in "8.30"; a
  // letter matches in either case ("h" reads "8h30" and "8H30").
  std::string_view separator = ":";
  ZonePolicy zones = ZonePolicy::kRefuse;
  // Whether digits alone are a time: "0830" is 8:30, "083000" 8:30:00.
  bool compact = false;
  // A locale whose patterns, digits and day-period words are read too:
  // "오후 8:05" with Korean's.
  std::optional<Locale> locale = std::nullopt;
  DatePolicy dates = DatePolicy::kRefuse;
  // Under DatePolicy::kIso: the order of a numeric date, where the
  // locale's patterns give none; and the year of a date written without
  // one ("Jun 14 15:16:01"), 1 to 9999, or 0 to refuse such dates.
  DateOrder date_order = DateOrder::kUnknown;
  std::int16_t year = 0;
};

}  // namespace v2

inline namespace v1 {

// Why a text is no time. The safe reading always names one; the program's
// own reading gives no reasons. New reasons are added at the end.
enum class Unreadable : unsigned char {
  kNotATime,              // no more to say
  kZone,                  // it has a zone, and the options refuse zones
  kHourOver12WithAm,      // "13:05 am"
  kHourOver12WithPm,      // "13:05 pm"
  kCompact,               // digits alone, without ReadOptions::compact
  kEmptyField,            // "8::30", "8:30:", "8: pm", ":30", "PM"
  kUnknownWord,           // "8 XYZ", "8h3": TimeReading::word holds it
  kOutOfRange,            // "24:01", "23:59:60", "8 noon"
  kFractionNotOnSeconds,  // "08:15.5"
  kTooManyFields,         // "1:2:3:4"
  kNotUtf8,               // bytes that are no UTF-8 text
  kNotText,               // a value that is no text at all (for bindings)
  kTooLong,               // longer than a caller reads (for bindings)
  kAmbiguousWord,         // "8:05 ip.": a day period that means other times in other locales
  kHasDate,               // "2024-03-01 20:00": a date before the time, and the options refuse dates
  kDateWithoutTime,       // "2024-03-01": a date and no time after it
  kLocaleWord,            // "2nd", "8:05 em": a word some locale writes for a day period, read only under it
  kBareNumber,            // "8", "14": one or two digits alone, without ReadOptions::compact
  kLoneLetter,            // "9:05 p" split at blanks: a or p alone after an hour of 1 to 12, which may be a word
  kAmbiguousZone,         // "8:00 IST": an abbreviation written for more than one zone
  kZoneWithoutOffset,     // "23:00 ET" where an offset is needed: a zone with none the year round (for bindings)
  kUncertainDateOrder,    // "01/02/2024 8:00" under DatePolicy::kIso with no DateOrder: January or February
  kDateWithoutYear,       // "Jun 14 15:16:01" under DatePolicy::kIso with no ReadOptions::year
  kDayPastMonthEnd,       // "2023-02-29 8:00": a day the month does not have
  kImpossibleDate,        // "13/13/2024 8:00", "2024-13-01 8:00": no date in any order its shape allows
  kWeekdayContradictsDate,  // "Sat, 1 Mar 2024 8:00": 1 March 2024 is a Friday
  kOtherCalendar,         // a date under a locale whose default calendar is not the Gregorian, with kIso
  kTimeWithoutDate,       // "8:00 pm" converted by a pattern that writes a date, or read by ReadDateTime
  kNoZoneOffset,          // "2024-03-01 8:00" under ZonePolicy::kUtc: no zone whose offset is known
};

struct TimeReading {
  std::optional<TimeOfDay> time;
  bool blank = false;                      // the text held nothing but blanks
  Unreadable why = Unreadable::kNotATime;  // when there is neither time nor blank
  std::string_view word;                   // for kUnknownWord: the word, in the text read
  // With ReadOptions::dates, a date before the time: the date as written,
  // and the text from it up to the time (the date, then its blanks or T),
  // both in the text read. Empty when there is no date.
  std::string_view date;
  std::string_view before_time;
  // The date's text after the time, as it came: ctime's year (" 2005"), a
  // closing bracket, or a date after the time (", Jul 9", whose date is
  // then "Jul 9"). Empty when there is none.
  std::string_view after_time;
};

// One to three numeric fields split by the separator, optionally followed
// by a designator. No value when the text is no valid time.
//   ParseTime("8:30 pm"), ParseTime("8.30", {Reading::kSafe, "."})
std::optional<TimeOfDay> ParseTime(std::string_view text, const ReadOptions& options = {}) noexcept;

// A word on its own after a time, as a record split at blanks leaves it
// ("9:05 pm" as two fields): kDayPeriod for a day period the safe reading
// takes there (am, pm, a.m., p.m., am., pm., in any case, and the am and
// pm words of ReadOptions::locale in every width), kLetter for a or p
// alone (a dot after it or none), which may as well be a word of its own.
//   ReadWordAfterTime("P.M.", {})  // kDayPeriod
//   ReadWordAfterTime("p", {})     // kLetter
enum class WordAfterTime : unsigned char { kOther, kDayPeriod, kLetter };
WordAfterTime ReadWordAfterTime(std::string_view word, const ReadOptions& options = {}) noexcept;

// Why in words, for a message: "it has a zone", "compact digits", "an
// hour over 12 with am", "an empty field"... The text ends in a NUL.
std::string_view Describe(Unreadable why) noexcept;

// ParseTime, saying why when there is no time.
//   ReadTime("20:00Z").why == Unreadable::kZone
TimeReading ReadTime(std::string_view text, const ReadOptions& options = {}) noexcept;

}  // namespace v1
}  // namespace ambrelon
