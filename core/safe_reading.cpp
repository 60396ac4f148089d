// The safe reading: a time only when the text leaves no doubt of it.
//
//   ReadTimeSafe("11:59:59.5 PM", {})      // 23:59:59.5
//   ReadTimeSafe("20:00Z", {}).why         // Unreadable::kZone
#include "ambrelon_text/words.h"
#include "civil_date.h"
#include "common_shape.h"
#include "connecting_words.h"
#include "date_prefix.h"
#include "locale_reading.h"
#include "locale_shape.h"
#include "reading_text.h"
#include "time_access.h"
#include "time_fields.h"
#include "time_reading.h"
#include "zone.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace ambrelon::detail {
namespace {

enum class SafeDesignator { kNone, kAm, kPm, kNoon, kMidnight, kUnknown };

// am, a, a.m., a.m, am., a. and the same with p, in any case; noon and
// midnight.
SafeDesignator ReadSafeDesignator(std::string_view text) {
  if (text.empty()) return SafeDesignator::kNone;
  const char letter = Upper(text[0]);
  if (letter != 'A' && letter != 'P') {
    if (EqualsUpper(text, "NOON")) return SafeDesignator::kNoon;
    if (EqualsUpper(text, "MIDNIGHT")) return SafeDesignator::kMidnight;
    return SafeDesignator::kUnknown;
  }
  std::string_view rest = text.substr(1);
  if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  if (!rest.empty() && Upper(rest.front()) == 'M') {
    rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  }
  if (!rest.empty()) return SafeDesignator::kUnknown;
  return letter == 'A' ? SafeDesignator::kAm : SafeDesignator::kPm;
}

// The first blank, else the first letter that is no separator: the same
// place as the program's reading puts it whenever that accepts the text.
std::size_t SafeDesignatorStart(std::string_view text, std::string_view separator) {
  const std::size_t blank = FirstBlank(text);
  if (blank != kNone) return blank;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLetter(text[i]) && !InSeparator(text[i], separator)) return i;
  }
  return kNone;
}

// The word the reading stops at: up to the next blank. Bytes that are no
// UTF-8 text are named as such rather than quoted.
TimeReading UnknownWord(std::string_view whole, std::string_view from) {
  if (!IsValidUtf8(whole)) return Refused(Unreadable::kNotUtf8);
  return Refused(Unreadable::kUnknownWord, from.substr(0, std::min(FirstBlank(from), from.size())));
}

// The designator or noon or midnight with the fields before it; at_start
// says whether nothing came before it.
TimeReading WithDesignator(int hour, int minute, int second, int nanosecond, bool has_digit, bool at_start,
                           SafeDesignator designator) {
  switch (designator) {
    case SafeDesignator::kUnknown:
      return Refused(Unreadable::kUnknownWord);
    case SafeDesignator::kNoon:
    case SafeDesignator::kMidnight:
      if (!at_start && !(hour == 12 && minute == 0 && second == 0 && nanosecond == 0)) {
        return Refused(Unreadable::kOutOfRange);
      }
      return Resolve(12, 0, 0, 0, designator == SafeDesignator::kNoon ? Designator::kPm : Designator::kAm,
                     Reading::kSafe);
    case SafeDesignator::kAm:
    case SafeDesignator::kPm:
      if (!has_digit) return Refused(Unreadable::kEmptyField);
      return Resolve(hour, minute, second, nanosecond,
                     designator == SafeDesignator::kAm ? Designator::kAm : Designator::kPm, Reading::kSafe);
    case SafeDesignator::kNone:
      break;
  }
  if (!has_digit) return Refused(Unreadable::kEmptyField);
  return Resolve(hour, minute, second, nanosecond, Designator::kNone, Reading::kSafe);
}

// A separator of more than one character, or a letter: fields and
// designator only; digits alone are refused as they are with one
// character.
TimeReading ReadWithLongSeparator(std::string_view text, const ReadOptions& options) {
  const std::string_view separator = options.separator;
  const std::size_t designator_at = SafeDesignatorStart(text, separator);
  const std::string_view numeric = text.substr(0, designator_at);
  const bool digits_alone = !numeric.empty() && numeric.find_first_not_of("0123456789") == std::string_view::npos;
  if (digits_alone && numeric.size() > 2) return Refused(Unreadable::kCompact);
  const Fields fields = ReadFields(numeric, separator);
  const std::string_view tail = designator_at == kNone ? std::string_view() : text.substr(designator_at);
  // The text ends in no blank: only those before the designator go.
  const SafeDesignator designator = tail.empty() ? SafeDesignator::kNone : ReadSafeDesignator(SkipBlanks(tail));
  if (designator == SafeDesignator::kUnknown) return UnknownWord(text, SkipBlanks(tail));
  if (!fields.valid && designator_at != 0) return UnknownWord(text, numeric);
  if (fields.empty_field) return Refused(Unreadable::kEmptyField);
  // One or two digits alone, as with one character.
  if (designator == SafeDesignator::kNone && digits_alone && !options.compact) {
    return Refused(Unreadable::kBareNumber);
  }
  return WithDesignator(fields.values[0], fields.values[1], fields.values[2], 0, fields.hour_has_digit,
                        designator_at == 0, designator);
}

// Eight bytes at a time: a byte past ASCII has its high bit set.
bool HasNonAscii(std::string_view text) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    if (text::LoadLittle<std::uint64_t>(text.data() + at) & kHigh) return true;
  }
  return at < text.size() && (text::BytesAt(text.data() + at, text.size() - at) & kHigh) != 0;
}

// The colon as the separator, compared without a call: every text asks.
bool IsColon(std::string_view separator) { return separator.size() == 1 && separator[0] == ':'; }

// Up to nine digits of a fraction of a second as nanoseconds; the rest are
// dropped, so that no time rounds into the next second.
int Nanoseconds(std::string_view digits) {
  int value = 0;
  for (std::size_t i = 0; i < 9; ++i) value = value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
  return value;
}

std::size_t DigitsAt(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - from;
}

// The letters and dots of a designator or zone name.
std::size_t WordAt(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && (IsLetter(text[end]) || text[end] == '.')) ++end;
  return end;
}

}  // namespace

namespace {

// Whether the shapes have been read on text: the same characters at the
// same place as shaped.
bool Shaped(std::string_view text, std::string_view shaped) {
  return text.data() == shaped.data() && text.size() == shaped.size();
}

TimeReading ReadTimeSafeWithoutDate(std::string_view text, const ReadOptions& options,
                                     std::string_view shaped) noexcept {
  PlainTime common;
  if (options.locale) {
    // The locale's own way first, then everything the default reads; a
    // line's end left at either end is blank to both, as after a date.
    if (TimeReading in_locale = ReadTimeInLocale(WithoutBlanks(text), *options.locale); in_locale.time) {
      return in_locale;
    }
  }
  if (!Shaped(text, shaped) && IsColon(options.separator) &&
      (ReadCommonShape(text, common) || (!options.locale && ReadAnyLocaleShape(text, common)))) {
    return Found(
        TimeAccess::Make(int(common.hour), int(common.Minute()), int(common.Second()), int(common.Nanoseconds())));
  }
  return ReadTimeSafeInGeneral(text, options);
}

// A clock as logs write it where dates are read, in the common writing
// for its reading: DB2's dots after its date, "15.42.50.675872" as
// "15:42:50.675872", and milliseconds after a colon, exactly three
// digits, "22:15:29:606" as "22:15:29.606" (alone, four fields).
class LogClock {
 public:
  // Whether time, after its first skip bytes (ISO 8601's T), is such a
  // clock; dotted says the date said so.
  bool Rewrite(std::string_view time, std::size_t skip, bool dotted) {
    if (time.size() > sizeof bytes_ || time.size() < skip + (dotted ? 8 : 11)) return false;
    const std::string_view clock = time.substr(skip);
    const auto digits = [&](std::size_t at, std::size_t count) {
      for (std::size_t i = at; i < at + count; ++i) {
        if (i >= clock.size() || !IsDigit(clock[i])) return false;
      }
      return at + count == clock.size() || !IsDigit(clock[at + count]);
    };
    std::memcpy(bytes_, time.data(), time.size());
    size_ = time.size();
    if (dotted) {  // the date has read "HH.MM.SS"
      bytes_[skip + 2] = bytes_[skip + 5] = ':';
      return true;
    }
    const std::size_t hour = IsDigit(clock[1]) ? 2 : 1, third = hour + 6;
    if (!digits(0, hour) || clock[hour] != ':' || !digits(hour + 1, 2) || clock[hour + 3] != ':' ||
        !digits(hour + 4, 2) || clock[third] != ':' || !digits(third + 1, 3)) {
      return false;
    }
    bytes_[skip + third] = '.';
    return true;
  }

  // The reading of the rewritten clock, its word in time, the text
  // rewritten.
  TimeReading Read(std::string_view time, const ReadOptions& options) const;

 private:
  char bytes_[64];
  std::size_t size_ = 0;
};

// The time after a date; after T, read as ISO 8601's designator reads it.
// An hour alone is an hour there: "2024-03-01 8". What ends the text and
// is the date's, as ctime's year, is kept after it.
TimeReading ReadTimeAfterDate(std::string_view text, const DatePrefix& date, const ReadOptions& options,
                              std::string_view shaped) noexcept {
  if (date.time_at + date.after_size == text.size()) return Refused(Unreadable::kDateWithoutTime);
  const std::size_t time_at = date.iso_t ? date.time_at - 1 : date.time_at;
  const std::string_view time = text.substr(time_at, text.size() - date.after_size - time_at);
  TimeReading reading;
  if (LogClock clock; IsColon(options.separator) && clock.Rewrite(time, date.iso_t, date.dotted_clock)) {
    reading = clock.Read(time, options);
  } else {
    reading = ReadTimeSafeWithoutDate(time, options, shaped);
    if (reading.why == Unreadable::kBareNumber) {
      ReadOptions hour = options;
      hour.compact = true;
      reading = ReadTimeSafeWithoutDate(time, hour, shaped);
    }
  }
  if (reading.blank) return Refused(Unreadable::kDateWithoutTime);
  // A date is read for its meaning, or checked for one, with a time after it.
  char joined[kLongestJoinedDate];
  if (const Unreadable why = reading.time ? CheckDate(JoinedDate(text.substr(0, date.date_size),
                                                                 text.substr(text.size() - date.after_size), joined),
                                                      options)
                                          : Unreadable::kNotATime;
      why != Unreadable::kNotATime) {
    return Refused(why);
  }
  reading.date = text.substr(0, date.date_size);
  reading.before_time = text.substr(0, date.time_at);
  reading.after_time = text.substr(text.size() - date.after_size);
  return reading;
}

TimeReading LogClock::Read(std::string_view time, const ReadOptions& options) const {
  TimeReading reading = ReadTimeSafeWithoutDate(std::string_view(bytes_, size_), options, {});
  if (!reading.word.empty()) reading.word = time.substr(std::size_t(reading.word.data() - bytes_), reading.word.size());
  return reading;
}

// yyMMdd and blanks before digits, the compact date of logs that write
// "081109 203615": a DatePrefix, or none.
DatePrefix CompactDate(std::string_view text) {
  const auto digits = [&](std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - at;
  };
  if (digits(0) != 6) return {};
  const int month = (text[2] - '0') * 10 + (text[3] - '0'), day = (text[4] - '0') * 10 + (text[5] - '0');
  std::size_t time_at = 6;
  while (time_at < text.size() && (text[time_at] == ' ' || text[time_at] == '\t')) ++time_at;
  if (month < 1 || month > 12 || day < 1 || day > 31 || time_at == 6 || digits(time_at) != 6) return {};
  return {6, time_at, false};
}

// A date that ends the text after a time (see DateAfterTimeAt): the time
// before it read, the date kept after it; or the text's reading alone.
TimeReading ReadTimeBeforeDate(std::string_view text, const ReadOptions& options, TimeReading alone) {
  const std::size_t time_end = DateAfterTimeAt(text, options.locale);
  if (time_end == text.size()) return alone;
  TimeReading reading = ReadTimeSafeWithoutDate(text.substr(0, time_end), options, {});
  if (!reading.time) return reading.blank ? alone : reading;
  reading.after_time = text.substr(time_end);
  reading.date = WithoutBlanks(reading.after_time.substr(reading.after_time[0] == ',' ? 1 : 0));
  if (const Unreadable why = CheckDate(reading.date, options); why != Unreadable::kNotATime) return Refused(why);
  return reading;
}

// The texts of the common shapes, each hour with each of what may follow
// it, as far as a locale's reading tells them apart: its fields take one
// or two digits, its words are folded to small letters, the minutes and
// seconds matter only at noon or midnight (both 0) and in the half hours
// of a flexible period (from :30), and no pattern has a field for a
// fraction, whatever its digits.
constexpr std::string_view kShapeFields[] = {"",       ":00",    ":30",    ":00:00",  ":00:01",
                                             ":30:00", ":30:01", ":00:00.5", ":30:01,5"};
constexpr std::string_view kShapeWords[] = {"", "a", "p", "am", "pm", " a", " p", " am", " pm"};

bool ShapesKeepTheirTimeIn(Locale locale) noexcept {
  for (int hour = 0; hour < 24; ++hour) {
    for (int digits = hour < 10 ? 1 : 2; digits <= 2; ++digits) {
      for (const std::string_view fields : kShapeFields) {
        for (const std::string_view word : kShapeWords) {
          char bytes[kLongestShape];
          std::size_t size = 0;
          if (digits == 2) bytes[size++] = char('0' + hour / 10);
          bytes[size++] = char('0' + hour % 10);
          for (const std::string_view part : {fields, word}) {
            for (const char c : part) bytes[size++] = c;
          }
          const std::string_view text(bytes, size);
          PlainTime shape;
          if (!ReadCommonShape(text, shape)) continue;
          const std::optional<TimeOfDay> in_locale = ReadTimeInLocale(text, locale).time;
          if (in_locale && (unsigned(in_locale->hour()) != shape.hour ||
                            unsigned(in_locale->minute()) != shape.Minute() ||
                            unsigned(in_locale->second()) != shape.Second() ||
                            unsigned(in_locale->nanosecond()) != shape.Nanoseconds() || in_locale->zone())) {
            return false;
          }
        }
      }
    }
  }
  return true;
}

}  // namespace

bool CommonShapesKeepTheirTime(Locale locale) noexcept {
  // Each locale's answer, once it is known: 0 before, else 1 + the answer.
  static constexpr std::size_t kKept = 1024;
  static std::atomic<std::uint8_t> known[kKept];
  if (locale.index() >= kKept) return ShapesKeepTheirTimeIn(locale);
  std::atomic<std::uint8_t>& answer = known[locale.index()];
  std::uint8_t seen = answer.load(std::memory_order_relaxed);
  if (seen == 0) {
    seen = std::uint8_t(1 + ShapesKeepTheirTimeIn(locale));
    answer.store(seen, std::memory_order_relaxed);
  }
  return seen == 2;
}

TimeReading ReadTimeSafe(std::string_view text, const ReadOptions& options, std::string_view shaped) noexcept {
  // yyMMdd before a compact time is a date only where compact digits are
  // read.
  const auto date_at_start = [&](std::string_view trimmed, DatePrefix& compact) {
    const DatePrefix date = ReadDatePrefix(trimmed, options.locale);
    if (date.date_size == 0) compact = CompactDate(trimmed);
    return options.compact && compact.date_size > 0 ? compact : date;
  };
  if (options.dates != DatePolicy::kRefuse) {
    const std::string_view trimmed = WithoutBlanks(text);
    DatePrefix compact;
    if (const DatePrefix date = date_at_start(trimmed, compact); date.date_size > 0) {
      // A time whose fields look like a date ("10-30-24 pm" with "-" as
      // the separator) keeps its reading.
      TimeReading dated = ReadTimeAfterDate(trimmed, date, options, shaped);
      if (dated.time) return dated;
      TimeReading plain = ReadTimeSafeWithoutDate(text, options, shaped);
      return plain.time || plain.blank ? plain : dated;
    }
    TimeReading plain = ReadTimeSafeWithoutDate(text, options, shaped);
    if (plain.time || plain.blank) return plain;
    if (LogClock clock; IsColon(options.separator) && clock.Rewrite(trimmed, 0, false)) {
      return clock.Read(trimmed, options);
    }
    if (compact.date_size > 0) return Refused(Unreadable::kCompact);
    if (LooksDated(trimmed)) return Refused(Unreadable::kHasDate);
    return ReadTimeBeforeDate(trimmed, options, plain);
  }
  TimeReading reading = ReadTimeSafeWithoutDate(text, options, shaped);
  if (reading.time || reading.blank) return reading;
  // A date before a time, or alone, or after one, says so where dates are
  // refused.
  const std::string_view trimmed = WithoutBlanks(text);
  DatePrefix compact;
  if (const DatePrefix date = date_at_start(trimmed, compact); date.date_size > 0) {
    return Refused(date.time_at + date.after_size == trimmed.size() ? Unreadable::kDateWithoutTime
                                                                     : Unreadable::kHasDate);
  }
  if (compact.date_size > 0) return Refused(Unreadable::kCompact);
  if (LooksDated(trimmed)) return Refused(Unreadable::kHasDate);
  return ReadTimeBeforeDate(trimmed, options, reading).time ? Refused(Unreadable::kHasDate) : reading;
}

bool IsEnglishWord(std::string_view word) { return ReadSafeDesignator(word) != SafeDesignator::kUnknown; }

}  // namespace ambrelon::detail

namespace ambrelon::inline v1 {

WordAfterTime ReadWordAfterTime(std::string_view word, const ReadOptions& options) noexcept {
  using detail::SafeDesignator;
  const SafeDesignator designator = detail::ReadSafeDesignator(word);
  if (designator == SafeDesignator::kAm || designator == SafeDesignator::kPm) {
    // "a", "p", "a." and "p." may be words of their own.
    const bool letter = word.size() == 1 || (word.size() == 2 && word[1] == '.');
    return letter ? WordAfterTime::kLetter : WordAfterTime::kDayPeriod;
  }
  if (options.locale && detail::IsLocaleAmOrPm(word, *options.locale)) return WordAfterTime::kDayPeriod;
  return WordAfterTime::kOther;
}

}  // namespace ambrelon::inline v1

namespace ambrelon::detail {

TimeReading ReadTimeSafeInEnglish(std::string_view text, const ReadOptions& options) noexcept {
  text = WithoutBlanks(text);
  if (text.empty()) {
    TimeReading blank;
    blank.blank = true;
    return blank;
  }
  if (!IsPlainSeparator(options.separator)) return ReadWithLongSeparator(text, options);

  // ISO 8601's time designator, which also allows the basic form.
  const bool iso = (text[0] == 'T' || text[0] == 't') && text.size() > 1 && IsDigit(text[1]);
  const std::string_view rest = iso ? text.substr(1) : text;
  const Scan scan = ScanFields(rest, options.separator);
  if (!scan.fields.valid) return Refused(Unreadable::kTooManyFields);
  if (scan.fields.empty_field) return Refused(Unreadable::kEmptyField);
  int hour = scan.fields.values[0], minute = scan.fields.values[1], second = scan.fields.values[2];
  bool has_seconds = scan.count == 3;
  // Digits alone: HMM, HHMM or HHMMSS.
  const bool compact = scan.count == 1 && scan.last_digits > 2;
  if (compact) {
    const std::size_t digits = scan.last_digits;
    if (digits != 3 && digits != 4 && digits != 6) return Refused(Unreadable::kOutOfRange);
    const std::size_t hour_digits = digits == 3 ? 1 : 2;
    const auto number = [&](std::size_t from, std::size_t size) {
      int value = 0;
      for (std::size_t i = from; i < from + size; ++i) value = value * 10 + (rest[i] - '0');
      return value;
    };
    hour = number(0, hour_digits);
    minute = number(hour_digits, 2);
    second = digits == 6 ? number(4, 2) : 0;
    has_seconds = digits == 6;
  }

  // A fraction, on the seconds only, with at least one digit.
  std::size_t at = scan.stop;
  int nanosecond = 0;
  if (at < rest.size() && (rest[at] == '.' || rest[at] == ',')) {
    const std::size_t digits = DigitsAt(rest, at + 1);
    if (!has_seconds) return Refused(Unreadable::kFractionNotOnSeconds);
    if (digits == 0) return Refused(Unreadable::kEmptyField);
    nanosecond = Nanoseconds(rest.substr(at + 1, digits));
    at += 1 + digits;
  }

  // Then a designator, or noon or midnight, and a zone, each after blanks
  // or none.
  std::string_view tail = rest.substr(at);
  const bool at_start = at == 0;
  SafeDesignator designator = SafeDesignator::kNone;
  tail = SkipBlanks(tail);
  if (const std::size_t word = WordAt(tail); word > 0) {
    const SafeDesignator read = ReadSafeDesignator(tail.substr(0, word));
    if (read != SafeDesignator::kUnknown) {
      designator = read;
      tail = SkipBlanks(tail.substr(word));
    }
  }
  ZoneReading zone_read;
  if (!tail.empty()) {
    zone_read = ReadZone(tail);
    if (!zone_read.zone && zone_read.why != Unreadable::kAmbiguousZone) return UnknownWord(text, tail);
  }
  const std::optional<Zone> zone = zone_read.zone;
  if (at_start && designator == SafeDesignator::kNone) return Refused(Unreadable::kEmptyField);
  if (zone_read.why == Unreadable::kAmbiguousZone) return Refused(zone_read.why);
  // One or two digits alone may as well be a day of the month or a count,
  // and before ET, CT, MT or PT a count of points or carats.
  if (scan.count == 1 && !compact && !iso && designator == SafeDesignator::kNone &&
      (!zone || !zone->HasFixedOffset()) && !options.compact) {
    return Refused(Unreadable::kBareNumber);
  }

  TimeReading reading =
      WithDesignator(hour, minute, second, nanosecond, scan.fields.hour_has_digit || compact, at_start, designator);
  if (!reading.time) return reading;
  if (compact && !iso && !options.compact) return Refused(Unreadable::kCompact);
  if (zone) {
    switch (options.zones) {
      case ZonePolicy::kRefuse:
        return Refused(Unreadable::kZone);
      case ZonePolicy::kKeep:
      case ZonePolicy::kUtc:
        reading.time = reading.time->WithZone(zone);
        break;
      case ZonePolicy::kDrop:
        break;
    }
  }
  return reading;
}

namespace {

TimeReading ReadTimeSafeInGeneralAsWritten(std::string_view text, const ReadOptions& options) noexcept {
  const bool any_locale = IsColon(options.separator) && !options.locale;
  // A text with letters or digits past ASCII is most likely a locale's: its
  // reading goes first, and reads no word the English reading reads.
  if (any_locale && HasNonAscii(text)) {
    if (TimeReading any = ReadTimeInAnyLocale(text); any.time) return any;
  }
  TimeReading english = ReadTimeSafeInEnglish(text, options);
  // A word English does not know may be a day period of some locale's,
  // under a locale too, which reads all that the default reads.
  if (english.time || english.why != Unreadable::kUnknownWord || !IsColon(options.separator)) return english;
  // Digits of another system, all of one, read as the English forms are.
  if (LocaleTextBuffer ascii; WithAsciiDigits(text, ascii)) {
    TimeReading read = ReadTimeSafeInEnglish(ascii.view(), options);
    if (read.time || read.why == Unreadable::kBareNumber) return read;
  }
  TimeReading any = ReadTimeInAnyLocale(text, options.locale);
  return any.time || any.why == Unreadable::kAmbiguousWord || any.why == Unreadable::kLocaleWord ? any : english;
}

}  // namespace

TimeReading ReadTimeSafeInGeneral(std::string_view text, const ReadOptions& options) noexcept {
  TimeReading reading = ReadTimeSafeInGeneralAsWritten(text, options);
  // A word it does not know may join the time to nothing before it: "at noon".
  if (!reading.time && reading.why == Unreadable::kUnknownWord) ReadAfterConnectingWord(text, options, reading);
  return reading;
}

}  // namespace ambrelon::detail
