/*
 * Turns a text into a time of day and puts the reasons for a refusal into words. ReadTime picks
 * one of two parsers by the reading option: the safe one takes all the options and fills in the
 * whole result, while the exact one takes only the separator and gives back just a time. ParseTime
 * is the same call with everything but the time dropped. Describe stands apart from the parsing
 * and maps a reason to a fixed phrase.
 */
#include "time_fields.h"
#include "time_reading.h"

namespace ambrelon::inline v1 {

TimeReading ReadTime(std::string_view text, const ReadOptions& options) noexcept {
  if (options.reading == Reading::kSafe) return detail::ReadTimeSafe(text, options);
  TimeReading reading;
  // What else the exact reading reports, such as the designator's place, is left behind; on
  // failure the time is empty and no reason is set with it.
  reading.time = detail::ReadTimeExact(text, options.separator).time;
  return reading;
}

// The phrases are string literals, so the views stay valid for the whole run. The switch has no
// default, which lets a compiler warn when a new reason has no phrase.
std::string_view Describe(Unreadable why) noexcept {
  switch (why) {
    case Unreadable::kNotATime:
      return "not a time";
    case Unreadable::kZone:
      return "it has a zone";
    case Unreadable::kCompact:
      return "compact digits";
    case Unreadable::kHourOver12WithAm:
      return "an hour over 12 with am";
    case Unreadable::kHourOver12WithPm:
      return "an hour over 12 with pm";
    case Unreadable::kEmptyField:
      return "an empty field";
    case Unreadable::kUnknownWord:
      return "a word it does not know";
    case Unreadable::kOutOfRange:
      return "out of range";
    case Unreadable::kFractionNotOnSeconds:
      return "a fraction not on the seconds";
    case Unreadable::kTooManyFields:
      return "more than three fields";
    case Unreadable::kNotUtf8:
      return "not valid UTF-8";
    case Unreadable::kNotText:
      return "not text";
    case Unreadable::kTooLong:
      return "too long";
    case Unreadable::kAmbiguousWord:
      return "a day period that locales read differently";
    case Unreadable::kHasDate:
      return "it has a date";
    case Unreadable::kDateWithoutTime:
      return "a date without a time";
    case Unreadable::kLocaleWord:
      return "a word some locales use for a day period";
    case Unreadable::kBareNumber:
      return "a bare number";
    case Unreadable::kLoneLetter:
      return "a lone a or p after the time";
    case Unreadable::kAmbiguousZone:
      return "an abbreviation of more than one zone";
    case Unreadable::kZoneWithoutOffset:
      return "a zone with no fixed offset";
    case Unreadable::kUncertainDateOrder:
      return "the order of the date is uncertain";
    case Unreadable::kDateWithoutYear:
      return "a date without its year";
    case Unreadable::kDayPastMonthEnd:
      return "a day past the month's end";
    case Unreadable::kImpossibleDate:
      return "no such date";
    case Unreadable::kWeekdayContradictsDate:
      return "a weekday that contradicts the date";
    case Unreadable::kOtherCalendar:
      return "a date in a calendar other than the Gregorian";
    case Unreadable::kTimeWithoutDate:
      return "a time without a date";
    case Unreadable::kNoZoneOffset:
      return "a time without a zone of known offset";
  }
  // Reached only by a value that matches no case, for instance one cast from an integer.
  return "not a time";
}

// Call ReadTime instead where the reason for an empty result matters.
std::optional<TimeOfDay> ParseTime(std::string_view text, const ReadOptions& options) noexcept {
  return ReadTime(text, options).time;
}

}  // namespace ambrelon::inline v1
