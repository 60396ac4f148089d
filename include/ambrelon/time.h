// Reading a time of day as people write it: "8:56 am", "12 pm", "3p",
// "00:00:00".
//
//   #include <ambrelon/time.h>
//   std::optional<ambrelon::TimeOfDay> t = ambrelon::ParseTime("8:00 pm");
//   // t->hour == 8, t->designator == Designator::kPm, t->Hour24() == 20
//
// Pure functions over values: no global state, no floating-point
// precondition, safe to call from any number of threads.
#pragma once

#include <optional>
#include <string_view>

namespace ambrelon {

enum class Designator : unsigned char { kNone, kAm, kPm };

// A time as read: the hour as written (after "0 am" becomes 12), the
// minute, the second and the designator. A valid time has 0 <= hour <= 23,
// minute and second in 0..59, and an hour of at most 12 with kPm.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  Designator designator = Designator::kNone;

  // The hour on the 24-hour clock: 12 without pm is midnight, pm adds 12.
  constexpr int Hour24() const noexcept {
    const bool pm = designator == Designator::kPm;
    if (hour == 12) return pm ? 12 : 0;
    return pm ? hour + 12 : hour;
  }

  friend constexpr bool operator==(const TimeOfDay& a, const TimeOfDay& b) noexcept {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
           a.designator == b.designator;
  }
  friend constexpr bool operator!=(const TimeOfDay& a, const TimeOfDay& b) noexcept { return !(a == b); }
};

constexpr bool IsValid(const TimeOfDay& t) noexcept {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 59 && (t.designator != Designator::kPm || t.hour <= 12) &&
         (t.designator == Designator::kNone || t.designator == Designator::kAm ||
          t.designator == Designator::kPm);
}

// How a text is read.
//
// kExact is the Ambrelon program's own rule, byte for byte: a designator it
// does not know is ignored ("8 XYZ" is 8:00), a leading blank starts the
// designator (" 8:00 pm" is 0:00), the empty text is 0:00, and a bare 12 is
// midnight.
//
// kSafe is kExact with these changes only, so that no text is silently
// misread:
//   - blanks at both ends are removed first (space, tab, and U+00A0,
//     U+2007, U+2009, U+202F in UTF-8); any of them may stand between the
//     time and its designator;
//   - the designator may carry dots: "a.m.", "P.M.", "pm.";
//   - "noon" and "midnight" (also after "12") are 12:00 pm and 12:00 am;
//   - any other text after the time makes it unreadable;
//   - so does an hour field without a digit ("PM", ":30");
//   - a time without designator is on the 24-hour clock: "12:30" is
//     12:30 pm, "13:05" is 1:05 pm;
//   - a blank text holds no time (ConvertTime reports it as missing).
enum class Reading : unsigned char { kExact, kSafe };

// One to three numeric fields split by separator (which only governs the
// reading), optionally followed by a designator: am, pm, a or p in any case.
// std::nullopt when the text is no valid time.
std::optional<TimeOfDay> ParseTime(std::string_view text, Reading reading = Reading::kSafe,
                                   std::string_view separator = ":") noexcept;

}  // namespace ambrelon
