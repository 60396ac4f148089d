// Writing a time by a pattern, as strftime's directives write it.
//
//   #include <ambrelon/pattern.h>
//   ambrelon::PatternReading p = ambrelon::ReadPattern("%I:%M %p");
//   ambrelon::FormatTime(*ambrelon::ParseTime("20:05"), *p.pattern).view();  // "08:05 PM"
//
// Directives: %H and %I (the hour on the 24- and 12-hour clock), %M, %S;
// %-H, %-I, %-M and %-S without a leading zero; %p (AM or PM) and %P (am
// or pm); %f (6 digits of the second's fraction), %N (9) and %3N (any
// count from 1 to 9), cut, never rounded; %R (%H:%M) and %T (%H:%M:%S);
// %z (+0530), %:z (+05:30) and %Z (the abbreviation, UTC for Z, else the
// offset) for a time with a zone, nothing for one without; %% for %.
// For a time after its date (ambrelon/date.h): %Y (2024), %m (03), %d
// (01), %F (%Y-%m-%d), %y (24), %b (Mar), %B (March), %a (Fri), %A
// (Friday), %e (" 1"), %j (061, the day of the year), %-m and %-d without
// a leading zero; nothing for a time alone. Everything else is copied as
// it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "ambrelon/format.h"
#include "ambrelon/time.h"

namespace ambrelon {
inline namespace v1 {

struct PatternReading;

// A pattern that ReadPattern accepted, held by value.
class TimePattern {
 public:
  // The longest pattern text.
  static constexpr std::size_t kCapacity = 64;

  constexpr std::string_view text() const noexcept { return std::string_view(text_, size_); }
  // Whether it has %z, %:z or %Z.
  constexpr bool WritesZone() const noexcept { return writes_zone_; }
  // Whether it has a date's directive: %Y, %F...
  bool WritesDate() const noexcept;
  // The clock of its hour, its fields, a short hour and the fraction's
  // digits, for a locale to write them its own way; literal text is no
  // part of it. %H with %p is still the 24-hour clock.
  //   ReadPattern("%-I:%M %p").pattern->Format();  // {Clock::k12Hour, Fields::kHourMinute, true, 0}
  constexpr TimeFormat Format() const noexcept { return format_; }

  friend constexpr bool operator==(const TimePattern& a, const TimePattern& b) noexcept {
    return a.text() == b.text();
  }
  friend constexpr bool operator!=(const TimePattern& a, const TimePattern& b) noexcept { return !(a == b); }

 private:
  friend PatternReading ReadPattern(std::string_view text) noexcept;
  char text_[kCapacity] = {};
  unsigned char size_ = 0;
  bool writes_zone_ = false;
  TimeFormat format_;
};

enum class PatternError : unsigned char {
  kNone,
  kUnknownDirective,  // "%Q", or a % that ends the pattern
  kNoField,           // no directive writes any part of the time: "at %%"
  kTooLong,           // longer than kCapacity, or what it writes than TimeText::kCapacity
};

struct PatternReading {
  std::optional<TimePattern> pattern;
  PatternError error = PatternError::kNone;
  std::string_view directive;  // for kUnknownDirective: the directive, in the text read
};

PatternReading ReadPattern(std::string_view text) noexcept;

// The pattern filled in with the time; a zone only where the time has one.
TimeText FormatTime(const TimeOfDay& time, const TimePattern& pattern) noexcept;

// As FormatTimeTo with a TimeFormat: at most size characters, and the
// whole length.
FormatToResult FormatTimeTo(char* out, std::size_t size, const TimeOfDay& time, const TimePattern& pattern) noexcept;

}  // namespace v1
}  // namespace ambrelon
